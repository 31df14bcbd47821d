#include "core/timer_rule.h"

namespace core {

void PeriodTimer::WritePeriod(int32_t value, SystemTimer& timer) {
    const int32_t period = value < 0 ? 0 : value;
    // Writing the period it already has must not disturb a running timer's phase.
    if (period == period_) return;
    period_ = period;
    if (running_) timer.Kill();
    running_ = period_ > 0;
    if (running_) timer.Start(static_cast<uint32_t>(period_));
}

void PeriodTimer::Destroy(SystemTimer& timer) {
    if (running_) timer.Kill();
    running_ = false;
}

}  // namespace core
