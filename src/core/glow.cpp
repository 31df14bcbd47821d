#include "core/glow.h"

#include "core/pixel_limit.h"

#include <algorithm>

namespace core {

namespace {

// Where an output pixel falls between two block centres along one axis: the lower block,
// the upper one and the upper one's weight out of 2 x factor.
struct Tap {
    int low = 0, high = 0, weight = 0;
};

// Pixel p's centre lies at (p + 0.5) / factor - 0.5 in block units; doubling both sides
// keeps it an integer fraction with denominator 2 x factor.
std::vector<Tap> Taps(int size, int blocks, int factor) {
    std::vector<Tap> taps(static_cast<size_t>(size));
    const int scale = 2 * factor;
    for (int p = 0; p < size; ++p) {
        const long long position = 2LL * p + 1 - factor;
        Tap& tap = taps[static_cast<size_t>(p)];
        if (position <= 0) continue;  // before the first centre: the first block alone
        tap.low = static_cast<int>(position / scale);
        if (tap.low >= blocks - 1) {
            tap.low = tap.high = blocks - 1;  // past the last centre: the last block alone
            continue;
        }
        tap.high = tap.low + 1;
        tap.weight = static_cast<int>(position % scale);
    }
    return taps;
}

}  // namespace

std::vector<uint8_t> GlowMask(const std::vector<uint8_t>& coverage, int width, int height,
                              int factor) {
    if (!FitsPixelLimit(width, height)) return {};
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (coverage.size() < count) return {};
    factor = std::clamp(factor, 1, kMaxGlowFactor);

    const int blocksX = (width - 1) / factor + 1;
    const int blocksY = (height - 1) / factor + 1;
    std::vector<uint32_t> sums(static_cast<size_t>(blocksX) * static_cast<size_t>(blocksY), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint32_t* blockRow = sums.data() + static_cast<size_t>(y / factor) * blocksX;
        for (int x = 0; x < width; ++x) blockRow[x / factor] += row[x];
    }
    const uint32_t area = static_cast<uint32_t>(factor) * static_cast<uint32_t>(factor);
    std::vector<uint32_t> blocks(sums.size());
    for (size_t i = 0; i < sums.size(); ++i) blocks[i] = (sums[i] + area / 2) / area;

    const std::vector<Tap> tapsX = Taps(width, blocksX, factor);
    const std::vector<Tap> tapsY = Taps(height, blocksY, factor);
    const uint32_t scale = 2 * static_cast<uint32_t>(factor);
    const uint32_t whole = scale * scale;
    std::vector<uint8_t> glow(count);
    for (int y = 0; y < height; ++y) {
        const Tap& ty = tapsY[static_cast<size_t>(y)];
        const uint32_t* low = blocks.data() + static_cast<size_t>(ty.low) * blocksX;
        const uint32_t* high = blocks.data() + static_cast<size_t>(ty.high) * blocksX;
        const auto wy = static_cast<uint32_t>(ty.weight);
        for (int x = 0; x < width; ++x) {
            const Tap& tx = tapsX[static_cast<size_t>(x)];
            const auto wx = static_cast<uint32_t>(tx.weight);
            const uint32_t top = low[tx.low] * (scale - wx) + low[tx.high] * wx;
            const uint32_t bottom = high[tx.low] * (scale - wx) + high[tx.high] * wx;
            const uint32_t value = (top * (scale - wy) + bottom * wy + whole / 2) / whole;
            glow[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::min<uint32_t>(value, 255));
        }
    }
    return glow;
}

}  // namespace core
