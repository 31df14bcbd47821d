// A minimal check harness for tests that must run on Windows (under Wine): each failed
// check prints where and what; the process exits non-zero when any failed.
#pragma once

#include <cstdio>

// Because the variable is inline, every translation unit that includes this header shares this one
// counter. CHECK and CHECK_EQ add to it, and Finish reads it.
inline int g_failures = 0;

// The do-while(0) wrapper makes each macro a single statement, so it works under an unbraced
// if/else.
#define CHECK(cond)                                                              \
    do {                                                                         \
        if (!(cond)) {                                                           \
            std::printf("%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++g_failures;                                                        \
        }                                                                        \
    } while (0)

// Each operand is evaluated once into a local and printed as long long, so both must convert to it
// by static_cast.
#define CHECK_EQ(a, b)                                                                   \
    do {                                                                                 \
        auto va_ = (a);                                                                  \
        auto vb_ = (b);                                                                  \
        if (!(va_ == vb_)) {                                                             \
            std::printf("%s:%d: check failed: %s == %s (%lld vs %lld)\n", __FILE__, __LINE__, \
                        #a, #b, static_cast<long long>(va_), static_cast<long long>(vb_)); \
            ++g_failures;                                                                \
        }                                                                                \
    } while (0)

// Returns the exit code: 1 when any check has failed so far, otherwise 0. The counter is not
// reset.
inline int Finish(const char* name) {
    std::printf("%s: %s\n", name, g_failures ? "FAILED" : "passed");
    return g_failures ? 1 : 0;
}
