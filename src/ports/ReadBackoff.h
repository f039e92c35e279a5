#pragma once

#include <algorithm>
#include <chrono>

// How long a reader waits after a failed read that does not mean the device has gone. A few
// failures in a row are retried at once (one bad read is common and harmless); after that the
// wait doubles up to a ceiling, so a device that keeps failing does not keep a core busy.
class TReadBackoff {
public:
    static constexpr int FreeRetries = 3;
    static constexpr std::chrono::milliseconds FirstWait{10};
    static constexpr std::chrono::milliseconds LongestWait{500};

    // Records one failed read and returns how long to wait before the next one.
    std::chrono::milliseconds Failed() {
        ++Failures;
        if (Failures <= FreeRetries)
            return std::chrono::milliseconds{0};
        const int doublings = std::min(Failures - FreeRetries - 1, 16);
        return std::min(LongestWait, FirstWait * (1 << doublings));
    }

    void Succeeded() { Failures = 0; }

    [[nodiscard]] int FailuresInARow() const { return Failures; }

private:
    int Failures = 0;
};
