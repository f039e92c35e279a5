#pragma once

#include "core/Color.h"
#include "monitor/SendAnim.h"

#include <QPoint>
#include <QSize>

#include <cstdint>

class TElementCore;
class TQDElement;

// What the gauge and the bar graph show and do; the numbers are those of the project files.
enum TScaleMode : std::int32_t { ModeIn = 0, ModeOut = 1, ModeInOut = 2 };

// The compile-state colour of a gauge or bar graph: that of the formulas its mode uses.
[[nodiscard]] TColor ScaleCompileColor(std::int32_t mode, const TQDElement& input,
                                       const TQDElement& output);

// The range of a scale: maps values to fractions of its length and back.
struct TScaleRange {
    double Min = 0;
    double Max = 100;

    // The fraction of a value, unclamped; 0 when the range is empty or the value undefined.
    [[nodiscard]] double ValueToFraction(double value) const;
    // The value at a fraction; finite for every finite range and fraction in 0..1.
    [[nodiscard]] double FractionToValue(double fraction) const;
};

// Where the mouse at `pos` puts a knob on a scale from pixel `start` to pixel `end` along it
// (from the bottom on a vertical scale, whose minimum lies at `end`): a fraction in 0..1
// snapped to `steps` equal steps.
[[nodiscard]] double SnappedFraction(const QPoint& pos, int start, int end, bool vertical,
                                     int steps);
// The mouse left a control of `size` across its scale direction.
[[nodiscard]] bool OutsideAcross(const QPoint& pos, const QSize& size, bool vertical);

// The knob a user drags along a scale and the send when it is let go. The one thing the kinds
// differ in is `keeper`: the element that keeps the last sent value, and so the value the knob
// goes back to when the mouse leaves the control across the scale.
class TScaleKnob {
public:
    TScaleKnob(TQDElement& owner, const TQDElement& output, TElementCore& keeper,
               const TScaleRange& range)
        : Owner(owner), Output(output), Keeper(keeper), Range(range) {}

    // The fraction the knob shows while dragged (and when let go).
    [[nodiscard]] double Dragged(double fraction, bool outside) const;
    // Sends the value at `fraction` to the output channel and leaves it with the keeper; a value
    // that has no number text is refused.
    TSendResult Send(double fraction);

private:
    TQDElement& Owner;
    const TQDElement& Output;
    TElementCore& Keeper;
    const TScaleRange& Range;
};
