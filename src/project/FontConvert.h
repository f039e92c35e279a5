#pragma once

#include "FontDesc.h"

#include <QFont>

// A font size beyond this many points or pixels is taken as this size, so a project file
// cannot make text rendering allocate without bound.
constexpr std::int32_t MaxFontSize = 1000;

// The colour is not part of a QFont; callers put it into the palette themselves.
QFont ToQFont(const TFontDesc& font);
TFontDesc FromQFont(const QFont& font, TColor color);
// What a freshly created font looks like: the application's default font in black.
TFontDesc DefaultFontDesc();
