/*
 * Paints a single switch and turns a left press and release on it into the Clicked signal. It does
 * not change its own state on a click: the owner decides and calls SetPressed, which picks the
 * look and asks for a repaint. Painting takes the face from a cached image per look, stretched
 * from a shared picture, and draws the caption over it.
 */
#include "instruments/controls/Switch.h"

#include "instruments/base/GuiColor.h"

#include <QMouseEvent>
#include <QPainter>

const char* const SwitchReleasedPicture = ":/instruments/switch_released.png";
const char* const SwitchPressedPicture = ":/instruments/switch_pressed.png";

namespace {

// Stretches a picture to width x height keeping its rim of `margin` pixels unscaled: corners
// stay, edges stretch along their length, the middle stretches both ways. Each part is drawn
// from its own copy, so smoothing never mixes rim and middle.
QImage StretchFace(const QImage& picture, int margin, int width, int height) {
    QImage face(width, height, QImage::Format_RGB32);
    face.fill(Qt::white);
    // A picture that can't be loaded leaves a plain white face.
    if (picture.isNull() || width <= 0 || height <= 0)
        return face;
    const int pw = picture.width(), ph = picture.height();
    // The rim shrinks in a target too small for it: with a margin of 2 and a width of 3, m is 1.
    const int m = std::min({margin, width / 2, height / 2});
    const int sx[4] = {0, margin, pw - margin, pw};
    const int sy[4] = {0, margin, ph - margin, ph};
    const int tx[4] = {0, m, width - m, width};
    const int ty[4] = {0, m, height - m, height};
    QPainter painter(&face);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRect target(tx[column], ty[row], tx[column + 1] - tx[column],
                               ty[row + 1] - ty[row]);
            if (target.isEmpty())
                continue;
            // Corners are copied at their target size from the outer corner of the picture, so a
            // shrunken rim loses its inner pixels and is not scaled. Edges and middle are cut
            // whole and stretched by drawImage.
            const QImage part = column == 1 || row == 1
                                    ? picture.copy(sx[column], sy[row], sx[column + 1] - sx[column],
                                                   sy[row + 1] - sy[row])
                                    : picture.copy(column == 0 ? 0 : pw - target.width(),
                                                   row == 0 ? 0 : ph - target.height(),
                                                   target.width(), target.height());
            painter.drawImage(target, part);
        }
    }
    return face;
}

const QImage& FacePicture(bool pressed) {
    // Both pictures are loaded on the first call and shared by all switches.
    static const QImage released(QString::fromLatin1(SwitchReleasedPicture));
    static const QImage down(QString::fromLatin1(SwitchPressedPicture));
    return pressed ? down : released;
}

} // namespace

TSwitch::TSwitch(QWidget* parent) : QWidget(parent) {
    // Tells Qt not to clear the background before painting, which works because the face covers
    // the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSwitch::SetPressed(bool pressed) {
    if (pressed == IsPressed)
        return;
    IsPressed = pressed;
    State = pressed ? PressedLook : ReleasedLook;
    update();
}

void TSwitch::SetCaption(const QString& caption) {
    TheCaption = caption;
    update();
}

void TSwitch::SetCaptionColor(TColor colour) {
    TextColor = colour;
    update();
}

// Each look has its own image, so toggling needs no new stretching. After a resize, an image is
// made again only when its look is next painted.
const QImage& TSwitch::Face() {
    const bool down = State == PressedLook;
    QImage& face = down ? DownBitmap : UpBitmap;
    if (face.size() != size())
        face = StretchFace(FacePicture(down), down ? 2 : 1, width(), height());
    return face;
}

void TSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, Face());
    // drawText expects the baseline, hence the added ascent: at height 50 with a font height of 16
    // and an ascent of 13, y is 17 and the baseline 30.
    const QFontMetrics metrics(font());
    const int x = (width() - metrics.horizontalAdvance(TheCaption)) / 2;
    const int y = (height() - metrics.height()) / 2;
    painter.setPen(ToQColor(TextColor));
    painter.drawText(x, y + metrics.ascent(), TheCaption);
}

// Qt's default handler for a double click calls this one, so a quick second press arms the switch
// as well.
void TSwitch::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        MouseDown = true;
}

// A press that began elsewhere does not count, and dragging off the switch before letting go
// cancels the click.
void TSwitch::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !MouseDown)
        return;
    MouseDown = false;
    if (rect().contains(event->position().toPoint()))
        emit Clicked();
}
