#include "core/line_wrap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace core {
// A failing row shows its lines as byte ranges, e.g. [3, 9).
void PrintTo(const TextLine& line, std::ostream* os) {
    *os << '[' << line.start << ", " << line.end << ')';
}
}  // namespace core

namespace {

using core::TextLine;
using Lines = std::vector<TextLine>;

// Every character is 6 pixels wide, a double-byte one 12.
float Width(std::string_view ch) { return ch.size() == 2 ? 12.0f : 6.0f; }

Lines Wrap(std::string_view text, float width) { return core::WrapLines(text, width, Width); }

TEST(LineWrap, Cases) {
    struct Case {
        const char* name;
        std::string text;
        float width;
        Lines expected;
    };
    const Case cases[] = {
        {"empty content is one empty line", "", 48, {{0, 0}}},
        {"fits", "12345678", 48, {{0, 8}}},
        {"digits break where the width ends", "1234567890", 48, {{0, 8}, {8, 10}}},
        {"a long number fills line after line", std::string(20, '9'), 48,
         {{0, 8}, {8, 16}, {16, 20}}},
        {"words break after the last space", "ab cd efg", 36, {{0, 6}, {6, 9}}},
        {"the word moves down whole", "ab cdefg", 36, {{0, 3}, {3, 8}}},
        // "cde" came down with "f" and fills half the new line, so "ij" goes further down.
        {"the moved word counts on its new line", "ab cdefghij", 36, {{0, 3}, {3, 9}, {9, 11}}},
        {"a space that does not fit hangs", "abcdef gh", 36, {{0, 7}, {7, 9}}},
        {"line breaks end lines", "12\r\n34", 48, {{0, 2}, {4, 6}}},
        {"a lone LF too", "12\n34", 48, {{0, 2}, {3, 5}}},
        {"a break at the end leaves an empty line", "12\r\n", 48, {{0, 2}, {4, 4}}},
        {"two breaks give an empty line between", "1\r\n\r\n2", 48, {{0, 1}, {3, 3}, {5, 6}}},
        {"a double-byte character never splits", "\xB5\xB1\xC7\xB0\xD7\xB4", 30,
         {{0, 4}, {4, 6}}},
        {"narrower than one character: one a line", "123", 2, {{0, 1}, {1, 2}, {2, 3}}},
        {"a lone lead byte at the end", "12\xB5", 12, {{0, 2}, {2, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.expected) << c.name;
}

// Laid out once per change, the lines of a long text must come out in linear time; this
// only checks that every byte is accounted for, in order.
TEST(LineWrap, LongTextCoversEveryByte) {
    std::string text;
    for (int i = 0; i < 20000; ++i) text += (i % 97 == 96) ? "\r\n" : "7";
    const Lines lines = Wrap(text, 48);
    size_t expect = 0;
    for (const TextLine& line : lines) {
        if (line.start != expect) {
            ASSERT_EQ(text.compare(expect, 2, "\r\n"), 0) << expect;
            expect += 2;
        }
        ASSERT_EQ(line.start, expect);
        ASSERT_LE(line.end - line.start, 8u);
        expect = line.end;
    }
    EXPECT_EQ(expect, text.size());
}

TEST(LineWrap, CaretLine) {
    const Lines lines = Wrap("1234567890\r\nab", 48);  // {0,8} {8,10} {12,14}
    ASSERT_EQ(lines.size(), 3u);
    struct Case {
        size_t caret, line;
    };
    const Case cases[] = {
        {0, 0}, {7, 0},
        {8, 1},   // at a soft break: the start of the next line
        {10, 1},  // before the line break: the end of its line
        {12, 2}, {14, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(core::LineOfCaret(lines, c.caret), c.line) << c.caret;
}

}  // namespace
