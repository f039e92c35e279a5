#pragma once

#include <chrono>
#include <functional>

// When a lost interface tries again. The first attempt comes a second after the loss; each
// failed attempt doubles the wait up to half a minute, so a device that stays away costs next
// to nothing, and a little jitter keeps many dashboards from knocking on one broker in step.
// A success starts over. The clock and the jitter come from outside, so tests step them.
class TReconnectPolicy {
public:
    using TClock = std::function<std::chrono::steady_clock::time_point()>;
    // A number in [0, 1): 0 waits the full delay, values towards 1 up to JitterShare less.
    using TJitter = std::function<double()>;

    static constexpr std::chrono::milliseconds FirstDelay{1000};
    static constexpr std::chrono::milliseconds LongestDelay{30000};
    // Waits are shortened by up to this share, never lengthened: the longest stays the longest.
    static constexpr double JitterShare = 0.1;
    // How often a port may look whether its device is back while it waits.
    static constexpr std::chrono::milliseconds PresenceCheckInterval{500};

    TReconnectPolicy();
    TReconnectPolicy(TClock clock, TJitter jitter);

    void SetClock(TClock clock);
    void SetJitter(TJitter jitter);
    [[nodiscard]] std::chrono::steady_clock::time_point Now() const { return Clock(); }

    // The link was lost: the first attempt comes after FirstDelay.
    void Lost();
    // An attempt failed: the next comes after twice the last wait, at most LongestDelay.
    void Failed();
    // The link is up again: the next loss starts with FirstDelay.
    void Succeeded();
    // The device is back (its path exists again): try at once instead of waiting out the delay.
    void RetryNow();

    // True once the wait has passed and an attempt should start.
    [[nodiscard]] bool Due() const;
    // Time left until the next attempt; zero when due.
    [[nodiscard]] std::chrono::milliseconds Remaining() const;
    // The wait scheduled last, jitter included.
    [[nodiscard]] std::chrono::milliseconds LastDelay() const { return Delay; }
    // The wait before jitter that the next failure would double.
    [[nodiscard]] std::chrono::milliseconds NominalDelay() const { return Nominal; }
    // Failed attempts since the loss.
    [[nodiscard]] int FailedAttempts() const { return Failures; }
    // True at most once per PresenceCheckInterval: a port then looks for its device.
    [[nodiscard]] bool PresenceCheckDue();

private:
    void Schedule(std::chrono::milliseconds nominal);

    TClock Clock;
    TJitter Jitter;
    std::chrono::milliseconds Nominal{0};
    std::chrono::milliseconds Delay{0};
    std::chrono::steady_clock::time_point NextAttempt{};
    std::chrono::steady_clock::time_point NextPresenceCheck{};
    int Failures = 0;
};
