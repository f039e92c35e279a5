/*
 * Holds a sheet's two colours and its picture, works out the size at which the picture appears and
 * paints both. The picture setters store a value and run ResizePicture, which turns mode and
 * wanted size into ShownW and ShownH and drops the scaled copy; Paint later draws from these,
 * through ScaledBitmap or straight from Pic. A new file has to be loaded before ResizePicture
 * runs, since the ratio comes from the loaded picture.
 */
#include "SheetBckgnd.h"

#include "Sheet.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PictureFile.h"
#include "project/ProjectModified.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QSize ScreenSize() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->size();
    return {1920, 1080};
}

// Rounds halves to even, as the picture sizes are computed. A very thin picture could give a
// side beyond the range of int.
int RoundEven(double value) {
    constexpr double Max = std::numeric_limits<int>::max();
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    return static_cast<int>(std::nearbyint(std::clamp(value, -Max, Max)));
}

// The largest bitmap the sizes that a project file may set (at most 9000 x 9000) can ask for;
// a computed side beyond it would otherwise allocate without bound.
constexpr qint64 MaxScaledPixels =
    static_cast<qint64>(TSheetBckgnd::MaxPicSize) * TSheetBckgnd::MaxPicSize;

} // namespace

TSheetBckgnd::TSheetBckgnd(TSheet* sheet) : Sheet(sheet) {
    const QSize screen = ScreenSize();
    PicWidth = screen.width();
    PicHeight = screen.height();
}

void TSheetBckgnd::Repaint() {
    if (Sheet)
        Sheet->RepaintBackground();
}

void TSheetBckgnd::SetBckColor(TColor colour) {
    MarkProjectModified();
    BckColor = colour;
    Repaint();
    if (Sheet)
        Sheet->BackgroundColoursChanged();
}

void TSheetBckgnd::SetEditColor(TColor colour) {
    MarkProjectModified();
    EditColor = colour;
    Repaint();
    if (Sheet)
        Sheet->BackgroundColoursChanged();
}

void TSheetBckgnd::SetPicFile(const QString& file) {
    MarkProjectModified();
    PicFile = file;
    LoadPicture();
    ResizePicture();
    Repaint();
}

void TSheetBckgnd::SetPicMode(int mode) {
    if (mode == PicMode)
        return;
    MarkProjectModified();
    PicMode = mode;
    ResizePicture();
    Repaint();
}

// A size above 9000 is dropped without marking the project. Zero or less is stored, and where the
// mode uses it Shown keeps the picture from being drawn.
void TSheetBckgnd::SetPicWidth(int value) {
    if (value > MaxPicSize)
        return;
    MarkProjectModified();
    PicWidth = value;
    ResizePicture();
    Repaint();
}

void TSheetBckgnd::SetPicHeight(int value) {
    if (value > MaxPicSize)
        return;
    MarkProjectModified();
    PicHeight = value;
    ResizePicture();
    Repaint();
}

int TSheetBckgnd::SizeRowWidth() const {
    return PicMode == pmFixHeight || PicMode == pmOrig ? ShownW : PicWidth;
}

int TSheetBckgnd::SizeRowHeight() const {
    return PicMode == pmFixWidth || PicMode == pmOrig ? ShownH : PicHeight;
}

bool TSheetBckgnd::SizeRowWidthEnabled() const {
    return PicMode == pmStretch || PicMode == pmFixWidth;
}

bool TSheetBckgnd::SizeRowHeightEnabled() const {
    return PicMode == pmStretch || PicMode == pmFixHeight;
}

void TSheetBckgnd::LoadPicture() {
    // The same checks as an instrument's pictures: a project may come from anyone.
    LoadPictureFile(PicFile, Pic);
}

void TSheetBckgnd::ResizePicture() {
    // Made when asked for: a project load sets mode and sizes one by one.
    Scaled = QImage();
    // Set even without a picture: ScaledBitmap then clears the flag and returns a null image.
    // ShownW and ShownH keep their old values, which Shown ignores while Pic is null.
    ScaledDue = true;
    if (Pic.isNull() || Pic.height() == 0)
        return;
    const double ratio = static_cast<double>(Pic.width()) / Pic.height();
    switch (PicMode) {
    case pmStretch:
        ShownW = PicWidth;
        ShownH = PicHeight;
        break;
    case pmFixWidth:
        ShownW = PicWidth;
        // A 400 x 300 picture fixed to a width of 1920 gets a height of 1440.
        ShownH = RoundEven(PicWidth / ratio);
        break;
    case pmFixHeight:
        ShownW = RoundEven(PicHeight * ratio);
        ShownH = PicHeight;
        break;
    case pmOrig:
        ShownW = Pic.width();
        ShownH = Pic.height();
        break;
    default:
        break;
    }
}

// The product needs 64 bits. A 300 x 400 picture fixed to 9000 wide would be 12000 high,
// 108,000,000 pixels against a limit of 81,000,000, so only the colour is painted.
bool TSheetBckgnd::Shown() const {
    return !Pic.isNull() && ShownW > 0 && ShownH > 0 &&
           static_cast<qint64>(ShownW) * ShownH <= MaxScaledPixels;
}

bool TSheetBckgnd::ScaledWhilePainting() const {
    const QSize screen = ScreenSize();
    const qint64 kept = std::max(static_cast<qint64>(Pic.width()) * Pic.height(),
                                 static_cast<qint64>(screen.width()) * screen.height());
    // 1920 x 1440 is 2,764,800 pixels, more than the 2,073,600 of a 1920 x 1080 screen, so a small
    // picture shown that large gets no scaled copy.
    return static_cast<qint64>(ShownW) * ShownH > kept;
}

const QImage& TSheetBckgnd::ScaledBitmap() const {
    if (ScaledDue) {
        ScaledDue = false;
        Scaled = Shown() && !ScaledWhilePainting()
                     ? Pic.scaled(ShownW, ShownH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                     : QImage();
    }
    return Scaled;
}

// Unlike the setters, this does not call MarkProjectModified.
void TSheetBckgnd::ResetBackground() {
    PicMode = pmFixWidth;
    PicFile.clear();
    Pic = QImage();
    Scaled = QImage();
    ScaledDue = false;
    BckColor = DefaultBckColor;
    EditColor = DefaultEditColor;
    const QSize screen = ScreenSize();
    PicWidth = screen.width();
    PicHeight = screen.height();
    Repaint();
    if (Sheet)
        Sheet->BackgroundColoursChanged();
}

void TSheetBckgnd::Paint(QPainter& painter, const QRect& area, TColor colour) const {
    painter.fillRect(area, ToQColor(colour));
    if (!Shown())
        return;
    const QRect shown(0, 0, ShownW, ShownH);
    if (ScaledWhilePainting()) {
        // The caller gets its own clip and render hints back afterwards.
        painter.save();
        painter.setClipRect(area, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(shown, Pic);
        painter.restore();
        return;
    }
    const QImage& scaled = ScaledBitmap();
    // QRect::right() is the last column inside, hence the + 1: an area ending at column 299 needs
    // the first 300 columns.
    const QRect source(0, 0, std::min(scaled.width(), area.right() + 1),
                       std::min(scaled.height(), area.bottom() + 1));
    painter.drawImage(source.topLeft(), scaled, source);
}
