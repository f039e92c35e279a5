// Header-only conversions between stored colours and Qt; usable from every GUI layer.
#pragma once

#include "core/Color.h"

#include <QColor>

// The background of the send buttons' pictures, shown as the button's own face.
constexpr TColor GlyphGroundColor = RgbToColor(221, 221, 221);

inline QColor ToQColor(TColor colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

inline TColor FromQColor(const QColor& colour) {
    return RgbToColor(static_cast<std::uint8_t>(colour.red()),
                      static_cast<std::uint8_t>(colour.green()),
                      static_cast<std::uint8_t>(colour.blue()));
}
