/*
 * Checks how a scale turns values and mouse positions into fractions of its range, and where its
 * knob comes to rest when a drag is given up. The first three tests call TScaleRange,
 * SnappedFraction and OutsideAcross directly with tables of cases. The last one builds a gauge and
 * a bar on the fixture's sheet and puts both through the same sequence of mouse events in
 * KnobAfterReleaseOutside, so that their different resting places can be compared.
 */
#include "InstrumentFixture.h"

#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/measuring/QDBargraph.h"
#include "instruments/measuring/ScaleOutput.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// The range -Big..Big has finite ends, but its width overflows to infinity: a plain (value - min)
// / (max - min) would give 0 for the middle and NaN for the maximum.
constexpr double Big = std::numeric_limits<double>::max();
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScaleRangeTest, ValuesAndFractionsMapBothWaysEvenWhenTheRangeOverflows) {
    struct Case {
        double min;
        double max;
        double value;
        double fraction;
    };
    // Fractions are not held to 0..1: 150 in 0..100 gives 1.5. A reversed range counts from its
    // min downward, so 25 in 100..0 is 0.75.
    const Case toFraction[] = {
        {0, 100, 50, 0.5},          {0, 100, -50, -0.5}, {0, 100, 150, 1.5},
        {-10, 10, 0, 0.5},          {100, 0, 25, 0.75},  {50, 50, 70, 0}, // empty: the minimum
        {0, 100, NaN, 0},           {0, Big, Big, 1},    {-Big, 0, 0, 1},
        {-Big, Big, 0, 0.5},        {-Big, Big, Big, 1}, {-Big, Big, -Big, 0},
        {-Big, Big, Big / 2, 0.75},
    };
    for (const Case& k : toFraction) {
        const TScaleRange range{k.min, k.max};
        EXPECT_DOUBLE_EQ(range.ValueToFraction(k.value), k.fraction)
            << k.min << ".." << k.max << " value " << k.value;
    }
    const Case toValue[] = {
        {0, 100, 25, 0.25},   {100, 0, 75, 0.25},  {-10, 10, -10, 0},          {-Big, Big, 0, 0.5},
        {-Big, Big, -Big, 0}, {-Big, Big, Big, 1}, {-Big, Big, Big / 2, 0.75},
    };
    for (const Case& k : toValue) {
        const TScaleRange range{k.min, k.max};
        const double value = range.FractionToValue(k.fraction);
        // Infinity is the direct floating-point neighbour of Big, and EXPECT_DOUBLE_EQ accepts a
        // distance of 4 ULPs, so an overflow would pass the comparison below without this check.
        EXPECT_TRUE(std::isfinite(value)) << k.min << ".." << k.max << " at " << k.fraction;
        EXPECT_DOUBLE_EQ(value, k.value) << k.min << ".." << k.max << " at " << k.fraction;
    }
}

TEST(ScaleRangeTest, TheMouseSnapsToStepsAndCountsUpwardOnAVerticalScale) {
    struct Case {
        QPoint pos;
        int start;
        int end;
        bool vertical;
        int steps;
        double fraction;
    };
    // On 10..110 with ten steps, x = 64 is 0.54 and snaps to 0.5, while x = 66 is 0.56 and snaps
    // to 0.6. A vertical scale counts from its lower end: y = 36 gives (110 - 36) / 100 = 0.74.
    // Positions past an end are held at 0 or 1, and an empty or reversed pixel span gives 0.
    const Case cases[] = {
        {{10, 0}, 10, 110, false, 10, 0},   {{60, 0}, 10, 110, false, 10, 0.5},
        {{64, 0}, 10, 110, false, 10, 0.5}, {{66, 0}, 10, 110, false, 10, 0.6},
        {{-40, 0}, 10, 110, false, 10, 0},  {{500, 0}, 10, 110, false, 10, 1},
        {{66, 0}, 10, 110, false, 1, 1},    {{59, 0}, 10, 110, false, 0, 0}, // no steps: one
        {{50, 0}, 60, 60, false, 10, 0},    {{50, 0}, 80, 20, false, 10, 0},
        {{0, 110}, 10, 110, true, 10, 0},   {{0, 10}, 10, 110, true, 10, 1},
        {{0, 36}, 10, 110, true, 10, 0.7},  {{0, 36}, 10, 110, true, 100, 0.74},
        {{999, -50}, 10, 110, true, 4, 1},
    };
    for (const Case& k : cases)
        EXPECT_DOUBLE_EQ(SnappedFraction(k.pos, k.start, k.end, k.vertical, k.steps), k.fraction)
            << k.pos.x() << "," << k.pos.y() << " on " << k.start << ".." << k.end
            << (k.vertical ? " vertical" : "") << ", " << k.steps << " steps";
}

