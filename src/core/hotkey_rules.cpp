/*
 * Maps each library modifier bit to its RegisterHotKey flag; for example, code 5 (Ctrl and Alt)
 * becomes 3.
 */
#include "core/hotkey_rules.h"

namespace core {

uint32_t ModifierFlags(uint32_t code) {
    if (code > 7) return code;
    constexpr uint32_t kAlt = 1, kControl = 2, kShift = 4;  // RegisterHotKey's MOD_ flags
    uint32_t flags = 0;
    if (code & 1) flags |= kControl;
    if (code & 2) flags |= kShift;
    if (code & 4) flags |= kAlt;
    return flags;
}

}  // namespace core
