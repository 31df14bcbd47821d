#include "core/text_rules.h"
#include "core/timer_rule.h"
#include "typed_delays.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using core::CompareText;
using core::FoldText;
using core::ReadNumber;
using core::TextToNumber;
using core::TruncateToInt64;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr int64_t kInt64Min = std::numeric_limits<int64_t>::min();

// The table test only looks at the timer's state; the calls are covered in timer_rule_test.
class IgnoredTimer : public core::SystemTimer {
public:
    void Start(uint32_t) override {}
    void Kill() override {}
};

// --- The delays a user may type, from the raw edit-box bytes to the timer's state ---------

// The refusal belongs to the start request and is checked through it, with this same table,
// under Wine (tests/winunit/runtime_test.cpp); here the accepted rows meet the rules alone.
TEST(TypedDelay, ValuePeriodAndTimer) {
    for (const typed_delays::TypedDelay& row : typed_delays::kTypedDelays) {
        if (row.refused) continue;
        SCOPED_TRACE(std::string("content \"") + row.content + "\"");

        const double value = TextToNumber(row.content);
        EXPECT_EQ(value, row.value);
        const int32_t period =
            static_cast<int32_t>(static_cast<uint32_t>(TruncateToInt64(value)));
        EXPECT_EQ(period, row.period);

        IgnoredTimer system;
        core::PeriodTimer timer;
        timer.WritePeriod(period, system);
        EXPECT_EQ(timer.running(), row.running);
        EXPECT_EQ(timer.period(), row.running ? period : 0);
    }
}

// --- Folding ---------------------------------------------------------------------------

TEST(FoldText, SourceLiteralsAreGbk) {
    // Every full-width row above relies on this.
    EXPECT_EQ(std::string("１ｅ３－　"), "\xA3\xB1\xA3\xE5\xA3\xB3\xA3\xAD\xA1\xA1");
}

TEST(FoldText, Table) {
    struct Row {
        const char* text;
        std::string folded;
    };
    const Row rows[] = {
        {nullptr, ""},
        {"a b\t\r\n~", "a b\t\r\n~"},
        {"\xA3\xB1\xA3\xB0\xA3\xAE\xA3\xAB", "10.+"},
        {"\xA3\xA1", "!"},                       // first of the full-width range
        {"\xA3\xFE", "~"},                       // last of it
        {"\xA3\xA0", "\xA3\xA0"},                // just below the range: unchanged
        {"\xA3\xFF", "\xA3\xFF"},                // just above it
        {"\xA1\xA1", " "},                       // ideographic space
        {"\xA1\xAB", "~"},                       // full-width tilde
        {"\xA1\xEE\xA1\xEF", "**"},              // the two star signs
        {"\xA1\xA2", "\xA1\xA2"},                // another A1 pair stays
        {"\xD6\xD0", "\xD6\xD0"},                // an ordinary character
        {"1\xA3", "1"},                          // a lone lead byte at the end is dropped
        {"\xA3", ""},
        {"\x81\x31" "2", "\x81\x31" "2"},        // any byte completes a pair, even a digit
        {"\xB0\xA3\xB1", "\xB0\xA3"},            // A3 is a trail here; the B1 is then alone
        {"\x80\xA3" "1", "\x80\xA3" "1"},         // 80 counts as a lead, so A3 is its trail
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text != nullptr ? row.text : "(null)");
        EXPECT_EQ(FoldText(row.text), row.folded);
    }
}

// --- Reading ---------------------------------------------------------------------------

