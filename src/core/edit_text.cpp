#include "core/edit_text.h"

namespace core {

namespace {

bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace

size_t GbkCharLength(std::string_view text, size_t pos) {
    if (pos >= text.size()) return 0;
    if (pos + 1 < text.size()) {
        const auto c = static_cast<unsigned char>(text[pos]);
        const auto next = static_cast<unsigned char>(text[pos + 1]);
        if (IsLead(c) && IsTrail(next)) return 2;
        if (c == '\r' && next == '\n') return 2;
    }
    return 1;
}

// A trail byte can also be a lead byte, so boundaries are only known by reading from the
// start of the text.
size_t EditText::PreviousBoundary(size_t pos) const {
    size_t boundary = 0;
    for (size_t i = 0; i < pos;) {
        boundary = i;
        i += GbkCharLength(text_, i);
    }
    return boundary;
}

void EditText::SnapCaret() {
    size_t i = 0;
    while (i < caret_) {
        const size_t next = i + GbkCharLength(text_, i);
        if (next > caret_) break;
        i = next;
    }
    caret_ = i;
}

void EditText::SetText(std::string text) {
    text_ = std::move(text);
    caret_ = text_.size();
}

void EditText::Insert(std::string_view bytes) {
    text_.insert(caret_, bytes);
    caret_ += bytes.size();
    // Inserted bytes may pair up with a stray lead byte in front of them.
    SnapCaret();
}

void EditText::Backspace() {
    if (caret_ == 0) return;
    const size_t start = PreviousBoundary(caret_);
    text_.erase(start, caret_ - start);
    caret_ = start;
    SnapCaret();
}

void EditText::Delete() {
    const size_t length = GbkCharLength(text_, caret_);
    text_.erase(caret_, length);
    SnapCaret();
}

void EditText::MoveLeft() {
    if (caret_ > 0) caret_ = PreviousBoundary(caret_);
}

void EditText::MoveRight() { caret_ += GbkCharLength(text_, caret_); }

void EditText::MoveHome() {
    const size_t lineBreak = caret_ == 0 ? std::string::npos : text_.rfind("\r\n", caret_ - 1);
    // Trail bytes start at 0x40, so a "\r\n" found by bytes is always a real line break.
    caret_ = lineBreak == std::string::npos ? 0 : lineBreak + 2;
}

void EditText::MoveEnd() {
    const size_t lineBreak = text_.find("\r\n", caret_);
    caret_ = lineBreak == std::string::npos ? text_.size() : lineBreak;
}

}  // namespace core
