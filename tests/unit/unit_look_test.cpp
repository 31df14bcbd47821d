#include "core/unit_look.h"

#include <gtest/gtest.h>

namespace {

using core::TextAlignment;

TEST(UnitLook, AlignmentValues) {
    struct Case {
        int32_t value;
        TextAlignment expected;
    };
    const Case cases[] = {
        {0, {0, 0}}, {1, {0, 1}}, {2, {0, 2}}, {3, {1, 0}}, {4, {1, 1}},
        {5, {1, 2}}, {6, {2, 0}}, {7, {2, 1}}, {8, {2, 2}},
        {9, {1, 1}},    // out of range: the default, centred
        {-1, {1, 1}},
        {INT32_MIN, {1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(core::AlignmentFromValue(c.value), c.expected) << c.value;
}

TEST(UnitLook, AlignOffsets) {
    struct Case {
        int position, available, size, expected;
    };
    const Case cases[] = {
        {0, 96, 84, 0}, {1, 96, 84, 6}, {2, 96, 84, 12},
        {1, 24, 15, 4},     // an odd spare pixel goes below / right
        {1, 40, 60, -10},   // wider than the room: overhangs both sides alike
        {2, 40, 60, -20},
        {7, 96, 84, 0},     // unknown position: start
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::AlignOffset(c.position, c.available, c.size), c.expected)
            << c.position << " " << c.available << " " << c.size;
}

std::vector<uint8_t> IntBlock(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

TEST(UnitLook, StyleBlocks) {
    struct Case {
        std::vector<uint8_t> block;
        int expected;
    };
    const Case cases[] = {
        {{}, 1}, {IntBlock(1), 1}, {IntBlock(2), 2}, {IntBlock(3), 3},
        {IntBlock(0), 1}, {IntBlock(4), 1}, {IntBlock(-2), 1},
        {{2, 0, 0}, 1},                       // too short for an integer
        {{2, 0, 0, 0, 0}, 1},                 // too long: a style text
        {{'a', 'b', 'c', 'd', 'e', 'f'}, 1},  // a style text this kit cannot read
    };
    for (const Case& c : cases) EXPECT_EQ(core::TextStyleFromBlock(c.block), c.expected);
}

TEST(UnitLook, SkinBlocks) {
    EXPECT_EQ(core::SkinFromBlock(IntBlock(101), 101), 101);
    EXPECT_EQ(core::SkinFromBlock(IntBlock(103), 103), 103);
    EXPECT_EQ(core::SkinFromBlock(IntBlock(103), 101), 0);  // the edit box's skin on a button
    EXPECT_EQ(core::SkinFromBlock({}, 101), 0);
    EXPECT_EQ(core::SkinFromBlock({101, 0, 0}, 101), 0);
    EXPECT_EQ(core::SkinFromBlock({101, 0, 0, 0, 9}, 101), 0);
}

}  // namespace
