#pragma once

#include "core/Color.h"
#include "instruments/measuring/ScaleControl.h"

#include <QImage>

#include <cstdint>

// The straight scale of the analog gauge: main and sub ticks, a needle for the input value and a
// slider knob for the output, horizontal or vertical. It paints itself; the mouse drags the knob.
class TAnalogDisp : public TScaleControl {
    Q_OBJECT

public:
    // Bounds that keep painting finite whatever a project file or the panel asks for.
    static constexpr int MaxDivisions = 1000;
    static constexpr int MaxSubDivisions = 100;
    static constexpr int MaxSliderSteps = 100000;
    static constexpr double MaxThickness = 100;

    explicit TAnalogDisp(QWidget* parent);

    double NeedlePos = 0;
    double SliderPos = 0;
    std::int32_t Divisions = 4;
    std::int32_t SubDivisions = 5;
    double Thickness = 3.0;
    double SubThickness = 2.0;
    TColor ScaleBckGndColor = clWhite;
    TColor ScaleColor = clBlack;
    TColor NeedleColor = clRed;
    std::int32_t ScaleStart = 0;
    std::int32_t ScaleEnd = 0;
    std::int32_t SliderSteps = 20;

    // Both store a fraction of the scale (NaN as 0, clamped to 0..1) and repaint when it changed.
    void SetNeedle(double fraction);
    void SetSlider(double fraction);

    // Places the scale; the pixels of minimum and maximum follow from its length at once.
    void SetBounds(const QRect& bounds);

    // Snapped to the slider steps.
    [[nodiscard]] double SnappedFraction(const QPoint& pos) const override;

    // The picture as painted last, for tests and the benchmark.
    [[nodiscard]] const QImage& Picture() const { return Buffer; }
    void PaintBuffer();

protected:
    [[nodiscard]] double KnobFraction() const override { return SliderPos; }
    void MoveKnob(double fraction) override { SetSlider(fraction); }
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateScaleEnds();

    QImage Buffer;
};
