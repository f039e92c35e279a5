/*
 * Draws the button into an off-screen image and copies that to the widget. The setters store a
 * value and ask for a repaint; a new picture or Alpha colour also rebuilds the keyed copy that is
 * painted. The mouse handlers keep Pressed and Hover and choose the three colours from them, and a
 * click is reported on release, if the mouse is still over the button.
 */
#include "RibbonButton.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

QImage MakeTransparent(const QImage& picture, TColor transparent) {
    QImage result = picture.convertToFormat(QImage::Format_ARGB32);
    // Alpha is masked off on both sides, so only red, green and blue are compared. The match is
    // exact: a pixel one shade off stays as it is.
    const QRgb key = ToQColor(transparent).rgb() & 0xFFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return result;
}

TRibbonButton::TRibbonButton(QWidget* parent) : QWidget(parent) {
    resize(100, 50);
    // Qt then skips clearing the background, which relies on paintEvent covering the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRibbonButton::SetPicture(const QImage& picture) {
    Pic = picture;
    PrepareBitmap();
    update();
}

void TRibbonButton::SetAlpha(TColor colour) {
    AlphaColor = colour;
    PrepareBitmap();
    update();
}

void TRibbonButton::SetCaption(const QString& caption) {
    Text = caption;
    update();
}

void TRibbonButton::SetTextLeft(int value) {
    TextLeft = value;
    update();
}

void TRibbonButton::SetTextTop(int value) {
    TextTop = value;
    update();
}

void TRibbonButton::SetPicLeft(int value) {
    PicLeft = value;
    update();
}

void TRibbonButton::SetPicTop(int value) {
    PicTop = value;
    update();
}

void TRibbonButton::SetAlignHorz(bool value) {
    AlignHorz = value;
    update();
}

void TRibbonButton::SetColours(TColor face, TColor end, TColor border) {
    Face = face;
    End = end;
    Border = border;
    // Repaints at once instead of queueing an update, so the new state is visible before a Clicked
    // handler starts its work.
    repaint();
}

void TRibbonButton::PrepareBitmap() {
    PicBitmap = Pic.isNull() ? QImage() : MakeTransparent(Pic, AlphaColor);
}

void TRibbonButton::PaintBitmap() {
    const int w = width();
    const int h = height();
    // The new image is undefined at first, but the rows and the border together cover every pixel.
    if (Offscreen.size() != size())
        Offscreen = QImage(size(), QImage::Format_RGB32);
    QPainter painter(&Offscreen);
    auto row = [&](int y, TColor colour) {
        painter.setPen(ToQColor(colour));
        painter.drawLine(0, y, w - 1, y);
    };
    row(1, Face);
    row(2, BlendColor(Face, End, 0.9));
    row(3, BlendColor(Face, End, 0.9));
    // The face fades in tenths towards the end colour at the bottom.
    int k = 2;
    TColor pen = BlendColor(Face, End, 0.8);
    for (int r = 4; r <= h - 2; ++r) {
        // At most one step is taken per row. At height 50 the limit is (r - 3) * 10 / 45: row 12
        // gives exactly 2 and keeps 0.8, row 13 gives 2.22 and moves to 0.7, and from row 44 on
        // the factor is 0.0.
        if (h > 5 && k < (static_cast<double>(r - 3) * 10.0) / (h - 5)) {
            ++k;
            pen = BlendColor(Face, End, 1.0 - k / 10.0);
        }
        row(r, pen);
    }
    painter.setPen(ToQColor(Border));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the given size, hence the minus one to keep
    // the right and bottom edges inside.
    painter.drawRect(0, 0, w - 1, h - 1);

    if (!PicBitmap.isNull()) {
        const int x = AlignHorz ? PicLeft : (w - PicBitmap.width()) / 2;
        painter.drawImage(x, PicTop, PicBitmap);
    }
    if (!Text.isEmpty()) {
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QFontMetrics metrics(font());
        const int x = AlignHorz ? TextLeft : (w - metrics.horizontalAdvance(Text)) / 2;
        // With AlignHorz the text starts at TextLeft and is centred vertically: height 50 and a
        // font height of 16 give 17. Without it the text is centred across and TextTop counts.
        // drawText wants the baseline, so the ascent is added.
        const int y = AlignHorz ? (h - metrics.height()) / 2 : TextTop;
        painter.drawText(x, y + metrics.ascent(), Text);
    }
}

void TRibbonButton::paintEvent(QPaintEvent*) {
    if (width() <= 0 || height() <= 0)
        return;
    PaintBitmap();
    QPainter painter(this);
    painter.drawImage(0, 0, Offscreen);
}

void TRibbonButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PrepareBitmap();
}

void TRibbonButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    Pressed = true;
    SetColours(PressedFace, PressedEnd, ActiveBorder);
}

void TRibbonButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only if the left press began on this button.
    if (event->button() != Qt::LeftButton || !Pressed)
        return;
    Pressed = false;
    // Qt holds back the leave event while the button is down, so ask where the mouse is.
    Hover = rect().contains(event->position().toPoint());
    if (Hover)
        SetColours(HoverFace, HoverEnd, ActiveBorder);
    else
        SetColours(NormalFace, NormalEnd, NormalBorder);
    // Sent last, when flags and colours are settled, so a handler meets the button in its final
    // state.
    if (Hover)
        emit Clicked();
}

void TRibbonButton::enterEvent(QEnterEvent*) {
    Hover = true;
    if (Pressed)
        SetColours(PressedFace, PressedEnd, ActiveBorder);
    else
        SetColours(HoverFace, HoverEnd, ActiveBorder);
}

void TRibbonButton::leaveEvent(QEvent*) {
    // Pressed is left alone here, so an enter while it is still set brings back the pressed
    // colours.
    Hover = false;
    SetColours(NormalFace, NormalEnd, NormalBorder);
}
