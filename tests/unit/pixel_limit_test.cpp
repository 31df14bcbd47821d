// The bound on pixel buffers made from a stored size: a unit's, or a picture's stated one.
#include "core/pixel_limit.h"

#include <gtest/gtest.h>

#include <climits>

#include "case_name.h"

namespace {

struct LimitCase {
    const char* name;
    int width, height;
    bool fits;
};

const LimitCase kCases[] = {
    {"the bound itself", 4096, 4096, true},
    {"one column over", 4097, 4096, false},
    {"one row over", 4096, 4097, false},
    {"a line as long as the bound", 1 << 24, 1, true},
    {"a column one past it", 1, (1 << 24) + 1, false},
    {"a picture stating 16000 x 16000", 16000, 16000, false},
    {"a normal window", 177, 156, true},
    {"a big screen", 3840, 2160, true},
    // In a 32-bit size_t the product wraps to 0 and to 65536: both would pass as small.
    {"sides whose product wraps to zero", 65536, 65536, false},
    {"sides whose product wraps to a small size", 65536, 65537, false},
    {"the largest sides", INT_MAX, INT_MAX, false},
    {"no width", 0, 10, false},
    {"no height", 10, 0, false},
    {"negative sides", -4096, -4096, false},
    {"the smallest sides", INT_MIN, INT_MIN, false},
};

class PixelLimitTable : public testing::TestWithParam<LimitCase> {};

TEST_P(PixelLimitTable, BoundsTheBuffer) {
    const LimitCase& c = GetParam();
    EXPECT_EQ(core::FitsPixelLimit(c.width, c.height), c.fits) << c.width << " x " << c.height;
}

INSTANTIATE_TEST_SUITE_P(Cases, PixelLimitTable, testing::ValuesIn(kCases),
                         test_names::CaseName<LimitCase>);

}  // namespace
