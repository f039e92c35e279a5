/*
 * Works out when the next connection attempt is due, from a replaceable clock and jitter. Lost and
 * Failed schedule a wait, and Due and Remaining compare its end with the clock. No timer runs
 * here, so the owner has to poll.
 */
#include "ReconnectPolicy.h"

#include <QRandomGenerator>

#include <algorithm>

namespace {

std::chrono::steady_clock::time_point SteadyNow() {
    return std::chrono::steady_clock::now();
}

double RandomJitter() {
    return QRandomGenerator::global()->generateDouble();
}

} // namespace

TReconnectPolicy::TReconnectPolicy() : TReconnectPolicy(SteadyNow, RandomJitter) {}

TReconnectPolicy::TReconnectPolicy(TClock clock, TJitter jitter)
    : Clock(clock ? std::move(clock) : TClock(SteadyNow)),
      Jitter(jitter ? std::move(jitter) : TJitter(RandomJitter)) {}

void TReconnectPolicy::SetClock(TClock clock) {
    Clock = clock ? std::move(clock) : TClock(SteadyNow);
}

void TReconnectPolicy::SetJitter(TJitter jitter) {
    Jitter = jitter ? std::move(jitter) : TJitter(RandomJitter);
}

void TReconnectPolicy::Schedule(std::chrono::milliseconds nominal) {
    Nominal = std::min(nominal, LongestDelay);
    // The clamp keeps the wait between 90 and 100 percent of Nominal whatever Jitter returns: 0.5
    // turns 2000 ms into about 1900.
    const double share = std::clamp(Jitter(), 0.0, 1.0) * JitterShare;
    Delay = std::chrono::milliseconds(
        static_cast<long long>(static_cast<double>(Nominal.count()) * (1.0 - share)));
    const auto now = Clock();
    NextAttempt = now + Delay;
    NextPresenceCheck = now + std::min(PresenceCheckInterval, Delay);
}

void TReconnectPolicy::Lost() {
    Failures = 0;
    Schedule(FirstDelay);
}

void TReconnectPolicy::Failed() {
    ++Failures;
    // Doubles the wait before jitter, so shortenings don't add up: 1000, 2000, 4000, 8000, 16000,
    // then 30000 ms.
    Schedule(Nominal.count() > 0 ? Nominal * 2 : FirstDelay);
}

void TReconnectPolicy::Succeeded() {
    Failures = 0;
    Nominal = Delay = std::chrono::milliseconds{0};
}

void TReconnectPolicy::RetryNow() {
    NextAttempt = Clock();
}

bool TReconnectPolicy::Due() const {
    return Clock() >= NextAttempt;
}

std::chrono::milliseconds TReconnectPolicy::Remaining() const {
    const auto left = NextAttempt - Clock();
    if (left <= std::chrono::steady_clock::duration::zero())
        return std::chrono::milliseconds{0};
    // Rounds up, so a wait with less than a millisecond left doesn't read as due.
    return std::chrono::ceil<std::chrono::milliseconds>(left);
}

bool TReconnectPolicy::PresenceCheckDue() {
    const auto now = Clock();
    if (now < NextPresenceCheck)
        return false;
    NextPresenceCheck = now + PresenceCheckInterval;
    return true;
}
