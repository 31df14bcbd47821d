#include "core/timer_rule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// Records the system-timer calls in order, e.g. {"kill", "start 250"}.
class RecordingTimer : public core::SystemTimer {
public:
    void Start(uint32_t periodMs) override { calls.push_back("start " + std::to_string(periodMs)); }
    void Kill() override { calls.push_back("kill"); }
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST(PeriodTimer, WriteFromStoppedOrRunning) {
    struct Row {
        int32_t before;  // written first to a new timer; 0: the new timer, not written
        int32_t written;
        Calls calls;     // the calls of the second write alone
        int32_t period;
        bool running;
    };
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const Row rows[] = {
        {0, -5, {}, 0, false},  // clamped to 0, which a new timer already holds
        {0, 0, {}, 0, false},
        {0, 100, {"start 100"}, 100, true},
        {0, kMax, {"start 2147483647"}, kMax, true},
        {100, 100, {}, 100, true},  // the same period: the running timer keeps its phase
        {100, 250, {"kill", "start 250"}, 250, true},
        {100, 0, {"kill"}, 0, false},
        {100, -1, {"kill"}, 0, false},
        {100, kMin, {"kill"}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.before << " then " << row.written);
        RecordingTimer system;
        core::PeriodTimer timer;
        if (row.before != 0) timer.WritePeriod(row.before, system);
        system.calls.clear();

        timer.WritePeriod(row.written, system);
        EXPECT_EQ(system.calls, row.calls);
        EXPECT_EQ(timer.period(), row.period);
        EXPECT_EQ(timer.running(), row.running);
    }
}

TEST(PeriodTimer, WriteSequences) {
    struct Row {
        const char* what;
        std::vector<int32_t> writes;  // from stopped, in this order
        Calls calls;
        int32_t period;
        bool running;
    };
    const Row rows[] = {
        // A negative period stops the timer; the 0 after it finds 0 stored already.
        {"negative then zero", {100, -7, 0}, {"start 100", "kill"}, 0, false},
        // A stop stores 0, so the same period again starts the timer with a full period.
        {"start after stop", {100, 0, 100}, {"start 100", "kill", "start 100"}, 100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RecordingTimer system;
        core::PeriodTimer timer;
        for (int32_t period : row.writes) timer.WritePeriod(period, system);
        EXPECT_EQ(system.calls, row.calls);
        EXPECT_EQ(timer.period(), row.period);
        EXPECT_EQ(timer.running(), row.running);
    }
}

TEST(PeriodTimer, DestroyKillsOnlyARunningTimer) {
    RecordingTimer system;
    core::PeriodTimer stopped;
    stopped.Destroy(system);
    EXPECT_TRUE(system.calls.empty());

    core::PeriodTimer running;
    running.WritePeriod(100, system);
    system.calls.clear();
    running.Destroy(system);
    EXPECT_EQ(system.calls, Calls{"kill"});
    EXPECT_FALSE(running.running());
}

}  // namespace
