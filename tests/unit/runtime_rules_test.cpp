/*
 * Checks small runtime rules of the core library with table-driven gtest cases: centring a 177 x
 * 156 window on a screen, the text of a runtime error message, the style flags passed to a message
 * box, and the mapping of a message-box answer to a result number. Each table loop runs its rows
 * under SCOPED_TRACE, so a failing row is named in the output.
 */
#include "core/runtime_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The expected origins are (screen - window) / 2 with C++ integer division. For example, (1920 -
// 177) / 2 = 871 and (1080 - 156) / 2 = 462, while 101 - 156 = -55 gives -27 and not -28.
TEST(CenteredOrigin, RoundsTowardZero) {
    struct Row {
        int screenWidth, screenHeight;
        int x, y;
    };
    const Row rows[] = {
        {1920, 1080, 871, 462},  // 1743 / 2: an odd difference drops the half
        {1921, 1081, 872, 462},
        {177, 156, 0, 0},
        {100, 101, -38, -27},    // smaller than the window: -77 / 2 and -55 / 2, not floored
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.screenWidth << "x" << row.screenHeight);
        const core::Point origin = core::CenteredOrigin(row.screenWidth, row.screenHeight, 177, 156);
        EXPECT_EQ(origin.x, row.x);
        EXPECT_EQ(origin.y, row.y);
    }
}

TEST(RuntimeErrorText, HeaderIsGbk) {
    // Only the first 11 bytes are compared. These are the header's ten double-byte bytes and the
    // '!', which come before the first line break.
    const std::string text = core::RuntimeErrorText(0, "");
    EXPECT_EQ(text.substr(0, 11), "\xD4\xCB\xD0\xD0\xCA\xB1\xB3\xF6\xB4\xED!");
}

// The code line and the blank line after it appear only for a non-zero code, and -1 counts as
// non-zero. A null message gives an empty message line. Every line ends in \r\n.
TEST(RuntimeErrorText, CodeLineOnlyForANonZeroCode) {
    EXPECT_EQ(core::RuntimeErrorText(0, "指定窗口尚未载入"),
              "运行时出错!\r\n\r\n错误信息：指定窗口尚未载入\r\n");
    EXPECT_EQ(core::RuntimeErrorText(6, "调用DLL命令后发现堆栈错误"),
              "运行时出错!\r\n\r\n错误代码：6\r\n\r\n错误信息：调用DLL命令后发现堆栈错误\r\n");
    EXPECT_EQ(core::RuntimeErrorText(-1, nullptr),
              "运行时出错!\r\n\r\n错误代码：-1\r\n\r\n错误信息：\r\n");
}

// The rows show that 0x2000 is set only when neither 0x1000 nor 0x2000 is already set. The other
// bits pass through, so 0x1031 stays 0x1031.
TEST(MessageBoxStyle, TaskModalUnlessSystemModal) {
    struct Row {
        uint32_t flags;
        uint32_t style;
    };
    const Row rows[] = {
        {0, 0x2000},
        {0x0040, 0x2040},  // MB_ICONINFORMATION
        {0x1000, 0x1000},  // MB_SYSTEMMODAL: left as asked
        {0x1031, 0x1031},
        {0x2000, 0x2000},  // already task-modal: no carry into 0x4000
        {0x3000, 0x3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << row.flags);
        EXPECT_EQ(core::MessageBoxStyle(row.flags), row.style);
    }
}

// Answers 1 to 7 map to answer - 1. Every other value, including 0, IDCLOSE (8) and negatives,
// also gives 0, so a result of 0 cannot tell IDOK from a failure.
TEST(MessageBoxAnswer, Table) {
    struct Row {
        int answer;
        int32_t result;
    };
    const Row rows[] = {
        {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6},  // IDOK .. IDNO
        {0, 0}, {8, 0}, {10, 0}, {11, 0}, {-1, 0},             // failure, IDCLOSE, others
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "answer " << row.answer);
        EXPECT_EQ(core::MessageBoxAnswer(row.answer), row.result);
    }
}

}  // namespace
