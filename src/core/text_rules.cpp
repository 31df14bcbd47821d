#include "core/text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace core {

namespace {

const unsigned char* Bytes(const char* text) {
    return reinterpret_cast<const unsigned char*>(text != nullptr ? text : "");
}

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

bool IsBlank(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Folding table for a double-byte pair; 0 when the pair stays as it is.
//   A3 A1..A3 FE  full-width forms of 0x21..0x7E -> their ASCII byte
//   A1 A1         ideographic space              -> blank
//   A1 AB         full-width tilde               -> "~"
//   A1 EE, A1 EF  the two star signs             -> "*"
char FoldPair(unsigned char lead, unsigned char trail) {
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return static_cast<char>(trail - 0x80);
    if (lead == 0xA1) {
        if (trail == 0xA1) return ' ';
        if (trail == 0xAB) return '~';
        if (trail == 0xEE || trail == 0xEF) return '*';
    }
    return 0;
}

// A written exponent saturates here: far beyond both ends of the double range, and far
// beyond any text's digit count, which is added to it, yet far from int64_t overflow.
constexpr int64_t kExponentLimit = 1'000'000'000'000'000;

}  // namespace

int32_t CompareText(const char* a, const char* b) {
    const unsigned char* p = Bytes(a);
    const unsigned char* q = Bytes(b);
    for (;; ++p, ++q) {
        if (*p != *q) return *p < *q ? -1 : 1;
        if (*p == 0) return 0;
    }
}

std::string FoldText(const char* text) {
    std::string out;
    for (const unsigned char* p = Bytes(text); *p != 0; ++p) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p));
            continue;
        }
        if (p[1] == 0) break;  // a lead byte without its pair is dropped
        if (char folded = FoldPair(p[0], p[1]); folded != 0) {
            out.push_back(folded);
        } else {
            out.push_back(static_cast<char>(p[0]));
            out.push_back(static_cast<char>(p[1]));
        }
        ++p;
    }
    return out;
}

double ReadNumber(const char* folded) {
    const unsigned char* p = Bytes(folded);
    while (IsBlank(*p)) ++p;

    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    const double zero = negative ? -0.0 : 0.0;
    const double infinity = (negative ? -1 : 1) * std::numeric_limits<double>::infinity();

    // The mantissa is brought to the form "significant digits" x 10^exponent, so that the
    // text handed to from_chars stays short whatever the number of leading or trailing zeros.
    std::string digits;
    bool anyDigit = false;
    for (; IsDigit(*p); ++p) {
        anyDigit = true;
        if (!digits.empty() || *p != '0') digits.push_back(static_cast<char>(*p));
    }
    int64_t exponent = static_cast<int64_t>(digits.size());  // digits before the point
    if (*p == '.') {
        for (++p; IsDigit(*p); ++p) {
            anyDigit = true;
            if (digits.empty() && *p == '0') {
                --exponent;  // a leading zero after the point
            } else {
                digits.push_back(static_cast<char>(*p));
            }
        }
    }
    if (!anyDigit) return 0.0;  // a lone sign, a lone point, a letter first, nothing at all

    // An exponent letter with no digits after it (and its sign) just ends the number: the
    // loop below then reads no digit and the exponent stays as it is.
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const unsigned char* q = p + 1;
        bool negativeExponent = false;
        if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
        int64_t written = 0;
        for (; IsDigit(*q); ++q) written = std::min(written * 10 + (*q - '0'), kExponentLimit);
        exponent += negativeExponent ? -written : written;
    }

    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) return zero;
    // Now the value is 0.<digits> x 10^exponent, with a first digit that is not 0.
    if (exponent > 400) return infinity;
    if (exponent < -400) return zero;

    std::string text = negative ? "-0." : "0.";
    text += digits;
    text += 'e';
    text += std::to_string(exponent);

    double value = 0.0;
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::general).ec;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value alone here: a large exponent means past the largest
        // double, a small one nearer to zero than the smallest.
        return exponent > 0 ? infinity : zero;
    }
    if (error != std::errc()) return zero;  // cannot happen for the text built above
    return value;
}

double TextToNumber(const char* text) { return ReadNumber(FoldText(text).c_str()); }

int64_t TruncateToInt64(double x) {
    // Decided before the conversion: casting a value outside the range is undefined in C++,
    // and what the hardware answers then differs between x87 and SSE.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(x) || x >= kTwoTo63 || x < -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(x);
}

}  // namespace core