TEST(ScaleRangeTest, OnlyLeavingAcrossTheScaleCountsAsOutside) {
    struct Case {
        QPoint pos;
        bool vertical;
        bool outside;
    };
    const QSize size(100, 20);
    // The far edge still counts as inside: with a height of 20, y = 20 is in and y = 21 is out.
    // Along the scale even x = 500 makes no difference.
    const Case cases[] = {
        {{50, 10}, false, false},  {{-30, 10}, false, false}, {{500, 20}, false, false},
        {{50, -1}, false, true},   {{50, 21}, false, true},   {{0, 0}, true, false},
        {{100, 500}, true, false}, {{-1, 5}, true, true},     {{101, 5}, true, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(OutsideAcross(k.pos, size, k.vertical), k.outside)
            << k.pos.x() << "," << k.pos.y() << (k.vertical ? " vertical" : "");
}

using ScaleKnobTest = InstrumentTest;

// Sends 90 (0.9 of the default range) with a click at `send`, lets the input show 20, then
// drags from `other` and lets go at `outside`, across the scale: where does the knob stand?
template <class T, class Knob>
double KnobAfterReleaseOutside(T& instrument, QWidget& scale, QPoint send, QPoint other,
                               QPoint outside, Knob knob) {
    QTest::mouseClick(&scale, Qt::LeftButton, {}, send);
    instrument.SetValue(20);
    // From here the value sent (0.9) and the value shown (0.2) differ, which is what lets the
    // result tell the two apart.
    instrument.UpdateDisplay();
    QTest::mousePress(&scale, Qt::LeftButton, {}, other);
    QTest::mouseRelease(&scale, Qt::LeftButton, {}, outside);
    return knob();
}

TEST_F(ScaleKnobTest, TheGaugesKnobGoesBackToTheValueSentTheBarToTheValueShown) {
    Sheet->Widget.show();
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(ModeInOut);
    TAnalogDisp& scale = *gauge->Scale();
    // The division cuts to a whole pixel; one pixel more keeps the click from falling short of
    // nine tenths, and snapping brings it to 0.9.
    const int x = scale.ScaleStart + (scale.ScaleEnd - scale.ScaleStart) * 9 / 10 + 1;
    EXPECT_DOUBLE_EQ(KnobAfterReleaseOutside(*gauge, scale, QPoint(x, 10),
                                             QPoint(scale.ScaleStart, 10), QPoint(x, 300),
                                             [&] { return scale.SliderPos; }),
                     0.9);
    EXPECT_DOUBLE_EQ(gauge->Output()->Value(), 90);
    // The gauge keeps knob and needle in separate fields, so both values stand side by side. The
    // bar below is read through BarPos alone, which returns to the value shown.
    EXPECT_DOUBLE_EQ(scale.NeedlePos, 0.2);

    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetMode(ModeInOut);
    TBargraph& level = *bar->Bar();
    EXPECT_DOUBLE_EQ(KnobAfterReleaseOutside(*bar, level, QPoint(19, 10), QPoint(19, 60),
                                             QPoint(300, 60), [&] { return level.BarPos; }),
                     0.2);
}

} // namespace
