/*
 * Translates between the file's font description and QFont, using the sign of Size to tell points
 * from pixels. A description of size 0 or without a name leaves Qt's default for that attribute.
 */
#include "FontConvert.h"

#include <algorithm>

QFont ToQFont(const TFontDesc& font) {
    QFont result;
    if (!font.Name.empty())
        result.setFamily(QString::fromStdString(font.Name));
    // Negating in 64 bits matters for the lowest 32-bit size, whose positive counterpart does not
    // fit an int; it ends up as 1000 pixels.
    if (font.Size > 0)
        result.setPointSize(std::min(font.Size, MaxFontSize));
    else if (font.Size < 0)
        result.setPixelSize(
            static_cast<int>(std::min<std::int64_t>(-std::int64_t{font.Size}, MaxFontSize)));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    result.setStrikeOut(font.StrikeOut);
    result.setUnderline(font.Underline);
    return result;
}

TFontDesc FromQFont(const QFont& font, TColor color) {
    TFontDesc result;
    result.Name = font.family().toStdString();
    // QFont returns -1 for the unit that was not used to set the size. A font set to 12 pixels
    // therefore becomes -12 here, and ToQFont makes it 12 pixels again.
    if (font.pointSize() > 0)
        result.Size = font.pointSize();
    else if (font.pixelSize() > 0)
        result.Size = -font.pixelSize();
    result.Color = color;
    result.Bold = font.bold();
    result.Italic = font.italic();
    result.StrikeOut = font.strikeOut();
    result.Underline = font.underline();
    return result;
}

TFontDesc DefaultFontDesc() {
    return FromQFont(QFont(), clBlack);
}
