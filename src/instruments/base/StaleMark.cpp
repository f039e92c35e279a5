/*
 * Words the age of a value that is no longer live, and paints the cover laid over its instrument.
 * The cover holds only the frame width; each paint derives the hatched ring from it and the
 * current height.
 */
#include "instruments/base/StaleMark.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>

namespace {

constexpr int MinimumRing = 4;

} // namespace

QString StaleText(TStaleAge age) {
    // NoValueYet is a marker, not a duration, so it must be caught before the conversion to
    // seconds.
    if (age == NoValueYet)
        return QCoreApplication::translate("TStaleOverlay", "noch kein Wert empfangen");
    constexpr std::int64_t Hour = 3600;
    const std::int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(age).count();
    if (seconds < 60)
        return QCoreApplication::translate("TStaleOverlay", "letzter Wert vor %1 s").arg(seconds);
    if (seconds < Hour)
        return QCoreApplication::translate("TStaleOverlay", "letzter Wert vor %1 min")
            .arg(seconds / 60);
    // Division rounds down: 7199 s gives 1 h. Days start at 48 h, so the plural "Tagen" always
    // fits.
    if (seconds < 48 * Hour)
        return QCoreApplication::translate("TStaleOverlay", "letzter Wert vor %1 h")
            .arg(seconds / Hour);
    return QCoreApplication::translate("TStaleOverlay", "letzter Wert vor %1 Tagen")
        .arg(seconds / (24 * Hour));
}

TStaleOverlay::TStaleOverlay(QWidget* instrument) : QWidget(instrument) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void TStaleOverlay::SetFrameWidth(int width) {
    FrameWidth = width;
    update();
}

void TStaleOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A light grey wash: colours fade, dark digits stay readable.
    painter.fillRect(rect(), QColor(200, 200, 200, 140));
    // The inner max keeps the upper limit from falling below MinimumRing, which std::clamp
    // requires: height 6 gives 4, not 3.
    const int ring = std::clamp(FrameWidth, MinimumRing, std::max(MinimumRing, height() / 2));
    QPainterPath frame;
    frame.addRect(rect());
    frame.addRect(rect().adjusted(ring, ring, -ring, -ring));
    // The inner rectangle counts twice under this rule and stays unfilled, leaving only the ring.
    frame.setFillRule(Qt::OddEvenFill);
    painter.fillPath(frame, QColor(235, 235, 235));
    painter.fillPath(frame, QBrush(QColor(96, 96, 96), Qt::BDiagPattern));
}
