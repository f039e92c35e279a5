/*
 * Runs a tick loop on its own thread, against a clock that can be replaced. Callers change the
 * times under Lock and signal Wake; the loop reads them under the same lock and releases it only
 * to wait or to call the handler.
 */
#include "CompareTimer.h"

#include <algorithm>
#include <chrono>

TCompareTimer::TCompareTimer(TClock clock) : Now(std::move(clock)), Thread([this] { Run(); }) {}

TCompareTimer::~TCompareTimer() {
    {
        std::lock_guard lock(Lock);
        Terminating = true;
    }
    Wake.notify_all();
    Thread.join();
}

std::int64_t TCompareTimer::SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TCompareTimer::SetOnTick(TTickHandler handler) {
    std::lock_guard lock(Lock);
    OnTick = std::move(handler);
}

void TCompareTimer::SetInterval(std::int32_t intervalMs) {
    IntervalMs.store(std::max<std::int32_t>(intervalMs, 1));
    Wake.notify_all();
}

// The running time starts and pauses at the call, not when the thread next wakes.
void TCompareTimer::SetRunning(bool running) {
    {
        std::lock_guard lock(Lock);
        if (running == IsRunning.load())
            return;
        const std::int64_t now = Now();
        // Start at 1000, pause at 4000: PausedAt is 3000. Resuming at 9000 sets Start to 6000, so
        // elapsed goes on from 3000. The next tick comes a full interval after resuming.
        if (running) {
            NextDue = now;
            Start = now - PausedAt;
        } else {
            PausedAt = now - Start;
        }
        IsRunning.store(running);
    }
    Wake.notify_all();
}

void TCompareTimer::ResetTime() {
    std::lock_guard lock(Lock);
    PausedAt = 0;
    NextDue = Start = Now();
}

void TCompareTimer::Run() {
    std::unique_lock lock(Lock);
    for (;;) {
        Wake.wait(lock, [this] { return Terminating || IsRunning.load(); });
        if (Terminating)
            return;
        while (IsRunning.load() && !Terminating) {
            const std::int64_t now = Now();
            const std::int64_t interval = IntervalMs.load();
            // NextDue holds the previous due time. Adding the interval, not taking now, keeps the
            // grid: at 3100 with interval 1000, ticks for 1000, 2000 and 3000 follow at once.
            if (now - NextDue >= interval) {
                NextDue += interval;
                const std::int64_t elapsed = now - Start;
                TTickHandler handler = OnTick;
                // Unlocked, so the handler may itself call SetRunning or ResetTime.
                lock.unlock();
                if (handler)
                    handler(elapsed);
                lock.lock();
            } else {
                // At most 5 ms, so a clock stepped by hand is soon noticed.
                Wake.wait_for(lock, std::chrono::milliseconds(
                                        std::min<std::int64_t>(5, NextDue + interval - now)));
            }
        }
    }
}
