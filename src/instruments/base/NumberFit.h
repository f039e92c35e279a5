#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <optional>

class QLabel;

// A number is shown whole or not at all: in its set font, else in a smaller size down to a
// readable floor, else as the overflow mark with the whole number as tooltip.
inline const QString OverflowMark = QStringLiteral("###");

// The smallest pixel size a number is shrunk to: 60 % of the set size, never below 7 px (nor
// above the set size itself).
int ReadableFloor(const QFont& font);

// The font in which `text` fits `room`: `font` itself when it fits, else the largest smaller
// pixel size down to the readable floor; nothing when not even the floor fits.
std::optional<QFont> FitNumberFont(const QString& text, const QSize& room, const QFont& font);

// Shows `text` in `label` by that rule, the label's geometry being the room. `font` is the set
// font; the label's own font becomes the one drawn.
void ShowNumber(QLabel& label, const QString& text, const QFont& font);

// The width a caption gets in a row `room` wide beside a number that needs `numberWidth`: its
// own width while both fit, else what the number leaves, but at least its first character with
// the elision mark, so that the number shrinks only once the caption is elided.
int CaptionShare(const QString& caption, const QFont& font, int room, int numberWidth);

// Shows `caption` in `label`, elided to `width`; an elided caption has its whole text as tooltip.
void ShowCaption(QLabel& label, const QString& caption, int width);
