#pragma once

#include "instruments/measuring/ScaleOutput.h"

#include <QWidget>

#include <cstdint>
#include <optional>

// What the gauge's scale and the bar share: a mode and an orientation, and in an output mode a
// knob the left button drags along it. The knob follows the snapped mouse, goes back to the
// value its keeper holds while the mouse is outside across the scale, and sends its value when
// let go on the scale.
class TScaleControl : public QWidget {
    Q_OBJECT

public:
    std::int32_t Mode;
    bool Vertical;
    bool Dragging = false;

    // Without a knob the mouse does nothing.
    void SetKnob(const TScaleKnob& knob) { Knob.emplace(knob); }
    // Sends the value the knob stands at.
    TSendResult SendKnob();

    // Where the mouse at `pos` puts the knob: a fraction of the scale, snapped to its steps.
    [[nodiscard]] virtual double SnappedFraction(const QPoint& pos) const = 0;
    // The mouse left the control across the scale direction.
    [[nodiscard]] bool OutsideAcross(const QPoint& pos) const;

signals:
    // The mouse moved the knob (and, when let go on the scale, its value was sent).
    void KnobMoved();

protected:
    TScaleControl(QWidget* parent, std::int32_t mode, bool vertical);

    [[nodiscard]] bool OutputMode() const { return Mode == ModeOut || Mode == ModeInOut; }
    // The knob's position as a fraction of the scale.
    [[nodiscard]] virtual double KnobFraction() const = 0;
    virtual void MoveKnob(double fraction) = 0;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Drag(const QPoint& pos);

    std::optional<TScaleKnob> Knob;
};
