#include "monitor/CompareTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// Collects elapsed values from the timer thread and lets the test wait for a count.
class TTickLog {
public:
    void Add(std::int64_t elapsed) {
        {
            std::lock_guard lock(Lock);
            Values.push_back(elapsed);
        }
        Arrived.notify_all();
    }
    bool WaitForCount(std::size_t count) {
        std::unique_lock lock(Lock);
        return Arrived.wait_for(lock, std::chrono::seconds(10),
                                [&] { return Values.size() >= count; });
    }
    std::vector<std::int64_t> Snapshot() {
        std::lock_guard lock(Lock);
        return Values;
    }

private:
    std::mutex Lock;
    std::condition_variable Arrived;
    std::vector<std::int64_t> Values;
};

// The timer runs on a clock that only the test moves, so every tick is known in advance: the
// thread can see a new time only after the test has set it.
class CompareTimerTest : public ::testing::Test {
protected:
    CompareTimerTest() : Timer([this] { return Clock.load(); }) {
        Timer.SetOnTick([this](std::int64_t elapsed) { Log.Add(elapsed); });
    }

    // Moves the clock to `now` and waits until the ticks so far number `count`.
    void StepTo(std::int64_t now, std::size_t count) {
        Clock.store(now);
        ASSERT_TRUE(Log.WaitForCount(count)) << "at " << now;
    }

    std::atomic<std::int64_t> Clock{1000};
    TTickLog Log;
    TCompareTimer Timer;
};

TEST_F(CompareTimerTest, TicksFollowTheIntervalGridAndCatchUpLateOnes) {
    Timer.SetInterval(20);
    Timer.SetRunning(true);
    StepTo(1020, 1);
    // Four intervals late: four ticks at once, each with the time elapsed when it was taken.
    StepTo(1100, 5);
    // A tick taken late stays on the grid: after 1125 the next one is due at 1140, not 1145.
    StepTo(1125, 6);
    StepTo(1140, 7);
    Timer.SetRunning(false);
    EXPECT_EQ(Log.Snapshot(), (std::vector<std::int64_t>{20, 100, 100, 100, 100, 125, 140}));
}

TEST_F(CompareTimerTest, PausesDoNotCountAndResetStartsFromZero) {
    Timer.SetInterval(20);
    Timer.SetRunning(true);
    StepTo(1030, 1);
    Timer.SetRunning(false);
    // A long pause: the running time continues from 30 on the next start.
    Clock.store(50000);
    Timer.SetRunning(true);
    StepTo(50025, 2);
    Timer.SetRunning(false);

    Timer.ResetTime();
    Clock.store(60000);
    Timer.SetRunning(true);
    Timer.SetInterval(50);
    StepTo(60120, 4);
    Timer.SetRunning(false);
    EXPECT_EQ(Log.Snapshot(), (std::vector<std::int64_t>{30, 55, 120, 120}));
}

TEST_F(CompareTimerTest, StartingTwiceKeepsTheRunningTime) {
    Timer.SetInterval(10);
    Timer.SetRunning(true);
    Clock.store(1005);
    Timer.SetRunning(true);
    StepTo(1010, 1);
    Timer.SetRunning(false);
    Timer.SetRunning(false);
    Clock.store(2000);
    Timer.SetRunning(true);
    StepTo(2010, 2);
    Timer.SetRunning(false);
    EXPECT_EQ(Log.Snapshot(), (std::vector<std::int64_t>{10, 20}));
}

} // namespace
