#include "core/nine_grid.h"

#include <gtest/gtest.h>

namespace {

using core::GridMargins;
using core::GridRect;
using core::NineGrid;

// The button picture (64 x 32, margins 8) on a 56 x 24 button at (16, 120).
TEST(NineGrid, CornersKeepSizeEdgesStretchOneWayCentreBoth) {
    const auto p = NineGrid(64, 32, {8, 8, 8, 8}, {16, 120, 56, 24});
    // Corners: same size in picture and unit, at the unit's corners.
    EXPECT_EQ(p[0].source, (GridRect{0, 0, 8, 8}));
    EXPECT_EQ(p[0].dest, (GridRect{16, 120, 8, 8}));
    EXPECT_EQ(p[2].source, (GridRect{56, 0, 8, 8}));
    EXPECT_EQ(p[2].dest, (GridRect{64, 120, 8, 8}));
    EXPECT_EQ(p[6].source, (GridRect{0, 24, 8, 8}));
    EXPECT_EQ(p[6].dest, (GridRect{16, 136, 8, 8}));
    EXPECT_EQ(p[8].source, (GridRect{56, 24, 8, 8}));
    EXPECT_EQ(p[8].dest, (GridRect{64, 136, 8, 8}));
    // Top and bottom edges: 48 picture columns onto 40, height kept.
    EXPECT_EQ(p[1].source, (GridRect{8, 0, 48, 8}));
    EXPECT_EQ(p[1].dest, (GridRect{24, 120, 40, 8}));
    EXPECT_EQ(p[7].dest, (GridRect{24, 136, 40, 8}));
    // Left and right edges: 16 picture rows onto 8, width kept.
    EXPECT_EQ(p[3].source, (GridRect{0, 8, 8, 16}));
    EXPECT_EQ(p[3].dest, (GridRect{16, 128, 8, 8}));
    EXPECT_EQ(p[5].dest, (GridRect{64, 128, 8, 8}));
    // Centre: both ways.
    EXPECT_EQ(p[4].source, (GridRect{8, 8, 48, 16}));
    EXPECT_EQ(p[4].dest, (GridRect{24, 128, 40, 8}));
}

// The pieces cover the unit exactly, whatever its size: no gap, no overlap.
TEST(NineGrid, PiecesTileTheUnit) {
    const GridRect units[] = {{0, 0, 56, 24}, {3, 4, 202, 30}, {0, 0, 9, 9}, {0, 0, 1, 30},
                              {5, 5, 300, 3}, {0, 0, 10, 10}};
    for (const GridRect& unit : units) {
        const auto pieces = NineGrid(202, 30, {5, 5, 5, 5}, unit);
        std::vector<int> covered(static_cast<size_t>(unit.width * unit.height), 0);
        for (const auto& piece : pieces) {
            if (piece.dest.empty()) continue;
            EXPECT_FALSE(piece.source.empty());
            for (int y = piece.dest.y; y < piece.dest.y + piece.dest.height; ++y)
                for (int x = piece.dest.x; x < piece.dest.x + piece.dest.width; ++x) {
                    ASSERT_TRUE(x >= unit.x && x < unit.x + unit.width && y >= unit.y &&
                                y < unit.y + unit.height);
                    ++covered[static_cast<size_t>((y - unit.y) * unit.width + x - unit.x)];
                }
        }
        for (int c : covered) ASSERT_EQ(c, 1) << unit.width << "x" << unit.height;
    }
}

// A unit smaller than its margins shares its size between them; no centre, no stretching
// of a corner into the other.
TEST(NineGrid, UnitSmallerThanMargins) {
    const auto p = NineGrid(64, 32, {8, 8, 8, 8}, {0, 0, 10, 5});
    EXPECT_EQ(p[0].dest, (GridRect{0, 0, 5, 3}));  // 2.5 rounds up on the first side
    EXPECT_EQ(p[2].dest, (GridRect{5, 0, 5, 3}));
    EXPECT_EQ(p[6].dest, (GridRect{0, 3, 5, 2}));
    EXPECT_EQ(p[8].dest, (GridRect{5, 3, 5, 2}));
    EXPECT_EQ(p[0].source, (GridRect{0, 0, 8, 8}));  // the whole corner, shrunk
    for (int i : {1, 3, 4, 5, 7}) EXPECT_TRUE(p[i].dest.empty()) << i;

    // Unequal margins keep their proportion.
    const auto q = NineGrid(40, 40, {6, 0, 2, 0}, {0, 0, 4, 40});
    EXPECT_EQ(q[3].dest.width, 3);
    EXPECT_EQ(q[5].dest.width, 1);
}

TEST(NineGrid, DegenerateInputsGiveNoPieces) {
    struct Case {
        int w, h;
        GridMargins m;
        GridRect dest;
    };
    const Case cases[] = {
        {64, 32, {8, 8, 8, 8}, {0, 0, 0, 24}},    // no width
        {64, 32, {8, 8, 8, 8}, {0, 0, 56, -3}},   // negative height
        {0, 0, {8, 8, 8, 8}, {0, 0, 56, 24}},     // no picture
    };
    for (const Case& c : cases)
        for (const auto& piece : NineGrid(c.w, c.h, c.m, c.dest)) EXPECT_TRUE(piece.dest.empty());
}

// Margins wider than the picture are cut to it instead of reading outside it.
TEST(NineGrid, MarginsLargerThanPicture) {
    const auto p = NineGrid(10, 10, {8, 8, 8, 8}, {0, 0, 40, 40});
    for (const auto& piece : p) {
        if (piece.dest.empty()) continue;
        EXPECT_GE(piece.source.x, 0);
        EXPECT_GE(piece.source.y, 0);
        EXPECT_LE(piece.source.x + piece.source.width, 10);
        EXPECT_LE(piece.source.y + piece.source.height, 10);
    }
    EXPECT_EQ(p[0].source, (GridRect{0, 0, 8, 8}));
    EXPECT_EQ(p[2].source, (GridRect{8, 0, 2, 8}));
}

// A 7 x 7 picture with margins of 2 whose pixels name their own place (x in the high
// byte, y in the low one), so each unit pixel tells where it was taken from.
std::vector<uint32_t> PlacePicture() {
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < 7; ++y)
        for (uint32_t x = 0; x < 7; ++x) pixels.push_back(x << 8 | y);
    return pixels;
}

