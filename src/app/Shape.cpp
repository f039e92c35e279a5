/*
 * Paints a plain rectangle in two colours and schedules a repaint whenever one of its properties
 * changes.
 */
#include "Shape.h"

#include "instruments/base/GuiColor.h"

#include <QPainter>

TShape::TShape(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the widget beneath, so the shape does not block it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::SetPenColor(TColor colour) {
    Pen = colour;
    update();
}

void TShape::SetBrushColor(TColor colour) {
    Brush = colour;
    update();
}

void TShape::SetFilled(bool filled) {
    Filled = filled;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Filled)
        painter.fillRect(rect(), ToQColor(Brush));
    painter.setPen(ToQColor(Pen));
    // The outline adds a pixel to the given size, so one is taken off.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
