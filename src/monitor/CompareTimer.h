#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A thread that calls OnTick every Interval milliseconds with the running time elapsed.
// Late ticks are caught up one after another, so the samples never drift; a stop pauses the
// running time, which continues where it stopped on the next start.
class TCompareTimer {
public:
    using TTickHandler = std::function<void(std::int64_t elapsedMs)>;
    // Milliseconds on a monotonic clock; tests give their own to step time by hand.
    using TClock = std::function<std::int64_t()>;

    // The steady clock of the machine.
    static std::int64_t SteadyMs();

    explicit TCompareTimer(TClock clock = SteadyMs);
    TCompareTimer(const TCompareTimer&) = delete;
    TCompareTimer& operator=(const TCompareTimer&) = delete;
    ~TCompareTimer();

    // Called on the timer thread; must not touch widgets. Set it while not running.
    void SetOnTick(TTickHandler handler);
    void SetInterval(std::int32_t intervalMs);
    [[nodiscard]] std::int32_t Interval() const { return IntervalMs.load(); }
    void SetRunning(bool running);
    [[nodiscard]] bool Running() const { return IsRunning.load(); }
    // The elapsed time starts again from 0.
    void ResetTime();

private:
    void Run();

    const TClock Now;

    std::atomic<std::int32_t> IntervalMs{1000};
    std::atomic<bool> IsRunning{false};
    std::mutex Lock; // guards the handler, the times and the wake-ups below
    std::condition_variable Wake;
    bool Terminating = false;
    TTickHandler OnTick;
    std::int64_t NextDue = 0;
    std::int64_t Start = 0;
    std::int64_t PausedAt = 0;
    std::thread Thread;
};
