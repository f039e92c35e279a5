/*
 * Draws a flat picture button and turns a left press and release into Clicked. The mouse handlers
 * change Colour and Bevel and keep the colours to go back to in BeforeHover and BeforePress;
 * paintEvent shows what Colour and Bevel hold. The picture is keyed and scaled ahead of painting,
 * when the picture, the key colour or the size changes.
 */
#include "IconButton.h"

#include "RibbonButton.h"
#include "instruments/base/GuiColor.h"

#include <QMouseEvent>
#include <QPainter>

TIconButton::TIconButton(QWidget* parent) : QWidget(parent) {
    // Qt then does not clear the background, so paintEvent must fill the whole face.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TIconButton::SetPicture(const QImage& picture) {
    Pic = picture;
    ScalePicture();
    update();
}

void TIconButton::SetAlpha(TColor colour) {
    AlphaColor = colour;
    ScalePicture();
    update();
}

void TIconButton::SetCaption(const QString& caption) {
    Text = caption;
    setAccessibleName(caption);
    setToolTip(caption);
}

void TIconButton::SetColor(TColor colour) {
    Colour = colour;
    // Both remembered colours follow, or a leave or release would bring the old face back.
    BeforeHover = colour;
    BeforePress = colour;
    update();
}

void TIconButton::ScalePicture() {
    if (Pic.isNull() || width() <= 2 || height() <= 2) {
        Scaled = QImage();
        return;
    }
    // Keyed before scaling, since smoothing would blend the key colour into the edges, where it
    // would no longer match. A 20 by 20 control holds an 18 by 18 picture.
    const QImage keyed = MakeTransparent(Pic, AlphaColor);
    Scaled =
        keyed.scaled(width() - 2, height() - 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TIconButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(Colour));
    if (!Scaled.isNull())
        painter.drawImage(1, 1, Scaled);
    if (Bevel) {
        // The lowered outer bevel: shadow on the top and left, light on the bottom and right.
        painter.setPen(QColor(160, 160, 160));
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(Qt::white);
        painter.drawLine(1, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 1, width() - 1, height() - 1);
    }
}

void TIconButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ScalePicture();
}

void TIconButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    Bevel = true;
    BeforePress = Colour;
    Colour = PressedColor;
    repaint();
}

void TIconButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !Bevel)
        return;
    Bevel = false;
    Colour = BeforePress;
    repaint();
    // The face is restored before the signal goes out, and a release outside the button gives no
    // click.
    if (rect().contains(event->position().toPoint()))
        emit Clicked();
}

void TIconButton::enterEvent(QEnterEvent*) {
    BeforeHover = Colour;
    Colour = HoverColor;
    update();
}

void TIconButton::leaveEvent(QEvent*) {
    Colour = BeforeHover;
    // A release that comes after leaving must restore the plain face, not the hover colour.
    BeforePress = BeforeHover;
    update();
}
