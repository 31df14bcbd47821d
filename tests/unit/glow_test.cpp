#include "core/glow.h"

#include <gtest/gtest.h>

namespace {

using core::GlowMask;

std::vector<uint8_t> Mask(int width, int height, uint8_t value = 0) {
    return std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height), value);
}

uint8_t At(const std::vector<uint8_t>& mask, int width, int x, int y) {
    return mask[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

// A 12 x 12 mask whose top-left 6 x 6 block is fully covered: the blocks are
// [255 0; 0 0]. Pixel p's centre lies at (2p + 1 - 6) / 12 in block units, so block 0
// weighs 12 twelfths for p <= 2, (17 - 2p) twelfths for p = 3..8 (11, 9, 7, 5, 3, 1)
// and nothing from p = 9 on. The halo at (x, y) is 255 * a(x) * a(y) / 144, rounded:
//   (0, 0)  255 * 12 * 12 / 144 = 255
//   (3, 0)  255 * 11 * 12 / 144 = 233.75 -> 234
//   (3, 3)  255 * 11 * 11 / 144 = 214.27 -> 214
//   (5, 5)  255 *  7 *  7 / 144 =  86.77 ->  87
//   (6, 6)  255 *  5 *  5 / 144 =  44.27 ->  44
//   (8, 0)  255 *  1 * 12 / 144 =  21.25 ->  21
//   (8, 8)  255 *  1 *  1 / 144 =   1.77 ->   2
//   (9, 0)  0
TEST(GlowMask, CoveredBlockFadesOverTheNextBlockByHand) {
    std::vector<uint8_t> coverage = Mask(12, 12);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) coverage[static_cast<size_t>(y * 12 + x)] = 255;
    const std::vector<uint8_t> glow = GlowMask(coverage, 12, 12);
    ASSERT_EQ(glow.size(), 144u);
    struct Point {
        int x, y;
        uint8_t value;
    };
    const Point points[] = {{0, 0, 255}, {2, 2, 255}, {3, 0, 234}, {0, 3, 234}, {3, 3, 214},
                            {5, 5, 87},  {6, 6, 44},  {8, 0, 21},  {8, 8, 2},   {9, 0, 0},
                            {11, 11, 0}};
    for (const Point& p : points)
        EXPECT_EQ(At(glow, 12, p.x, p.y), p.value) << "at " << p.x << ", " << p.y;
}

// Blocks are averaged over their whole area, pixels beyond the edge counting as bare.
// 7 x 1 with only the last pixel covered: blocks [0, 255 / 36 = 7.08 -> 7]. Across x
// the second block weighs (2x - 5) twelfths from x = 3 on; y has one block:
//   x = 3: 7 * 1 / 12 = 0.58 -> 1;  x = 6: 7 * 7 / 12 = 4.08 -> 4.
TEST(GlowMask, BlocksAverageOverTheirWholeArea) {
    std::vector<uint8_t> coverage = Mask(7, 1);
    coverage[6] = 255;
    EXPECT_EQ(GlowMask(coverage, 7, 1), (std::vector<uint8_t>{0, 0, 0, 1, 2, 3, 4}));

    // Half a block covered: 18 * 255 / 36 = 127.5 -> 128, held across the block.
    std::vector<uint8_t> half = Mask(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 3; ++x) half[static_cast<size_t>(y * 6 + x)] = 255;
    EXPECT_EQ(GlowMask(half, 6, 6), Mask(6, 6, 128));
}

TEST(GlowMask, FactorOneKeepsTheCoverage) {
    const std::vector<uint8_t> coverage = {0, 10, 200, 255, 3, 99};
    EXPECT_EQ(GlowMask(coverage, 3, 2, 1), coverage);
    EXPECT_EQ(GlowMask(coverage, 3, 2, 0), coverage);
    EXPECT_EQ(GlowMask(coverage, 3, 2, -6), coverage);
}

TEST(GlowMask, EmptyOrShortInputsGiveNothing) {
    struct Case {
        const char* what;
        size_t bytes;
        int width, height;
    };
    const Case cases[] = {{"zero width", 0, 0, 5},     {"zero height", 0, 5, 0},
                          {"negative width", 10, -2, 5}, {"negative height", 10, 2, -5},
                          {"too few bytes", 11, 3, 4},   {"no bytes", 0, 1, 1},
                          // Fully given, but a unit no screen shows: no buffer is made.
                          {"beyond the pixel limit", 4097 * 4097, 4097, 4097}};
    for (const Case& c : cases)
        EXPECT_TRUE(GlowMask(std::vector<uint8_t>(c.bytes, 255), c.width, c.height).empty())
            << c.what;
}

// Sizes below, at and round the factor, with a factor far beyond any picture: every
// answer has the mask's size, and a fully covered mask stays evenly lit to its edges
// except where a block reaches past the edge.
TEST(GlowMask, EverySmallSizeAnswersItsOwnSize) {
    for (int factor : {1, 2, 6, 7, 1000})
        for (int width = 1; width <= 14; ++width)
            for (int height = 1; height <= 14; ++height) {
                const auto glow = GlowMask(Mask(width, height, 255), width, height, factor);
                ASSERT_EQ(glow.size(), static_cast<size_t>(width * height))
                    << width << "x" << height << " by " << factor;
                if (width % factor == 0 && height % factor == 0) {
                    for (uint8_t v : glow) ASSERT_EQ(v, 255) << width << "x" << height;
                }
            }
}

}  // namespace
