// Tells the second press of a double-click from a fresh press, for windows whose class
// does not ask the system for double-click messages.
#pragma once

#include <cstdint>

namespace core {

class DoubleClickFilter {
public:
    // A left press at screen point (x, y) at `timeMs` (message time, wrapping). True when
    // it follows a first press within `limitMs` and inside a `cx` x `cy` box centred on it;
    // the press after a double-click starts afresh.
    bool SecondPress(uint32_t timeMs, int x, int y, uint32_t limitMs, int cx, int cy);

private:
    bool armed_ = false;
    uint32_t time_ = 0;
    int x_ = 0, y_ = 0;
};

}  // namespace core
