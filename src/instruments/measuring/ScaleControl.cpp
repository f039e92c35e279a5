/*
 * Turns left-button presses, moves and releases into knob positions and sends the value on
 * release. A press sets Dragging, which the move and release handlers require. Subclasses supply
 * the pixel-to-fraction mapping and hold the position itself.
 */
#include "instruments/measuring/ScaleControl.h"

#include <QMouseEvent>

TScaleControl::TScaleControl(QWidget* parent, std::int32_t mode, bool vertical)
    : QWidget(parent), Mode(mode), Vertical(vertical) {}

TSendResult TScaleControl::SendKnob() {
    return Knob ? Knob->Send(KnobFraction()) : TSendResult::Invalid;
}

bool TScaleControl::OutsideAcross(const QPoint& pos) const {
    return ::OutsideAcross(pos, size(), Vertical);
}

void TScaleControl::mousePressEvent(QMouseEvent* event) {
    if (!OutputMode() || !Knob)
        return;
    if (event->button() != Qt::LeftButton) {
        // Another button pressed during a drag cancels it: the knob stays where it is, and the
        // later release sends nothing.
        Dragging = false;
        return;
    }
    Dragging = true;
    MoveKnob(SnappedFraction(event->position().toPoint()));
    emit KnobMoved();
}

void TScaleControl::Drag(const QPoint& pos) {
    MoveKnob(Knob->Dragged(SnappedFraction(pos), OutsideAcross(pos)));
}

void TScaleControl::mouseMoveEvent(QMouseEvent* event) {
    if (!OutputMode() || !Dragging || !Knob)
        return;
    Drag(event->position().toPoint());
    emit KnobMoved();
}

void TScaleControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!OutputMode() || !Dragging || !Knob)
        return;
    Dragging = false;
    const QPoint pos = event->position().toPoint();
    Drag(pos);
    // SendKnob reads KnobFraction, so the Drag above must have placed the knob first.
    if (!OutsideAcross(pos))
        SendKnob();
    emit KnobMoved();
}
