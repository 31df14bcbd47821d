/*
 * Sums each colour channel weighted by alpha over all rows, following the signed stride, then
 * divides by the total alpha with rounding.
 */
#include "core/picture_mean.h"

#include <cstdlib>
#include <limits>

namespace core {

std::optional<MeanColour> PictureMean(const uint8_t* pixels, int width, int height,
                                      std::ptrdiff_t stride) {
    if (pixels == nullptr || width <= 0 || height <= 0) return std::nullopt;
    // Taking the absolute value lets a bottom-up (negative) stride pass the same row-length check.
    if (std::llabs(static_cast<long long>(stride)) < 4LL * width) return std::nullopt;
    // Each pixel adds at most 255 x 255 to a channel's sum.
    constexpr uint64_t kMaxPixels = std::numeric_limits<uint64_t>::max() / (255 * 255);
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kMaxPixels)
        return std::nullopt;

    uint64_t sum[3] = {0, 0, 0};  // B, G, R, each weighted by alpha
    uint64_t weight = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += 4) {
            const uint32_t alpha = p[3];
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<uint64_t>(p[c]) * alpha;
            weight += alpha;
        }
    }
    // When every pixel is transparent there is no weight to divide by, so the answer is black.
    if (weight == 0) return MeanColour{};
    // Adding half the weight rounds to the nearest value; for example, a sum of 300 over a weight
    // of 200 gives (300 + 100) / 200 = 2.
    auto channel = [weight](uint64_t s) { return static_cast<uint8_t>((s + weight / 2) / weight); };
    return MeanColour{channel(sum[2]), channel(sum[1]), channel(sum[0])};
}

}  // namespace core
