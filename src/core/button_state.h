// The press / hover / click rules of the kit's buttons. The caller reports what the pointer
// and the left button do; the button answers its look and whether a click happened.
#pragma once

namespace core {

enum class ButtonLook { Normal, Hover, Pressed };

class ButtonState {
public:
    // A left press somewhere on the surface; `over`: it landed on this button.
    void Press(bool over);
    // The left button came up; true when this completes a click of this button.
    bool Release(bool over);
    // The pointer moved (or left the surface: over = false).
    void Move(bool over, bool leftDown);
    // The press was taken away (the surface lost the mouse capture): no click can follow.
    void Cancel() { armed_ = false; }

    ButtonLook look() const;
    bool armed() const { return armed_; }

private:
    bool armed_ = false;     // took the press that is still held
    bool over_ = false;
    bool leftDown_ = false;
};

}  // namespace core
