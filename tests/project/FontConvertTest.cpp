/*
 * Converts font descriptions to QFont and back, and checks that nothing is lost, that sizes are
 * limited and that unset fields fall back to the default font.
 */
#include "project/FontConvert.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FontConvertTest, DescriptionSurvivesTheTripThroughQFont) {
    const TFontDesc fonts[] = {
        {"DejaVu Sans", 16, 0x00C0FFEE},
        {"DejaVu Sans Mono", 9, 0, true, true, true, true},
        {"DejaVu Serif", -15, 0x0000FF, false, true},
    };
    // A QFont holds no color, so the color is handed to FromQFont separately.
    for (const auto& font : fonts)
        EXPECT_EQ(FromQFont(ToQFont(font), font.Color), font) << font.Name;
}

TEST(FontConvertTest, SizesFromAFileStayBounded) {
    EXPECT_EQ(ToQFont({"X", 100000}).pointSize(), MaxFontSize);
    EXPECT_EQ(ToQFont({"X", -100000}).pixelSize(), MaxFontSize);
    // The smallest 32-bit integer has no positive counterpart, so plainly negating it to get a
    // pixel size would overflow.
    EXPECT_EQ(ToQFont({"X", std::numeric_limits<std::int32_t>::min()}).pixelSize(), MaxFontSize);
}

// An empty name and a size of 0 count as unset.
TEST(FontConvertTest, UnsetNameAndSizeKeepTheDefaultFont) {
    QFont font = ToQFont({"", 0});
    EXPECT_EQ(font.family(), QFont().family());
    EXPECT_EQ(font.pointSize(), QFont().pointSize());
    EXPECT_FALSE(DefaultFontDesc().HasStyles());
    EXPECT_EQ(DefaultFontDesc().Color, clBlack);
}

} // namespace
