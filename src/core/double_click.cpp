#include "core/double_click.h"

#include <cstdlib>

namespace core {

bool DoubleClickFilter::SecondPress(uint32_t timeMs, int x, int y, uint32_t limitMs, int cx,
                                    int cy) {
    // Unsigned difference: the message clock wraps after 49.7 days.
    const bool second = armed_ && timeMs - time_ <= limitMs && std::abs(x - x_) <= cx / 2 &&
                        std::abs(y - y_) <= cy / 2;
    armed_ = !second;
    time_ = timeMs;
    x_ = x;
    y_ = y;
    return second;
}

}  // namespace core
