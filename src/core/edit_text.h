// The editing rules of the kit's edit box: GBK bytes with a caret that always sits between
// whole characters. A GBK double-byte character and a "\r\n" line break each count as one
// character for moving and deleting.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Byte length (1 or 2) of the character that starts at `pos` in `text`; 0 at the end.
size_t GbkCharLength(std::string_view text, size_t pos);

class EditText {
public:
    EditText() = default;
    explicit EditText(std::string text) { SetText(std::move(text)); }

    const std::string& text() const { return text_; }
    size_t caret() const { return caret_; }

    // Replaces the whole content; the caret goes to the end.
    void SetText(std::string text);
    // Inserts bytes at the caret and moves the caret behind them.
    void Insert(std::string_view bytes);
    // Deletes the character before / after the caret.
    void Backspace();
    void Delete();
    void MoveLeft();
    void MoveRight();
    // Start / end of the caret's line (lines end at "\r\n").
    void MoveHome();
    void MoveEnd();

private:
    size_t PreviousBoundary(size_t pos) const;
    // Moves the caret back to the start of the character it might have landed in.
    void SnapCaret();

    std::string text_;
    size_t caret_ = 0;
};

}  // namespace core
