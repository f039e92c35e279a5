/*
 * Holds the arithmetic and the send step for a knob on a scale. Mouse pixels become a snapped
 * fraction, TScaleRange turns fractions into values and back, and TScaleKnob sends the value. The
 * keeper's value links the two directions: Send stores it, and Dragged converts it back to a
 * fraction.
 */
#include "instruments/measuring/ScaleOutput.h"

#include "core/ValueText.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/QDElement.h"

#include <algorithm>
#include <cmath>

TColor ScaleCompileColor(std::int32_t mode, const TQDElement& input, const TQDElement& output) {
    switch (mode) {
    case ModeOut:
        return CompileStateColor({&output});
    case ModeInOut:
        return CompileStateColor({&input, &output});
    default:
        return CompileStateColor({&input});
    }
}

double TScaleRange::ValueToFraction(double value) const {
    double range = Max - Min;
    double offset = value - Min;
    if (!std::isfinite(range)) {
        // The range overflows; halving both sides keeps the ratio finite.
        range = Max / 2 - Min / 2;
        // The offset is halved like the range, or the fraction would come out doubled.
        offset = value / 2 - Min / 2;
    }
    // An empty range has no position but the minimum.
    if (range == 0)
        return 0;
    const double fraction = offset / range;
    return std::isnan(fraction) ? 0 : fraction;
}

double TScaleRange::FractionToValue(double fraction) const {
    const double value = Min + (Max - Min) * fraction;
    // Max - Min can overflow for finite ends; weighting each end separately stays finite for
    // fractions in 0..1.
    return std::isfinite(value) ? value : Min * (1 - fraction) + Max * fraction;
}

double SnappedFraction(const QPoint& pos, int start, int end, bool vertical, int steps) {
    const int span = end - start;
    if (span <= 0)
        return 0;
    double p = vertical ? static_cast<double>(end - pos.y()) / span
                        : static_cast<double>(pos.x() - start) / span;
    p = std::clamp(p, 0.0, 1.0);
    const int n = std::max(steps, 1);
    // On a vertical scale from 0 to 200, y = 150 gives 50 / 200 = 0.25; with 10 steps, 2.5 rounds
    // to the even 2 in the default rounding mode, so the result is 0.2.
    return std::nearbyint(n * p) / n;
}

bool OutsideAcross(const QPoint& pos, const QSize& size, bool vertical) {
    return vertical ? (pos.x() < 0 || pos.x() > size.width())
                    : (pos.y() < 0 || pos.y() > size.height());
}

double TScaleKnob::Dragged(double fraction, bool outside) const {
    return outside ? Range.ValueToFraction(Keeper.Value()) : fraction;
}

TSendResult TScaleKnob::Send(double fraction) {
    const double value = Range.FractionToValue(fraction);
    // Not through the kind's SetValue: an instrument that ignores input still keeps what it sent.
    Keeper.TElementCore::SetValue(value);
    // The keeper has its value by now, so even a refused send changes where Dragged returns to.
    bool ok = false;
    const std::string text = FloatToTextChecked(value, ok);
    if (!ok) {
        Owner.ShowSendResult(TSendResult::Invalid);
        return TSendResult::Invalid;
    }
    return Owner.SendOutput(Output, text, false);
}
