#pragma once

#include "core/Color.h"
#include "instruments/measuring/ScaleControl.h"

#include <QImage>

#include <cstdint>

// The bar of the bar graph: equal segments lit from the minimum end up to the level, with an
// optional glow around the lit and the unlit ones. It paints itself; the mouse drags the level.
class TBargraph : public TScaleControl {
    Q_OBJECT

public:
    // Bounds that keep painting finite whatever a project file or the panel asks for.
    static constexpr int MaxStepCount = 1000;
    static constexpr int MaxClearance = 1000;

    explicit TBargraph(QWidget* parent);

    // No segment is lit before the first value: a lit half would read as a measurement.
    double BarPos = 0;
    std::int32_t ClearanceX = 5;
    std::int32_t ClearanceY = 5;
    std::int32_t StepClearance = 2;
    std::int32_t StepSize = 0;
    std::int32_t StepCount = 10;
    TColor ScaleBckGndColor = clShadow;
    TColor LightColor = clOrange;
    TColor DarkColor = 0xE9E9E9;
    bool EffectA = true;
    bool EffectB = false;
    std::int32_t BarStart = 0;
    std::int32_t BarEnd = 0;
    TColor EdgeColor1 = 0;
    TColor EdgeColor2 = 0;

    // Stores the level (NaN as 0, clamped to 0..1) and repaints when it changed.
    void SetLevel(double fraction);

    // Snapped to the segments.
    [[nodiscard]] double SnappedFraction(const QPoint& pos) const override;

    // The picture as painted last, for tests and the benchmark.
    [[nodiscard]] const QImage& Picture() const { return Buffer; }
    void PaintBuffer();

protected:
    [[nodiscard]] double KnobFraction() const override { return BarPos; }
    void MoveKnob(double fraction) override { SetLevel(fraction); }
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateBarEnds();
    [[nodiscard]] int Steps() const;

    QImage Buffer;
};
