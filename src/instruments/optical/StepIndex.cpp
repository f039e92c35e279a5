/*
 * Scans upward for the first step that reaches the value.
 */
#include "instruments/optical/StepIndex.h"

int StepIndexFor(double value, int count) {
    const double y = value - 0.000001;
    for (int i = 0; i < count; ++i)
        if (y < i)
            return i;
    return count;
}
