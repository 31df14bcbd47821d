#include "core/button_state.h"

namespace core {

void ButtonState::Press(bool over) {
    armed_ = over;
    over_ = over;
    leftDown_ = true;
}

bool ButtonState::Release(bool over) {
    const bool click = armed_ && over;
    armed_ = false;
    over_ = over;
    leftDown_ = false;
    return click;
}

void ButtonState::Move(bool over, bool leftDown) {
    // The left button is up although no release was reported: that press is over.
    if (!leftDown) armed_ = false;
    over_ = over;
    leftDown_ = leftDown;
}

ButtonLook ButtonState::look() const {
    if (armed_) return over_ ? ButtonLook::Pressed : ButtonLook::Normal;
    // A press held from elsewhere does not light the button up on its way across.
    return over_ && !leftDown_ ? ButtonLook::Hover : ButtonLook::Normal;
}

}  // namespace core
