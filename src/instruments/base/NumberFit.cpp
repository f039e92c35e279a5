/*
 * Measures text in pixels to decide how numbers and captions share a label's limited room. Numbers
 * go through a search over font sizes and fall back to a mark, while captions are elided; both
 * routes put the full text in the tooltip when the label shows less.
 */
#include "instruments/base/NumberFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

constexpr int FloorPixels = 7;
constexpr double FloorShare = 0.6;

bool Fits(const QString& text, const QSize& room, const QFont& font) {
    if (text.isEmpty())
        return true;
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

// A label is transparent for the mouse so that clicks reach the instrument; a tooltip needs the
// mouse, and a plain label passes clicks on to its parent anyway.
void SetTip(QLabel& label, const QString& tip) {
    label.setToolTip(tip);
    label.setAttribute(Qt::WA_TransparentForMouseEvents, tip.isEmpty());
}

} // namespace

// For example, 16 px gives ceil(9.6) = 10, 10 px is raised from 6 to 7, and 5 px stays 5.
int ReadableFloor(const QFont& font) {
    const int size = QFontInfo(font).pixelSize();
    const int share = static_cast<int>(std::ceil(FloorShare * size));
    return std::min(std::max(share, FloorPixels), size);
}

std::optional<QFont> FitNumberFont(const QString& text, const QSize& room, const QFont& font) {
    if (Fits(text, room, font))
        return font;
    QFont smaller = font;
    // Steps down one pixel at a time, so the first hit is the largest size that fits.
    for (int size = QFontInfo(font).pixelSize() - 1; size >= ReadableFloor(font); --size) {
        smaller.setPixelSize(size);
        if (Fits(text, room, smaller))
            return smaller;
    }
    return std::nullopt;
}

// `font` must be the set font, since label.font() may still be shrunk from an earlier number.
void ShowNumber(QLabel& label, const QString& text, const QFont& font) {
    const std::optional<QFont> fitted = FitNumberFont(text, label.size(), font);
    if (fitted) {
        label.setFont(*fitted);
        label.setText(text);
        SetTip(label, {});
        return;
    }
    // In a very small room even the mark is shortened rather than cut.
    for (QString mark = OverflowMark; !mark.isEmpty(); mark.chop(1)) {
        if (const std::optional<QFont> markFont = FitNumberFont(mark, label.size(), font)) {
            label.setFont(*markFont);
            label.setText(mark);
            SetTip(label, text);
            return;
        }
    }
    label.setFont(font);
    label.clear();
    SetTip(label, text);
}

int CaptionShare(const QString& caption, const QFont& font, int room, int numberWidth) {
    if (caption.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    const int own = metrics.horizontalAdvance(caption);
    // The min keeps least <= own, which std::clamp requires: a one-letter caption is narrower than
    // itself plus the ellipsis.
    const int least = std::min(own, metrics.horizontalAdvance(caption.left(1) + QChar(0x2026)));
    // With room 100, own 50 and least 15, number widths 40, 70 and 95 give 50, 30 and 15.
    return std::min(std::clamp(room - numberWidth, least, own), std::max(room, 0));
}

void ShowCaption(QLabel& label, const QString& caption, int width) {
    const QFontMetrics metrics(label.font());
    if (metrics.horizontalAdvance(caption) <= width) {
        label.setText(caption);
        SetTip(label, {});
        return;
    }
    label.setText(metrics.elidedText(caption, Qt::ElideRight, std::max(width, 0)));
    SetTip(label, caption);
}
