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

// The one budget for all the caption buttons' kept pictures.
struct BudgetCase {
    const char* name;
    size_t kept;
    int width, height;
    size_t budget;
    core::Admission admission;
};

constexpr size_t kBudget = core::kCaptionPicturesBudget;
constexpr size_t kMost = ~size_t{0};

const BudgetCase kBudgetCases[] = {
    {"a small picture beside nothing", 0, 28, 20, kBudget, core::Admission::Keep},
    {"a small picture beside others", 7 * 560, 39, 20, kBudget, core::Admission::Keep},
    {"one that fills what is left", kBudget - 560, 28, 20, kBudget, core::Admission::Keep},
    {"one pixel more than is left", kBudget - 559, 28, 20, kBudget, core::Admission::KeepAlone},
    {"one at the bound beside a small one", 560, 4096, 4096, kBudget,
     core::Admission::KeepAlone},
    {"one at the bound beside nothing", 0, 4096, 4096, kBudget, core::Admission::Keep},
    {"one row past the budget", 0, 4096, 4097, kBudget, core::Admission::Refuse},
    {"a line as long as the budget", 0, 1 << 24, 1, kBudget, core::Admission::Keep},
    // What is kept plus the new one wraps to a small sum.
    {"a sum that wraps", kMost - 100, 28, 20, kMost, core::Admission::KeepAlone},
    // In a 32-bit size_t the sides' product wraps to 0.
    {"sides whose product wraps", 0, 65536, 65536, kBudget, core::Admission::Refuse},
    {"the largest sides", 0, INT_MAX, INT_MAX, kBudget, core::Admission::Refuse},
    {"no width", 0, 0, 20, kBudget, core::Admission::Refuse},
    {"negative sides", 0, -28, -20, kBudget, core::Admission::Refuse},
    {"no budget", 0, 1, 1, 0, core::Admission::Refuse},
};

class PictureBudgetTable : public testing::TestWithParam<BudgetCase> {};

TEST_P(PictureBudgetTable, AdmitsWithinTheBudget) {
    const BudgetCase& c = GetParam();
    EXPECT_EQ(core::AdmitPixels(c.kept, c.width, c.height, c.budget), c.admission)
        << c.kept << " kept, " << c.width << " x " << c.height << " more";
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureBudgetTable, testing::ValuesIn(kBudgetCases),
                         test_names::CaseName<BudgetCase>);

}  // namespace
