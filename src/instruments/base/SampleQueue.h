#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

// Hands items from producer threads (readers, sampling clocks) to the GUI thread, which takes
// all of them at once. Pushing never waits for the GUI; the lock is held only to append or to
// swap the whole queue out. Nothing is lost below Bound waiting items; beyond it the oldest
// item goes and is counted, so the instrument can say so.
template <class T> class TSampleQueue {
public:
    static constexpr std::size_t DefaultBound = 10'000'000;

    explicit TSampleQueue(std::size_t bound = DefaultBound) : Bound(bound == 0 ? 1 : bound) {}

    void Push(const T& item) {
        std::lock_guard lock(Lock);
        if (Items.size() >= Bound) {
            Items.pop_front();
            ++DroppedCount;
        }
        Items.push_back(item);
    }

    // Every waiting item, oldest first; the queue is empty afterwards. The old storage is
    // released on the caller's thread, not under the lock.
    std::deque<T> TakeAll() {
        std::deque<T> taken;
        std::lock_guard lock(Lock);
        taken.swap(Items);
        return taken;
    }

    // Empties the queue; the count of dropped items stays.
    void Clear() { TakeAll(); }

    [[nodiscard]] std::size_t Waiting() const {
        std::lock_guard lock(Lock);
        return Items.size();
    }
    // Items dropped because the bound was reached, since creation or the last ResetDropped.
    [[nodiscard]] std::uint64_t Dropped() const {
        std::lock_guard lock(Lock);
        return DroppedCount;
    }
    void ResetDropped() {
        std::lock_guard lock(Lock);
        DroppedCount = 0;
    }

private:
    const std::size_t Bound;
    mutable std::mutex Lock;
    std::deque<T> Items;
    std::uint64_t DroppedCount = 0;
};
