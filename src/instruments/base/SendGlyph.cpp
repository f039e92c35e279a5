/*
 * Shows a picture on a button in one of two ways, chosen by size. SetSide gets the picture from
 * the draw callback and either hands it to the button as its icon or keeps it for paintEvent,
 * which stretches it over this widget. IconAt stands apart from that state and turns a given icon
 * into such a picture.
 */
#include "instruments/base/SendGlyph.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QIcon>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

TSendGlyph::TSendGlyph(QPushButton* button, std::function<QImage(int)> draw)
    : QWidget(button), Button(button), Draw(std::move(draw)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void TSendGlyph::SetSide(int side) {
    // ShownSide starts at -1, so even a first call with 0 gets past the comparison below.
    side = std::max(side, 0);
    // The same side needs no new drawing, but the button may have changed size, so a visible glyph
    // is centred again.
    if (side == ShownSide) {
        if (!isHidden())
            setGeometry((Button->width() - side) / 2, (Button->height() - side) / 2, side, side);
        return;
    }
    ShownSide = side;
    Picture = side > 0 ? Draw(std::min(side, LargestDrawn)) : QImage();
    if (side <= LargestDrawn) {
        hide();
        Button->setIconSize(QSize(side, side));
        Button->setIcon(Picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(Picture)));
        return;
    }
    // An icon is drawn at its full size at every paint; this widget scales only what is seen.
    Button->setIcon(QIcon());
    Button->setIconSize(QSize(side, side));
    setGeometry((Button->width() - side) / 2, (Button->height() - side) / 2, side, side);
    show();
    update();
}

void TSendGlyph::paintEvent(QPaintEvent* event) {
    if (Picture.isNull())
        return;
    QPainter painter(this);
    painter.setClipRect(event->rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), Picture);
}

QImage TSendGlyph::IconAt(const QImage& icon, int side) {
    QImage target(side, side, QImage::Format_ARGB32);
    ResampleBitmap(icon, target);
    const QRgb ground = ToQColor(GlyphGroundColor).rgb() & 0xFFFFFF;
    for (int y = 0; y < target.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        // Masking off the alpha lets RGB alone decide the match.
        for (int x = 0; x < target.width(); ++x)
            if ((line[x] & 0xFFFFFF) == ground)
                line[x] = 0;
    }
    return target;
}
