/*
 * Checks the helpers for blending colours, scaling pictures and measuring text on values that can
 * be worked out by hand. ResampleBitmap fills a target whose size the caller has chosen, so each
 * test creates both pictures and then reads pixels of the target. Small pictures check the
 * averages, and a plain colour over many pairs of sizes shows that nothing from outside the source
 * is mixed in.
 */
#include "instruments/base/DrawHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(DrawHelpers, BlendColorMixesEachByteAndClamps) {
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 1.0), 0x0000FFu);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 0.0), 0xFF0000u);
    // Half of 0xFF is 127.5, which becomes 0x7F in the low and in the high byte.
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 0.5), 0x7F007Fu); // truncated
    // A weight outside 0 to 1 acts as the nearer end: 7.0 gives the first colour whole, -1.0 the
    // second.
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
    // Each target pixel averages four source pixels: (50 + 3 * 10) / 4 = 20 in this corner.
    EXPECT_EQ(qRed(small.pixel(0, 0)), 20);
    EXPECT_EQ(qRed(small.pixel(1, 1)), 10);

    QImage empty(0, 0, QImage::Format_ARGB32);
    ResampleBitmap(empty, small); // nothing to do, nothing breaks
    EXPECT_EQ(qRed(small.pixel(1, 1)), 10);
}

TEST(DrawHelpers, ResamplingStaysInsideThePictureForAnySizes) {
    // A pixel read from outside the picture would darken or lighten the edges of a plain one.
    const QRgb colour = qRgba(40, 120, 200, 255);
    const QSize sizes[][2] = {
        {{7, 3}, {3, 7}},        {{3, 7}, {7, 3}},   {{1, 1}, {1000, 1}}, {{1000, 1}, {1, 1}},
        {{999, 3}, {1000, 3}},   {{10, 10}, {3, 3}}, {{3, 3}, {10, 10}},  {{49, 51}, {50, 49}},
        {{641, 479}, {173, 97}}, {{2, 2}, {3, 1}},
    };
    for (const auto& [from, to] : sizes) {
        QImage source(from, QImage::Format_ARGB32);
        source.fill(colour);
        QImage target(to, QImage::Format_ARGB32);
        // Starts transparent, so a target pixel that is not written cannot pass for the plain
        // colour.
        target.fill(Qt::transparent);
        ResampleBitmap(source, target);
        ASSERT_EQ(target.size(), to);
        for (int y = 0; y < to.height(); ++y)
            for (int x = 0; x < to.width(); ++x)
                ASSERT_EQ(target.pixel(x, y), colour)
                    << from.width() << "x" << from.height() << " to " << to.width() << "x"
                    << to.height() << " at " << x << "," << y;
    }
}

// Compares and bounds the measures, since exact numbers depend on the fonts installed; the empty
// text has a fixed width of 0.
TEST(DrawHelpers, TextMeasuresGrowWithTheText) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(16);
    EXPECT_EQ(MeasureTextWidth(QString(), font), 0);
    EXPECT_GT(MeasureTextWidth(QStringLiteral("WWW"), font),
              MeasureTextWidth(QStringLiteral("W"), font));
    EXPECT_GT(MeasureTextHeight(font), 10);
}

} // namespace
