/*
 * Splits the picture and the unit into three spans per axis, pairs them into nine source and
 * destination rectangles, then fills the unit by sampling within each pair. NineGrid does the
 * geometry alone. StretchNineGrid calls it with the unit at the origin and copies pixels piece by
 * piece. Destination spans are laid end to end, so the pieces never overlap and each unit pixel is
 * written at most once.
 */
#include "core/nine_grid.h"
#include "core/pixel_limit.h"

#include <algorithm>

namespace core {

namespace {

// The three spans of one axis: start margin, middle, end margin.
struct Spans {
    int start, middle, end;
};

// Margins are cut in order: the first to the whole size, the second to what the first leaves; for
// example, size 10 with margins 8 and 6 gives spans 8, 0 and 2.
Spans SourceSpans(int size, int first, int second) {
    size = std::max(size, 0);
    first = std::clamp(first, 0, size);
    second = std::clamp(second, 0, size - first);
    return {first, size - first - second, second};
}

Spans DestSpans(int size, int first, int second) {
    size = std::max(size, 0);
    // Margins that fit keep their source sizes, and the middle takes the rest.
    if (first + second <= size) return {first, size - first - second, second};
    // Too small for both margins: each gets its share, rounded so they fill the size.
    const int start = first + second == 0 ? 0 : static_cast<int>(
        (static_cast<long long>(size) * first + (first + second) / 2) / (first + second));
    // For example, size 10 with margins 8 and 6 gives a start of (80 + 7) / 14 = 6, an end of 4
    // and no middle.
    return {start, 0, size - start};
}

}  // namespace

std::array<GridPiece, 9> NineGrid(int pictureWidth, int pictureHeight, GridMargins margins,
                                  const GridRect& dest) {
    const Spans sx = SourceSpans(pictureWidth, margins.left, margins.right);
    const Spans sy = SourceSpans(pictureHeight, margins.top, margins.bottom);
    const Spans dx = DestSpans(dest.width, sx.start, sx.end);
    const Spans dy = DestSpans(dest.height, sy.start, sy.end);

    const int srcW[3] = {sx.start, sx.middle, sx.end};
    const int srcH[3] = {sy.start, sy.middle, sy.end};
    const int dstW[3] = {dx.start, dx.middle, dx.end};
    const int dstH[3] = {dy.start, dy.middle, dy.end};

    std::array<GridPiece, 9> pieces{};
    int srcY = 0, dstY = dest.y;
    for (int row = 0; row < 3; ++row) {
        int srcX = 0, dstX = dest.x;
        for (int col = 0; col < 3; ++col) {
            const GridRect source{srcX, srcY, srcW[col], srcH[row]};
            const GridRect target{dstX, dstY, dstW[col], dstH[row]};
            // Empty pairs keep the zeroed piece; the running offsets still advance, so later
            // pieces sit after it.
            if (!source.empty() && !target.empty()) pieces[row * 3 + col] = {source, target};
            srcX += srcW[col];
            dstX += dstW[col];
        }
        srcY += srcH[row];
        dstY += dstH[row];
    }
    return pieces;
}

std::vector<uint32_t> StretchNineGrid(const std::vector<uint32_t>& pixels, int width, int height,
                                      GridMargins margins, int destWidth, int destHeight) {
    if (width <= 0 || height <= 0 || !FitsPixelLimit(destWidth, destHeight)) return {};
    // Dividing rather than multiplying checks the length without forming a product that could
    // wrap.
    if (pixels.size() / static_cast<size_t>(width) < static_cast<size_t>(height)) return {};
    const auto pieces = NineGrid(width, height, margins, {0, 0, destWidth, destHeight});
    std::vector<uint32_t> out(static_cast<size_t>(destWidth) * static_cast<size_t>(destHeight));
    // Destination offset d of a span D drawn from a source span S takes source offset
    // floor((d + 0.5) * S / D), which stays below S.
    const auto sourceOffset = [](int d, int destSpan, int sourceSpan) {
        // For example, a span of 3 drawn from a span of 2: d 0 gives 1 x 2 / 6 = 0, and d 2 gives
        // 5 x 2 / 6 = 1.
        return static_cast<int>((2LL * d + 1) * sourceSpan / (2LL * destSpan));
    };
    for (const GridPiece& piece : pieces) {
        if (piece.dest.empty()) continue;
        // Column offsets are worked out once per piece and reused for every row of it.
        std::vector<int> columns(static_cast<size_t>(piece.dest.width));
        for (int dx = 0; dx < piece.dest.width; ++dx)
            columns[static_cast<size_t>(dx)] =
                piece.source.x + sourceOffset(dx, piece.dest.width, piece.source.width);
        for (int dy = 0; dy < piece.dest.height; ++dy) {
            const int sy = piece.source.y + sourceOffset(dy, piece.dest.height, piece.source.height);
            const uint32_t* from = pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(width);
            uint32_t* to = out.data() +
                           static_cast<size_t>(piece.dest.y + dy) * static_cast<size_t>(destWidth) +
                           static_cast<size_t>(piece.dest.x);
            for (int dx = 0; dx < piece.dest.width; ++dx) to[dx] = from[columns[static_cast<size_t>(dx)]];
        }
    }
    return out;
}

}  // namespace core
