// Timing for the benchmarks that run inside Wine: the performance counter in seconds, and
// the microseconds one step costs over many rounds.
#pragma once

#include <windows.h>

inline double Now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Microseconds per call of `step(i)`, over `rounds` calls after a few unmeasured ones;
// GDI's batch is flushed before the clock stops.
template <class Step>
double PerCall(int rounds, Step step) {
    for (int i = 0; i < 3; ++i) step(i);
    const double start = Now();
    for (int i = 0; i < rounds; ++i) step(i);
    GdiFlush();
    return (Now() - start) * 1e6 / rounds;
}
