/*
 * Table-driven test of ButtonState: each case plays its steps against a fresh ButtonState and
 * checks, after every step, the look and whether that step reported a click. MoveUp and MoveDown
 * both call Move, passing whether the mouse button is held, and Press, Release and Cancel map one
 * to one. The cases cover hover, a plain click, dragging off and back, presses that began
 * elsewhere, lost capture and a release that was never reported.
 */
#include "core/button_state.h"

#include "case_name.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using core::ButtonLook;
using core::ButtonState;

enum class Ev { MoveUp, MoveDown, Press, Release, Cancel };

// `over` is whether the pointer is over the button when the event happens.
struct Step {
    Ev ev;
    bool over;
    ButtonLook look;     // after the step
    bool click = false;  // only Release can answer true
};

// Short aliases keep each table row on one line.
constexpr auto N = ButtonLook::Normal;
constexpr auto H = ButtonLook::Hover;
constexpr auto P = ButtonLook::Pressed;

struct ButtonCase {
    const char* name;
    std::vector<Step> steps;
};

// For example, "drag off and back" goes: pressing over gives P, moving off while held gives N,
// moving back while held gives P again, and releasing over gives H with a click.
const ButtonCase kCases[] = {
    {"hover in and out", {{Ev::MoveUp, true, H}, {Ev::MoveUp, false, N}}},
    {"click", {{Ev::MoveUp, true, H}, {Ev::Press, true, P}, {Ev::Release, true, H, true}}},
    {"drag off and back", {{Ev::Press, true, P}, {Ev::MoveDown, false, N}, {Ev::MoveDown, true, P},
                           {Ev::Release, true, H, true}}},
    {"release off the button", {{Ev::Press, true, P}, {Ev::MoveDown, false, N},
                                {Ev::Release, false, N}}},
    // The press belongs to something else: crossing and releasing here is no click.
    {"press elsewhere", {{Ev::Press, false, N}, {Ev::MoveDown, true, N},
                         {Ev::Release, true, H}}},
    {"capture lost", {{Ev::Press, true, P}, {Ev::Cancel, true, N}, {Ev::Release, true, H}}},
    {"second click needs a second press", {{Ev::Press, true, P}, {Ev::Release, true, H, true},
                                           {Ev::Release, true, H}}},
    // The release happened where it could not be reported; the next move tells.
    {"release missed", {{Ev::Press, true, P}, {Ev::MoveDown, false, N},
                               {Ev::MoveUp, false, N}, {Ev::MoveUp, true, H}}},
};

// A failing case prints its name, not its bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ButtonTable : public testing::TestWithParam<ButtonCase> {};

// `click` is reset to false for every step and set only by Release, so any other step must expect
// false.
TEST_P(ButtonTable, Steps) {
    ButtonState b;
    EXPECT_EQ(b.look(), N);
    int index = 0;
    for (const Step& s : GetParam().steps) {
        bool click = false;
        switch (s.ev) {
            case Ev::MoveUp: b.Move(s.over, false); break;
            case Ev::MoveDown: b.Move(s.over, true); break;
            case Ev::Press: b.Press(s.over); break;
            case Ev::Release: click = b.Release(s.over); break;
            case Ev::Cancel: b.Cancel(); break;
        }
        EXPECT_EQ(b.look(), s.look) << "step " << index;
        EXPECT_EQ(click, s.click) << "step " << index;
        ++index;
    }
}

// CaseName makes each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonTable, testing::ValuesIn(kCases),
                         test_names::CaseName<ButtonCase>);

}  // namespace
