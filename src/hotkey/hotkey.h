// The global-hotkey library: registers system-wide hotkeys on a window and tells one
// control, with message 0x8075, which of them was pressed.
#pragma once

#include "runtime/library.h"

namespace hotkey {

// Command 0: RegisterGlobalHotKey(window, feedback target, modifier code, virtual key),
// four integer records; answers the hotkey id, or 0 when the system refused the key.
const rt::SupportLibrary& Library();

}  // namespace hotkey
