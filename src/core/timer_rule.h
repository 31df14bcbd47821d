// The timer unit's period rule, apart from the system timer it drives.
#pragma once

#include <cstdint>

namespace core {

// The system timer behind a timer unit (SetTimer / KillTimer on the unit's window).
class SystemTimer {
public:
    virtual ~SystemTimer() = default;
    virtual void Start(uint32_t periodMs) = 0;
    virtual void Kill() = 0;
};

class PeriodTimer {
public:
    // A written period: negative becomes 0; equal to the stored one changes nothing at all;
    // otherwise kill a running timer, store, and start again when above 0.
    void WritePeriod(int32_t value, SystemTimer& timer);
    // The unit's window is going: kill a running system timer.
    void Destroy(SystemTimer& timer);
    int32_t period() const { return period_; }
    bool running() const { return running_; }

private:
    int32_t period_ = 0;
    bool running_ = false;
};

}  // namespace core
