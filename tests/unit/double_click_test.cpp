#include "core/double_click.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Press {
    uint32_t time;
    int x, y;
    bool second;
};

struct Case {
    const char* what;
    std::vector<Press> presses;
};

// Limit 500 ms, box 4 x 4 (two pixels either way), as Windows sets them by default.
TEST(DoubleClickFilter, TellsSecondPresses) {
    const Case cases[] = {
        {"two quick presses", {{1000, 10, 10, false}, {1300, 10, 10, true}}},
        {"at the time limit", {{1000, 10, 10, false}, {1500, 10, 10, true}}},
        {"too slow", {{1000, 10, 10, false}, {1501, 10, 10, false}}},
        {"moved too far", {{1000, 10, 10, false}, {1100, 13, 10, false}}},
        {"moved too far down only", {{1000, 10, 10, false}, {1100, 10, 13, false}}},
        {"moved within the box", {{1000, 10, 10, false}, {1100, 12, 8, true}}},
        // A third quick press is a new first press, the fourth its second.
        {"triple and quadruple",
         {{1000, 5, 5, false}, {1100, 5, 5, true}, {1200, 5, 5, false}, {1300, 5, 5, true}}},
        // A slow press restarts the pair: the next quick one is its second.
        {"slow then quick", {{1000, 5, 5, false}, {3000, 5, 5, false}, {3100, 5, 5, true}}},
        // The message clock wraps; the pair across the wrap is still 200 ms apart.
        {"across the clock's wrap", {{0xFFFFFF00u, 5, 5, false}, {100, 5, 5, true}}},
    };
    for (const Case& c : cases) {
        core::DoubleClickFilter filter;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(filter.SecondPress(p.time, p.x, p.y, 500, 4, 4), p.second)
                << c.what << ", press " << i;
        }
    }
}

}  // namespace
