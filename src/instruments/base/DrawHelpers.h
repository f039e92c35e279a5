#pragma once

class QLineEdit;

#include "core/Color.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

// Drawing helpers shared by the instruments.

int MeasureTextWidth(const QString& text, const QFont& font);
// The contents rectangle of a line edit as its style lays it out (inside frame, without text
// margins).
QRect LineEditContents(const QLineEdit& edit);
// Height of the text "Qg" in the font.
int MeasureTextHeight(const QFont& font);
// x (clamped to 0..1) of c1 plus (1 - x) of c2, per colour byte, truncated.
TColor BlendColor(TColor c1, TColor c2, double x);
// Scales source to target's current size by area averaging: every target pixel is the mean of
// the source pixels it covers, weighted by the covered fraction.
void ResampleBitmap(const QImage& source, QImage& target);
