#include "monitor/CompareTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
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

TEST(CompareTimer, ElapsedTimeContinuesAfterAPauseAndRestartsAfterReset) {
    constexpr int Interval = 20;
    TTickLog log;
    TCompareTimer timer;
    timer.SetInterval(Interval);
    timer.SetOnTick([&](std::int64_t elapsed) { log.Add(elapsed); });

    timer.SetRunning(true);
    ASSERT_TRUE(log.WaitForCount(15));
    timer.SetRunning(false);
    const auto first = log.Snapshot();
    // Ticks come on the interval grid: the n-th tick has at least n intervals elapsed.
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_GE(first[i], static_cast<std::int64_t>(i + 1) * Interval);

    // A long pause does not count as running time.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::size_t before = log.Snapshot().size();
    timer.SetRunning(true);
    ASSERT_TRUE(log.WaitForCount(before + 1));
    timer.SetRunning(false);
    const auto resumed = log.Snapshot();
    EXPECT_GT(resumed[before], resumed[before - 1]);
    EXPECT_LT(resumed[before], resumed[before - 1] + 500);

    timer.ResetTime();
    const std::size_t afterReset = log.Snapshot().size();
    timer.SetRunning(true);
    ASSERT_TRUE(log.WaitForCount(afterReset + 1));
    timer.SetRunning(false);
    EXPECT_LT(log.Snapshot()[afterReset], resumed.back());
}

} // namespace
