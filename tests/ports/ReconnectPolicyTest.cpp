/*
 * Drives the reconnect policy through losses, failures, a success and an early retry on a
 * simulated clock, so no test really waits. The fixture gives the policy two callbacks that read
 * its own time and jitter, which a test changes between calls. A loss starts a one-second wait,
 * and each failure starts the next, doubled up to 30 seconds before jitter shortens it.
 */
#include "ports/ReconnectPolicy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A clock the test steps and a jitter it chooses.
class ReconnectPolicyTest : public ::testing::Test {
protected:
    ReconnectPolicyTest() : Policy([this] { return Now; }, [this] { return JitterValue; }) {}

    void Step(milliseconds by) { Now += by; }

    steady_clock::time_point Now{std::chrono::hours(1)};
    double JitterValue = 0.0;
    // Declared after Now and JitterValue, so both are initialised before the policy gets callbacks
    // that read them.
    TReconnectPolicy Policy;
};

TEST_F(ReconnectPolicyTest, WaitsOneSecondThenDoublesUpToHalfAMinute) {
    Policy.Lost();
    const std::vector<long long> expected = {1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
    for (std::size_t attempt = 0; attempt < expected.size(); ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_EQ(Policy.LastDelay(), milliseconds(expected[attempt]));
        EXPECT_FALSE(Policy.Due());
        EXPECT_EQ(Policy.Remaining(), milliseconds(expected[attempt]));
        Step(milliseconds(expected[attempt] - 1));
        EXPECT_FALSE(Policy.Due()) << "not a millisecond early";
        EXPECT_EQ(Policy.Remaining(), milliseconds(1));
        Step(milliseconds(1));
        EXPECT_TRUE(Policy.Due());
        EXPECT_EQ(Policy.Remaining(), milliseconds(0));
        // Failing exactly when the wait ends starts the next one from the current Now, so
        // Remaining again equals the full delay. After 16000 the doubling would give 32000, which
        // is capped at 30000.
        Policy.Failed();
        EXPECT_EQ(Policy.FailedAttempts(), static_cast<int>(attempt) + 1);
    }
}

TEST_F(ReconnectPolicyTest, JitterOnlyShortensAndByAtMostATenth) {
    struct TCase {
        double Jitter;
        long long First;
        long long Capped;
    };
    // Jitter takes off up to a tenth: 0.5 removes 5 %, so 1000 becomes 950 and 30000 becomes
    // 28500. -1.0 counts as 0 and 7.0 as 1.
    const TCase cases[] = {
        {0.0, 1000, 30000},  {0.5, 950, 28500},
        {0.999, 900, 27003}, {-1.0, 1000, 30000}, // out of range is clamped
        {7.0, 900, 27000},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Jitter);
        JitterValue = c.Jitter;
        // A new loss restarts at 1000 even without Succeeded, though the case before ended at the
        // cap.
        Policy.Lost();
        EXPECT_EQ(Policy.LastDelay(), milliseconds(c.First));
        EXPECT_EQ(Policy.NominalDelay(), milliseconds(1000));
        // Five failures reach the cap; the other five show that it holds.
        for (int i = 0; i < 10; ++i)
            Policy.Failed();
        EXPECT_EQ(Policy.NominalDelay(), milliseconds(30000));
        EXPECT_EQ(Policy.LastDelay(), milliseconds(c.Capped));
        EXPECT_LE(Policy.LastDelay(), TReconnectPolicy::LongestDelay);
    }
}

TEST_F(ReconnectPolicyTest, SuccessStartsOverAndTheDeviceComingBackTriesAtOnce) {
    Policy.Lost();
    Policy.Failed();
    Policy.Failed();
    EXPECT_EQ(Policy.LastDelay(), milliseconds(4000));
    Policy.Succeeded();
    EXPECT_EQ(Policy.FailedAttempts(), 0);
    Policy.Lost();
    EXPECT_EQ(Policy.LastDelay(), milliseconds(1000));

    Policy.Failed();
    Policy.Failed();
    Policy.Failed();
    EXPECT_FALSE(Policy.Due());
    // Ends the 8000 ms wait at once but keeps the failure count, so the next delay is 16000 and
    // not 1000.
    Policy.RetryNow();
    EXPECT_TRUE(Policy.Due());
    Policy.Failed(); // the early attempt failed: the doubling goes on from where it was
    EXPECT_EQ(Policy.LastDelay(), milliseconds(16000));
}

TEST_F(ReconnectPolicyTest, LooksForTheDeviceAtMostTwiceASecond) {
    Policy.Lost();
    Policy.Failed();
    Policy.Failed(); // 4 s to wait
    int checks = 0;
    for (int ms = 0; ms < 4000; ms += 10) {
        if (Policy.PresenceCheckDue())
            ++checks;
        Step(milliseconds(10));
    }
    // The loop asks at 0 to 3990 ms. One check per 500 ms gives eight if the first comes at 0, or
    // seven if it comes at 500.
    EXPECT_GE(checks, 7);
    EXPECT_LE(checks, 8);
}

} // namespace
