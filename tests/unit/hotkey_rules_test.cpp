#include "core/hotkey_rules.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(ModifierFlags, Table) {
    struct Row {
        uint32_t code;
        uint32_t flags;
    };
    // Codes: 1 Ctrl, 2 Shift, 4 Alt. Flags: 1 Alt, 2 Ctrl, 4 Shift.
    const Row rows[] = {
        {0, 0}, {1, 2}, {2, 4}, {3, 6}, {4, 1}, {5, 3}, {6, 5}, {7, 7},
        {8, 8}, {9, 9}, {12, 12}, {0xFFFFFFFF, 0xFFFFFFFF},  // above 7: passed unchanged
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "code " << row.code);
        EXPECT_EQ(core::ModifierFlags(row.code), row.flags);
    }
}

TEST(HotkeyIds, NothingOwnedBeforeTheFirstRegistration) {
    const core::HotkeyIds ids;
    EXPECT_EQ(ids.lastId(), 0u);
    for (uint32_t id : {0u, 33000u, 33001u, 0xFFFFFFFFu}) EXPECT_FALSE(ids.Owns(id)) << id;
}

// How ids are counted and which ones the library answers to is checked on the library
// itself, under Wine (tests/winunit/hotkey_test.cpp).

}  // namespace
