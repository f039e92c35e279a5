#include "instruments/DrawHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawHelpers, BlendColorMixesEachByteAndClamps) {
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 1.0), 0x0000FFu);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 0.0), 0xFF0000u);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 0.5), 0x7F007Fu); // truncated
    EXPECT_EQ(BlendColor(0x102030, 0x000000, 7.0), 0x102030u);
    EXPECT_EQ(BlendColor(0x102030, 0x000000, -1.0), 0x000000u);
}

TEST(DrawHelpers, ResampleAveragesTheCoveredArea) {
    QImage source(3, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(90, 90, 90));
    source.setPixel(2, 0, qRgb(255, 255, 255));
    QImage target(2, 1, QImage::Format_ARGB32);
    ResampleBitmap(source, target);
    // Each target pixel covers one and a half source pixels.
    EXPECT_EQ(qRed(target.pixel(0, 0)), 30);  // (0 + 0.5 * 90) / 1.5
    EXPECT_EQ(qRed(target.pixel(1, 0)), 200); // (0.5 * 90 + 255) / 1.5

    QImage big(4, 4, QImage::Format_ARGB32);
    big.fill(qRgb(10, 20, 30));
    big.setPixel(0, 0, qRgb(50, 20, 30));
    QImage small(2, 2, QImage::Format_ARGB32);
    ResampleBitmap(big, small);
    EXPECT_EQ(qRed(small.pixel(0, 0)), 20);
    EXPECT_EQ(qRed(small.pixel(1, 1)), 10);

    QImage empty(0, 0, QImage::Format_ARGB32);
    ResampleBitmap(empty, small); // nothing to do, nothing breaks
    EXPECT_EQ(qRed(small.pixel(1, 1)), 10);
}

TEST(DrawHelpers, TextMeasuresGrowWithTheText) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(16);
    EXPECT_EQ(MeasureTextWidth(QString(), font), 0);
    EXPECT_GT(MeasureTextWidth(QStringLiteral("WWW"), font),
              MeasureTextWidth(QStringLiteral("W"), font));
    EXPECT_GT(MeasureTextHeight(font), 10);
}

} // namespace
