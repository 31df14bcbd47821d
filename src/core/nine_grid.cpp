#include "core/nine_grid.h"

#include <algorithm>

namespace core {

namespace {

// The three spans of one axis: start margin, middle, end margin.
struct Spans {
    int start, middle, end;
};

Spans SourceSpans(int size, int first, int second) {
    size = std::max(size, 0);
    first = std::clamp(first, 0, size);
    second = std::clamp(second, 0, size - first);
    return {first, size - first - second, second};
}

Spans DestSpans(int size, int first, int second) {
    size = std::max(size, 0);
    if (first + second <= size) return {first, size - first - second, second};
    // Too small for both margins: each gets its share, rounded so they fill the size.
    const int start = first + second == 0 ? 0 : static_cast<int>(
        (static_cast<long long>(size) * first + (first + second) / 2) / (first + second));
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
            if (!source.empty() && !target.empty()) pieces[row * 3 + col] = {source, target};
            srcX += srcW[col];
            dstX += dstW[col];
        }
        srcY += srcH[row];
        dstY += dstH[row];
    }
    return pieces;
}

}  // namespace core
