// The hotkey library's numbering and modifier coding, apart from the system calls.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kFirstHotkeyId = 33001;
inline constexpr uint32_t kHotkeyFeedbackMessage = 0x8075;

// Library modifier code (1 Ctrl, 2 Shift, 4 Alt) to RegisterHotKey flags (1 Alt, 2 Ctrl,
// 4 Shift); codes above 7 pass unchanged.
uint32_t ModifierFlags(uint32_t code);

// Ids handed out per process: the n-th registration attempt gets 33000 + n, failed or not.
class HotkeyIds {
public:
    uint32_t Next() { return lastId_ = 33000 + ++count_; }
    // True when a WM_HOTKEY with this wParam was handed out by this process.
    bool Owns(uint32_t id) const { return count_ > 0 && id >= kFirstHotkeyId && id <= lastId_; }
    uint32_t lastId() const { return lastId_; }

private:
    uint32_t count_ = 0;
    uint32_t lastId_ = 0;
};

}  // namespace core