// Onto 11 x 5: the middle 3 columns (2 to 4) spread over 7, floor((2d + 1) * 3 / 14) for
// d = 0..6 gives 0 0 1 1 1 2 2; the middle 3 rows shrink to 1, floor(1 * 3 / 2) = 1, row 3.
// Onto 3 x 3: the margins share the size 2 : 1, so the first margin keeps columns 0 and 1
// and the last one shows column floor(1 * 2 / 2) = 1 of its two, column 6.
TEST(StretchNineGrid, EachUnitPixelComesFromItsOwnPiece) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<uint32_t> columns, rows;
    };
    const Case cases[] = {
        {"wider and lower", 11, 5, {0, 1, 2, 2, 3, 3, 3, 4, 4, 5, 6}, {0, 1, 3, 5, 6}},
        {"smaller than the margins", 3, 3, {0, 1, 6}, {0, 1, 6}},
        {"the picture's own size", 7, 7, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        const auto out = core::StretchNineGrid(PlacePicture(), 7, 7, {2, 2, 2, 2}, c.width, c.height);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.width * c.height)) << c.what;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(out[static_cast<size_t>(y * c.width + x)],
                          c.columns[static_cast<size_t>(x)] << 8 | c.rows[static_cast<size_t>(y)])
                    << c.what << " at " << x << ", " << y;
    }
}

// A 4 x 4 picture whose margins of 3 take it whole: cut to 3 and 1 on each axis, it has no
// middle. A unit larger than the margins keeps its middle clear (0); one no larger than
// them is covered whole. Pixels name their place as above, made opaque so that none is 0.
TEST(StretchNineGrid, MarginsTakingTheWholePictureLeaveTheMiddleClear) {
    std::vector<uint32_t> picture;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 4; ++x) picture.push_back(0xFF000000u | x << 8 | y);
    constexpr int kClear = -1;
    struct Case {
        const char* what;
        GridMargins margins;
        int width, height;
        std::vector<int> columns, rows;  // picture column and row, or kClear
    };
    const Case cases[] = {
        {"both ways", {3, 3, 3, 3}, 8, 8, {0, 1, 2, kClear, kClear, kClear, kClear, 3},
         {0, 1, 2, kClear, kClear, kClear, kClear, 3}},
        // No margins up and down: the rows stretch, and only the middle columns stay clear.
        {"across only", {3, 0, 3, 0}, 8, 8, {0, 1, 2, kClear, kClear, kClear, kClear, 3},
         {0, 0, 1, 1, 2, 2, 3, 3}},
        // The margins share the unit 3 : 1, so there is no middle to leave clear.
        {"unit within the margins", {3, 3, 3, 3}, 3, 3, {0, 2, 3}, {0, 2, 3}},
    };
    for (const Case& c : cases) {
        const auto out = core::StretchNineGrid(picture, 4, 4, c.margins, c.width, c.height);
        ASSERT_EQ(out.size(), static_cast<size_t>(c.width * c.height)) << c.what;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const int column = c.columns[static_cast<size_t>(x)];
                const int row = c.rows[static_cast<size_t>(y)];
                const uint32_t expected =
                    column == kClear || row == kClear
                        ? 0
                        : 0xFF000000u | static_cast<uint32_t>(column) << 8 | static_cast<uint32_t>(row);
                EXPECT_EQ(out[static_cast<size_t>(y * c.width + x)], expected)
                    << c.what << " at " << x << ", " << y;
            }
    }
}

TEST(StretchNineGrid, EmptyOrShortInputsGiveNothing) {
    struct Case {
        const char* what;
        size_t pixels;
        int width, height, destWidth, destHeight;
    };
    const Case cases[] = {{"no picture", 0, 0, 0, 10, 10},
                          {"picture shorter than its size", 48, 7, 7, 10, 10},
                          {"no unit width", 49, 7, 7, 0, 10},
                          {"negative unit height", 49, 7, 7, 10, -1},
                          // A damaged description's unit: no buffer is asked for.
                          {"unit beyond any screen", 49, 7, 7, 4097, 4097}};
    for (const Case& c : cases)
        EXPECT_TRUE(core::StretchNineGrid(std::vector<uint32_t>(c.pixels, 1), c.width, c.height,
                                          {2, 2, 2, 2}, c.destWidth, c.destHeight)
                        .empty())
            << c.what;
}

}  // namespace
