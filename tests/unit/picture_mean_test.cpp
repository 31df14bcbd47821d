#include "core/picture_mean.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace {

struct Px {
    uint8_t r, g, b, a;
};

// Rows of pixels as B, G, R, A bytes, each row followed by `pad` bytes of 0xEE.
std::vector<uint8_t> Rows(const std::vector<std::vector<Px>>& rows, int pad = 0) {
    std::vector<uint8_t> bytes;
    for (const auto& row : rows) {
        for (const Px& p : row) bytes.insert(bytes.end(), {p.b, p.g, p.r, p.a});
        bytes.insert(bytes.end(), static_cast<size_t>(pad), 0xEE);
    }
    return bytes;
}

core::MeanColour Mean(const std::vector<std::vector<Px>>& rows, int pad = 0) {
    const std::vector<uint8_t> bytes = Rows(rows, pad);
    const int width = static_cast<int>(rows[0].size());
    const auto mean = core::PictureMean(bytes.data(), width, static_cast<int>(rows.size()),
                                        width * 4 + pad);
    EXPECT_TRUE(mean.has_value());
    return mean.value_or(core::MeanColour{1, 2, 3});
}

TEST(PictureMean, AveragesEveryPixel) {
    struct Case {
        const char* what;
        std::vector<std::vector<Px>> rows;
        core::MeanColour expected;
    };
    const Case cases[] = {
        {"one pixel", {{{104, 140, 190, 255}}}, {104, 140, 190}},
        // (10 + 20 + 30 + 40) / 4 = 25, (0 + 0 + 0 + 255) / 4 = 63.75, blue all 100.
        {"two by two",
         {{{10, 0, 100, 255}, {20, 0, 100, 255}}, {{30, 0, 100, 255}, {40, 255, 100, 255}}},
         {25, 64, 100}},
        // 0 and 255: 127.5 rounds up; 0 and 1: 0.5 rounds up; 2 and 3 too.
        {"halves round up", {{{0, 0, 2, 255}, {255, 1, 3, 255}}}, {128, 1, 3}},
        // Not the corner pixel: the picture's top-left is dark, the rest light.
        {"not the top-left pixel",
         {{{0, 0, 0, 255}, {200, 200, 200, 255}, {200, 200, 200, 255}}}, {133, 133, 133}},
        // A pixel counts by its alpha: red at 255, blue at 85 -> (255*255) / 340.
        {"translucent pixels count less", {{{255, 0, 0, 255}, {0, 0, 255, 85}}}, {191, 0, 64}},
        {"invisible pixels not at all", {{{0, 0, 0, 0}, {50, 60, 70, 255}}}, {50, 60, 70}},
        {"nothing visible: black", {{{90, 90, 90, 0}, {200, 10, 10, 0}}}, {0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Mean(c.rows), c.expected) << c.what;
}

TEST(PictureMean, ReadsRowsByStride) {
    // The padding after each row (0xEE) must not count.
    EXPECT_EQ(Mean({{{10, 20, 30, 255}}, {{30, 40, 50, 255}}}, 8), (core::MeanColour{20, 30, 40}));
    // A bottom-up picture: the first row in memory is the last one on screen.
    const std::vector<uint8_t> bytes = Rows({{{10, 20, 30, 255}}, {{50, 60, 70, 255}}});
    EXPECT_EQ(core::PictureMean(bytes.data() + 4, 1, 2, -4), (core::MeanColour{30, 40, 50}));
}

// 90,000 white pixels add 255 x 255 x 90,000 to each sum: more than 32 bits hold.
TEST(PictureMean, LargePictureDoesNotOverflow) {
    const int side = 300;
    const std::vector<uint8_t> white(static_cast<size_t>(side) * side * 4, 0xFF);
    EXPECT_EQ(core::PictureMean(white.data(), side, side, side * 4), (core::MeanColour{255, 255, 255}));
}

TEST(PictureMean, NoAnswerForBadShapes) {
    const std::vector<uint8_t> bytes(64, 0x80);
    struct Case {
        const char* what;
        const uint8_t* pixels;
        int width, height;
        std::ptrdiff_t stride;
    };
    const Case cases[] = {
        {"no pixels", nullptr, 2, 2, 8},
        {"zero width", bytes.data(), 0, 2, 8},
        {"zero height", bytes.data(), 2, 0, 8},
        {"negative width", bytes.data(), -2, 2, 8},
        {"stride shorter than a row", bytes.data(), 4, 2, 12},
        {"stride shorter than a row, backwards", bytes.data() + 48, 4, 2, -12},
        // Checked before any pixel is read. The widest row whose stride a 32-bit
        // ptrdiff_t holds.
        {"more pixels than the sums hold", bytes.data(), INT_MAX / 4, INT_MAX, 4 * (INT_MAX / 4)},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(core::PictureMean(c.pixels, c.width, c.height, c.stride).has_value()) << c.what;
}

}  // namespace
