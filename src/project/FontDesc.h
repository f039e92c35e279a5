#pragma once

#include "core/Color.h"

#include <cstdint>
#include <string>

// The attributes of a font that a project file carries. Kept free of Qt so that the file forms
// can be read and written without a GUI; FontConvert.h turns it into a QFont and back.
struct TFontDesc {
    std::string Name;
    // Points when positive, pixels when negative, the platform's choice when 0.
    std::int32_t Size = 0;
    TColor Color = clBlack;
    bool Bold = false;
    bool Italic = false;
    bool StrikeOut = false;
    bool Underline = false;

    [[nodiscard]] bool HasStyles() const { return Bold || Italic || StrikeOut || Underline; }
    bool operator==(const TFontDesc&) const = default;
};
