/*
 * Checks how StepIndexFor picks one of a number of steps for a value, including values outside the
 * range.
 */
#include "instruments/optical/StepIndex.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(StepIndexTest, ValuesChooseTheirStepRoundedUpWithAMillionthOfSlack) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        int count;
        double value;
        int index;
    };
    // 1.0000005 stays on step 1, but 1.2 goes up to 2. Results are held to 0..count, and NaN gives
    // the top step.
    const Case cases[] = {
        {3, -5, 0},        {3, 0, 0},     {3, 0.0000005, 0},
        {3, 0.000002, 1},  {3, 0.5, 1},   {3, 1, 1},
        {3, 1.0000005, 1}, {3, 1.2, 2},   {3, 2, 2},
        {3, 2.7, 3},       {3, 100, 3},   {3, -inf, 0},
        {3, inf, 3},       {10, 9.5, 10}, {1, 99, 1},
        {0, -5, 0},        {0, 5, 0},     {3, std::numeric_limits<double>::quiet_NaN(), 3},
    };
    for (const Case& k : cases)
        EXPECT_EQ(StepIndexFor(k.value, k.count), k.index)
            << k.count << " steps, value " << k.value;
}

} // namespace
