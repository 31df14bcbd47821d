// The delays a user may type, from the raw edit-box bytes to the timer's state. One table
// for both builds: the host's unit tests read it with SSE arithmetic, the Windows test
// (tests/winunit/runtime_test.cpp) runs it through the start request on i686, where the
// conversion and the truncation go through the x87 unit.
#pragma once

#include <cstdint>
#include <limits>

namespace typed_delays {

struct TypedDelay {
    const char* content;
    bool refused;
    double value;     // the number read; not looked at for a refused text
    int32_t period;   // low 32 bits of the truncated value, as the timer receives them
    bool running;     // the timer after the write, starting stopped
};

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Source literals are GBK in the program, so "１００" below is the full-width digits' bytes.
inline constexpr TypedDelay kTypedDelays[] = {
    {"", true, 0, 0, false},
    {"0", true, 0, 0, false},
    {"00", false, 0, 0, false},
    {"0.0", false, 0, 0, false},
    {"-0", false, 0, 0, false},
    {" 0", false, 0, 0, false},
    {"0\r\n", false, 0, 0, false},  // Enter makes it more than the one byte "0"
    {"０", false, 0, 0, false},     // full-width zero: only the raw byte "0" is refused
    {"0.5", false, 0.5, 0, false},
    {"1e-5", false, 1e-5, 0, false},
    {"abc", false, 0, 0, false},
    {"x100", false, 0, 0, false},
    {".", false, 0, 0, false},
    {"+ 5", false, 0, 0, false},  // nothing may stand between sign and digits
    {"\r\n", false, 0, 0, false},
    {"0x10", false, 0, 0, false},  // no hexadecimal: the x ends the number
    {"-5", false, -5, -5, false},  // a negative period counts as 0
    {"－５", false, -5, -5, false},
    {"100", false, 100, 100, true},
    {"   100", false, 100, 100, true},
    {"+100", false, 100, 100, true},
    {"100ms", false, 100, 100, true},
    {"100\r\n", false, 100, 100, true},
    {"１００", false, 100, 100, true},
    {"　100", false, 100, 100, true},  // ideographic space
    {"99.9", false, 99.9, 99, true},
    {"1e3", false, 1000, 1000, true},
    {"1E3", false, 1000, 1000, true},
    {"1d3", false, 1000, 1000, true},
    {"1D3", false, 1000, 1000, true},
    {"１ｅ３", false, 1000, 1000, true},
    {".5e3", false, 500, 500, true},
    {"1e", false, 1, 1, true},   // a letter without exponent digits ends the number
    {"1e+", false, 1, 1, true},
    {"1,000", false, 1, 1, true},  // no thousands separator
    {"0.99999999999999999", false, 1, 1, true},  // the nearest double is 1
    {"2147483647", false, 2147483647.0, 2147483647, true},
    {"2147483648", false, 2147483648.0, std::numeric_limits<int32_t>::min(), false},
    {"4294967296", false, 4294967296.0, 0, false},
    {"4294967396", false, 4294967396.0, 100, true},    // 2^32 + 100
    {"-4294967196", false, -4294967196.0, 100, true},  // -(2^32 - 100)
    {"1e10", false, 1e10, 1410065408, true},           // 10^10 mod 2^32
    {"1e19", false, 1e19, 0, false},                   // beyond int64: -2^63, low half 0
    {"1e400", false, kInf, 0, false},
    {"-1e400", false, -kInf, 0, false},
};

}  // namespace typed_delays
