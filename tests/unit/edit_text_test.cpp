#include "core/edit_text.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using core::EditText;

enum class Op { Type, Back, Del, Left, Right, Home, End };

struct Step {
    Op op;
    const char* bytes = "";  // for Type
};

struct EditCase {
    const char* name;
    std::string start;  // the caret starts at its end
    std::vector<Step> steps;
    std::string text;
    size_t caret;
};

// "延迟" is C3 D3 B3 D9 in the program (sources compile to GBK).
const EditCase kCases[] = {
    {"typing", "", {{Op::Type, "1"}, {Op::Type, "0"}, {Op::Type, "0"}}, "100", 3},
    {"typing in the middle", "10", {{Op::Left}, {Op::Type, "5"}}, "150", 2},
    {"enter", "ab", {{Op::Left}, {Op::Type, "\r\n"}}, "a\r\nb", 3},
    {"backspace ascii", "100", {{Op::Back}}, "10", 2},
    {"backspace double-byte", "延迟", {{Op::Back}}, "延", 2},
    {"backspace line break", "a\r\n", {{Op::Back}}, "a", 1},
    {"backspace at start", "ab", {{Op::Home}, {Op::Back}}, "ab", 0},
    // B0 B0 is one character, so the last B0 stands alone although "B0 B0" ends the text.
    {"backspace lone byte after pair", "\xB0\xB0\xB0", {{Op::Back}}, "\xB0\xB0", 2},
    {"backspace pair after pair", "\xB0\xB0\xB0\xB0", {{Op::Back}}, "\xB0\xB0", 2},
    {"backspace lone lead", "a\x81", {{Op::Back}}, "a", 1},
    // 0x30 is no trail byte: both bytes stand alone.
    {"backspace after bad trail", "\x81\x30", {{Op::Back}}, "\x81", 1},
    {"delete double-byte", "延迟", {{Op::Home}, {Op::Del}}, "迟", 0},
    {"delete line break", "a\r\nb", {{Op::Left}, {Op::Left}, {Op::Del}}, "ab", 1},
    {"delete at end", "ab", {{Op::Del}}, "ab", 2},
    // Removing 0x30 lets the stray lead pair with "A"; the caret cannot stay inside.
    {"delete joins neighbours", "\x81\x30" "A", {{Op::Home}, {Op::Right}, {Op::Del}},
     "\x81" "A", 0},
    {"backspace joins neighbours", "\x81\x30" "A", {{Op::Left}, {Op::Back}}, "\x81" "A", 0},
    // An inserted stray lead byte swallows the "A" behind it; the caret lands before the pair.
    {"inserted byte pairs with next", "xA", {{Op::Left}, {Op::Type, "\x81"}}, "x\x81" "A", 1},
    {"left over pair and line break", "a\r\n延", {{Op::Left}, {Op::Left}}, "a\r\n延", 1},
    {"right over pair", "延a", {{Op::Home}, {Op::Right}}, "延a", 2},
    {"right at end", "ab", {{Op::Right}}, "ab", 2},
    {"left at start", "ab", {{Op::Home}, {Op::Left}}, "ab", 0},
    {"home on second line", "ab\r\ncd", {{Op::Home}}, "ab\r\ncd", 4},
    {"end on first line", "ab\r\ncd", {{Op::Home}, {Op::Left}, {Op::Home}, {Op::End}},
     "ab\r\ncd", 2},
    {"home at line start stays", "ab\r\ncd", {{Op::Home}, {Op::Home}}, "ab\r\ncd", 4},
    {"type after moves", "ac", {{Op::Left}, {Op::Type, "延"}, {Op::End}, {Op::Type, "!"}},
     "a延c!", 5},
};

// A failing case prints its name, not its bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditTextTable : public testing::TestWithParam<EditCase> {};

TEST_P(EditTextTable, Steps) {
    const EditCase& c = GetParam();
    EditText edit(c.start);
    for (const Step& s : c.steps) {
        switch (s.op) {
            case Op::Type: edit.Insert(s.bytes); break;
            case Op::Back: edit.Backspace(); break;
            case Op::Del: edit.Delete(); break;
            case Op::Left: edit.MoveLeft(); break;
            case Op::Right: edit.MoveRight(); break;
            case Op::Home: edit.MoveHome(); break;
            case Op::End: edit.MoveEnd(); break;
        }
    }
    EXPECT_EQ(edit.text(), c.text);
    EXPECT_EQ(edit.caret(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(Cases, EditTextTable, testing::ValuesIn(kCases),
                         test_names::CaseName<EditCase>);

TEST(EditText, SetTextPutsCaretAtEnd) {
    EditText edit("abc");
    edit.MoveHome();
    edit.SetText("延迟");
    EXPECT_EQ(edit.caret(), 4u);
    edit.Backspace();
    EXPECT_EQ(edit.text(), "延");
}

TEST(EditText, BackspaceEmptiesLongText) {
    // No length limit either way: a long mixed text goes away one character at a time.
    EditText edit;
    for (int i = 0; i < 1000; ++i) edit.Insert(i % 3 == 0 ? "延" : i % 3 == 1 ? "\r\n" : "7");
    int presses = 0;
    while (!edit.text().empty()) {
        edit.Backspace();
        ++presses;
    }
    EXPECT_EQ(presses, 1000);
    EXPECT_EQ(edit.caret(), 0u);
}

}  // namespace