TEST(ReadNumber, Table) {
    struct Row {
        std::string text;
        double value;
    };
    const std::string zeros400(400, '0');
    const Row rows[] = {
        {"", 0},
        {"abc", 0},
        {".", 0},
        {"-", 0},
        {"+", 0},
        {"+ 5", 0},
        {"+-5", 0},
        {"-.", 0},
        {"inf", 0},  // no words for infinity or not-a-number
        {"nan", 0},
        {"0x10", 0},
        {"\x09\x0A\x0B\x0C\x0D 7", 7},
        {"\xA3\xB1", 0},  // folding is TextToNumber's step, not this one's
        {"5.", 5},
        {"-.5", -0.5},
        {".5e3", 500},
        {"1d3", 1000},
        {"1D-3", 0.001},
        {"1E+02", 100},
        {"1e", 1},
        {"1e+", 1},
        {"1e-", 1},
        {"1e 3", 1},
        {"1e3e4", 1000},
        {"1.2.3", 1.2},
        {"1,000", 1},
        {"1 000", 1},
        {"007", 7},
        {"0.1", 0.1},
        {"9007199254740993", 9007199254740992.0},  // halfway: ties to even
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"1.7976931348623159e308", kInf},  // past the largest double by more than half a step
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"3e-324", std::numeric_limits<double>::denorm_min()},
        {"2e-324", 0},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"1e99999999999999999999999", kInf},
        {"1e-99999999999999999999999", 0},
        {"0e99999", 0},
        {"1" + zeros400, kInf},                  // huge without an exponent
        {"1" + zeros400 + "e-400", 1},           // long mantissa pulled back by the exponent
        {"0." + zeros400 + "1e500", 1e99},       // many leading zeros after the point
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("text \"" + row.text + "\"");
        EXPECT_EQ(ReadNumber(row.text.c_str()), row.value);
    }
}

TEST(ReadNumber, ZeroKeepsTheSign) {
    EXPECT_TRUE(std::signbit(ReadNumber("-0")));
    EXPECT_TRUE(std::signbit(ReadNumber("-1e-400")));
    EXPECT_FALSE(std::signbit(ReadNumber("1e-400")));
    EXPECT_FALSE(std::signbit(ReadNumber("-x")));  // no number at all is plain 0
}

TEST(TextToNumber, NullIsTheEmptyText) { EXPECT_EQ(TextToNumber(nullptr), 0.0); }

// --- Comparison ------------------------------------------------------------------------

TEST(CompareText, Table) {
    struct Row {
        const char* a;
        const char* b;
        int32_t result;
    };
    const Row rows[] = {
        {"", "", 0},
        {nullptr, "", 0},
        {"", nullptr, 0},
        {nullptr, nullptr, 0},
        {"0", "0", 0},
        {"0", "", 1},
        {nullptr, "0", -1},
        {"0\r\n", "0", 1},
        {"ab", "abc", -1},
        {"z", "a", 1},  // exactly 1, not the difference of the bytes
        {"a", "z", -1},
        {"A", "a", -1},          // no case folding
        {"\x80", "\x7F", 1},     // bytes are unsigned
        {"\x7F", "\x80", -1},
        {"\xFF", "\x01", 1},
        {"\xA3\xB0", "0", 1},    // full-width zero is not "0"
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << (&row - rows));
        EXPECT_EQ(CompareText(row.a, row.b), row.result);
    }
}

// --- Truncation ------------------------------------------------------------------------

TEST(TruncateToInt64, Table) {
    struct Row {
        double x;
        int64_t result;
    };
    const Row rows[] = {
        {99.9, 99},
        {-99.9, -99},
        {0.99999, 0},
        {-0.5, 0},
        {9223372036854775808.0, kInt64Min},          // 2^63: just out of range
        {-9223372036854775808.0, kInt64Min},         // -2^63: in range, the same number
        {9.2233720368547748e18, 9223372036854774784},  // the largest double below 2^63
        {-9223372036854774784.0, -9223372036854774784},
        {-9223372036854777856.0, kInt64Min},         // the next double below -2^63
        {1e19, kInt64Min},
        {std::numeric_limits<double>::quiet_NaN(), kInt64Min},
        {kInf, kInt64Min},
        {-kInf, kInt64Min},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "x " << row.x);
        EXPECT_EQ(TruncateToInt64(row.x), row.result);
    }
}

TEST(TruncateToInt64, CutsTowardZeroUnderAnyRoundingModeAndKeepsIt) {
    for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TONEAREST}) {
        ASSERT_EQ(std::fesetround(mode), 0);
        EXPECT_EQ(TruncateToInt64(99.9), 99);
        EXPECT_EQ(TruncateToInt64(-99.9), -99);
        EXPECT_EQ(std::fegetround(), mode);
    }
}

}  // namespace
