#pragma once

#include "core/Color.h"
#include "instruments/measuring/ScaleOutput.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

// The bar of the bar graph: equal segments lit from the minimum end up to the level, with an
// optional glow around the lit and the unlit ones. It paints itself and reports what the mouse
// does; the instrument decides what that means.
class TBargraph : public QWidget {
    Q_OBJECT

public:
    // Bounds that keep painting finite whatever a project file or the panel asks for.
    static constexpr int MaxStepCount = 1000;
    static constexpr int MaxClearance = 1000;

    explicit TBargraph(QWidget* parent);

    double BarPos = 0.5;
    std::int32_t Mode = ModeInOut;
    bool Vertical = true;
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
    bool Dragging = false;

    // Stores the level (NaN as 0, clamped to 0..1) and repaints when it changed.
    void SetLevel(double fraction);

    // The level the mouse at `pos` asks for, snapped to the segments.
    [[nodiscard]] double SnappedFraction(const QPoint& pos) const;
    // The mouse left the control across the bar.
    [[nodiscard]] bool OutsideAcross(const QPoint& pos) const;

    // The picture as painted last, for tests and the benchmark.
    [[nodiscard]] const QImage& Picture() const { return Buffer; }
    void PaintBuffer();

signals:
    void LevelPressed(double fraction);
    void LevelDragged(double fraction, bool outside);
    void LevelReleased(double fraction, bool outside);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void UpdateBarEnds();
    [[nodiscard]] bool OutputMode() const { return Mode == ModeOut || Mode == ModeInOut; }
    [[nodiscard]] int Steps() const;

    QImage Buffer;
};
