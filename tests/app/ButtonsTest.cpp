/*
 * Checks how the two custom buttons look and react, without a visible window. Colours are read
 * either from pixels of a grabbed image or from the button's own accessors, and clicks are counted
 * through a connected lambda. Enter and leave events are sent by hand and mouse events through
 * QTest, so each test fixes the exact order of hover, press, leave and release.
 */
#include "app/IconButton.h"
#include "app/RibbonButton.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// sendEvent delivers before it returns, so the caller can check the new state on its next line.
void Enter(QWidget& widget) {
    QEnterEvent event(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(&widget, &event);
}

void Leave(QWidget& widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
}

// Converts to TColor so that a pixel compares directly with the buttons' colour constants.
TColor PixelAt(const QImage& image, int x, int y) {
    return FromQColor(image.pixelColor(x, y));
}

TEST(RibbonButton, GradientFillsRowsOneToHeightMinusTwoInsideTheBorder) {
    TRibbonButton button;
    button.resize(121, 30);
    const QImage image = button.grab().toImage();
    const TColor face = TRibbonButton::NormalFace;
    const TColor end = TRibbonButton::NormalEnd;
    const int x = 60; // no caption, no picture: only gradient and border
    // At 121 by 30 the border lies in rows 0 and 29 and columns 0 and 120, which leaves rows 1 to
    // 28 for the gradient.
    EXPECT_EQ(PixelAt(image, x, 0), TRibbonButton::NormalBorder);
    EXPECT_EQ(PixelAt(image, x, 29), TRibbonButton::NormalBorder);
    EXPECT_EQ(PixelAt(image, 0, 15), TRibbonButton::NormalBorder);
    EXPECT_EQ(PixelAt(image, 120, 15), TRibbonButton::NormalBorder);
    EXPECT_EQ(PixelAt(image, x, 1), face);
    EXPECT_EQ(PixelAt(image, x, 2), BlendColor(face, end, 0.9));
    EXPECT_EQ(PixelAt(image, x, 3), BlendColor(face, end, 0.9));
    EXPECT_EQ(PixelAt(image, x, 28), end); // the last gradient row reaches the end colour
    // The rows fade monotonically from the face towards the end colour.
    for (int row = 2; row <= 28; ++row)
        EXPECT_LE(PixelAt(image, x, row) & 0xFF, PixelAt(image, x, row - 1) & 0xFF) << row;
}

TEST(RibbonButton, ReleaseOutsideShowsNormalAndInsideHoverColoursAndClicks) {
    TRibbonButton button;
    button.resize(100, 30);
    int clicks = 0;
    QObject::connect(&button, &TRibbonButton::Clicked, [&] { ++clicks; });

    Enter(button);
    EXPECT_EQ(button.FaceColor(), TRibbonButton::HoverFace);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.FaceColor(), TRibbonButton::PressedFace);
    EXPECT_EQ(button.BorderColor(), TRibbonButton::ActiveBorder);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button.FaceColor(), TRibbonButton::HoverFace);
    EXPECT_EQ(clicks, 1);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // x = 150 is beyond the button's width of 100. No leave event is sent, so the release position
    // alone must end the hover colours and suppress the click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 10)); // dragged off
    EXPECT_EQ(button.FaceColor(), TRibbonButton::NormalFace);
    EXPECT_EQ(button.BorderColor(), TRibbonButton::NormalBorder);
    EXPECT_EQ(clicks, 1);
}

TEST(RibbonButton, PictureKeepsItsPlaceAndItsAlphaColourStaysTransparent) {
    TRibbonButton button;
    button.resize(100, 30);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // A single pixel in the alpha colour, the rest blue, shows that only matching pixels are keyed
    // out.
    picture.setPixelColor(0, 0, ToQColor(clSilver));
    button.SetAlpha(clSilver);
    button.SetPicLeft(3);
    button.SetPicTop(3);
    button.SetPicture(picture);
    const QImage image = button.grab().toImage();
    // Placed at (3, 3), the 8 by 8 picture covers 3 to 10 in both directions. So (4, 4) is its
    // pixel (1, 1), (3, 3) is the silver corner, and (11, 4) is the first column to its right.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(Qt::blue));
    EXPECT_NE(image.pixelColor(3, 3), ToQColor(clSilver)); // keyed out: the gradient shows
    EXPECT_NE(image.pixelColor(11, 4), QColor(Qt::blue));
}

TEST(IconButton, ReturnsToHoverAfterAPressAndToItsColourWhenLeft) {
    TIconButton button;
    button.resize(29, 29);
    // The button's own colour, which has to come back once the pointer has left.
    button.SetColor(clWhite);
    int clicks = 0;
    QObject::connect(&button, &TIconButton::Clicked, [&] { ++clicks; });

    Enter(button);
    EXPECT_EQ(button.Color(), TIconButton::HoverColor);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.Color(), TIconButton::PressedColor);
    EXPECT_TRUE(button.Lowered());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button.Color(), TIconButton::HoverColor);
    EXPECT_FALSE(button.Lowered());
    EXPECT_EQ(clicks, 1);
    Leave(button);
    EXPECT_EQ(button.Color(), clWhite);

    // Pressed, dragged off (the leave arrives while pressed) and released outside.
    Enter(button);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    Leave(button);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(button.Color(), clWhite);
    // Still the one click from the first half: the release at x = 50 is outside the width of 29.
    EXPECT_EQ(clicks, 1);
}

} // namespace
