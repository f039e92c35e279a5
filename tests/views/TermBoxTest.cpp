/*
 * Draws a cell for each ASCII control character in a single row, grabs the row as an image and
 * compares the cells' pictures pixel by pixel. The abbreviations behind the pictures are checked
 * for uniqueness as well.
 */
#include "views/TermBox.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The picture part of a cell, below the band with the hexadecimal code.
QImage PictureOf(const QImage& shot, int cell) {
    // Takes rows 10 to 27 and leaves out a pixel column on either side. The offsets are image
    // pixels, so they fit only a row grabbed at scale 1.
    return shot.copy(cell * TTermBox::CellWidth + 1, 10, TTermBox::CellWidth - 2, 18);
}

// Only pixels darker than gray 100 of 255 count, so a light background is not taken for a drawing.
bool HasInk(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                return true;
    return false;
}

// Every control character gets a picture of its own letters, drawn without relying on a font
// that has the control-pictures block.
TEST(TermBoxTest, EachControlCharacterShowsItsOwnPicture) {
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < 32; ++code)
        codes.push_back(static_cast<std::uint8_t>(code));
    codes.push_back(127);

    TTermBox box;
    // Wide enough for all 33 cells, since PictureOf finds a cell by its column alone and a wrapped
    // line would break that.
    box.resize(static_cast<int>(codes.size()) * TTermBox::CellWidth + TTermBox::ScrollBarWidth,
               TTermBox::LineHeight);
    box.show();
    // Code 13 gets U+240D by the sum; DEL lies outside that run and needs its own glyph.
    for (std::uint8_t code : codes)
        box.AddControlCell(code, code == 127 ? u'\u2421' : static_cast<char16_t>(0x2400 + code));
    ASSERT_EQ(box.LineCount(), 1);
    const QImage shot = box.Area()->grab().toImage();

    QSet<QString> letters;
    std::vector<QImage> pictures;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        letters.insert(ControlAbbreviation(codes[i]));
        const QImage picture = PictureOf(shot, static_cast<int>(i));
        EXPECT_TRUE(HasInk(picture)) << ControlAbbreviation(codes[i]).toStdString();
        for (const QImage& earlier : pictures)
            EXPECT_NE(picture, earlier) << ControlAbbreviation(codes[i]).toStdString();
        pictures.push_back(picture);
    }
    EXPECT_EQ(letters.size(), static_cast<qsizetype>(codes.size()));
    EXPECT_EQ(ControlAbbreviation(13), "CR");
    EXPECT_EQ(ControlAbbreviation(10), "LF");
    EXPECT_TRUE(ControlAbbreviation('A').isEmpty());
}

} // namespace
