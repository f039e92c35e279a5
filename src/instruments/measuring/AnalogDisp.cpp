#include "instruments/measuring/AnalogDisp.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

int PenWidth(double thickness) {
    if (!std::isfinite(thickness))
        return 1;
    // A pen of width 0 still draws one pixel.
    return std::clamp(RoundEven(thickness), 1, static_cast<int>(TAnalogDisp::MaxThickness));
}

double CleanFraction(double fraction) {
    if (std::isnan(fraction))
        return 0;
    return std::clamp(fraction, 0.0, 1.0);
}

// Draws on the buffer along the scale (a) and across it (c), so one routine serves both
// orientations.
class TScalePainter {
public:
    TScalePainter(QImage& image, bool vertical) : Image(image), Vertical(vertical) {}

    [[nodiscard]] int Across() const { return Vertical ? Image.width() : Image.height(); }

    // A line across the scale at a, from c0 to c1 (exclusive), `width` pixels thick, with
    // square ends that reach half the width beyond both ends.
    void Line(int a, int c0, int c1, int width, TColor colour) {
        if (width <= 0 || c1 <= c0)
            return;
        const int grow = width / 2;
        Fill(a - grow, c0 - grow, width, c1 - c0 + 2 * grow, colour);
    }
    void Pixel(int a, int c, TColor colour) { Fill(a, c, 1, 1, colour); }
    [[nodiscard]] TColor PixelAt(int a, int c) const {
        const QPoint p = Vertical ? QPoint(c, a) : QPoint(a, c);
        if (!Image.valid(p))
            return 0;
        return FromQColor(QColor(Image.pixel(p)));
    }

private:
    // Written straight into the picture: a scale is a few dozen rectangles, and a painter
    // per repaint would cost more than the pixels.
    void Fill(int a, int c, int along, int across, TColor colour) {
        QRect r = Vertical ? QRect(c, a, across, along) : QRect(a, c, along, across);
        r &= Image.rect();
        if (r.isEmpty())
            return;
        const QRgb rgb = ToQColor(colour).rgb();
        // scanLine() checks for sharing on every call; the buffer is never shared.
        uchar* bits = Image.bits();
        const qsizetype stride = Image.bytesPerLine();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(line + r.left(), line + r.right() + 1, rgb);
        }
    }

    QImage& Image;
    bool Vertical;
};

} // namespace

TAnalogDisp::TAnalogDisp(QWidget* parent) : TScaleControl(parent, ModeIn, false) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TAnalogDisp::SetNeedle(double fraction) {
    if (fraction == NeedlePos)
        return;
    NeedlePos = CleanFraction(fraction);
    update();
}

void TAnalogDisp::SetSlider(double fraction) {
    if (fraction == SliderPos)
        return;
    SliderPos = CleanFraction(fraction);
    update();
}

void TAnalogDisp::SetBounds(const QRect& bounds) {
    setGeometry(bounds);
    UpdateScaleEnds();
}

void TAnalogDisp::UpdateScaleEnds() {
    const int length = Vertical ? height() : width();
    ScaleStart = length / 8;
    ScaleEnd = length * 7 / 8;
}

double TAnalogDisp::SnappedFraction(const QPoint& pos) const {
    return ::SnappedFraction(pos, ScaleStart, ScaleEnd, Vertical,
                             std::clamp(SliderSteps, 1, MaxSliderSteps));
}

void TAnalogDisp::PaintBuffer() {
    UpdateScaleEnds();
    if (width() <= 0 || height() <= 0) {
        Buffer = QImage();
        return;
    }
    if (Buffer.size() != size())
        Buffer = QImage(size(), QImage::Format_RGB32);
    Buffer.fill(ToQColor(ScaleBckGndColor));
    TScalePainter paint(Buffer, Vertical);
    const int across = paint.Across();
    const int divisions = std::clamp(Divisions, 1, MaxDivisions);
    const int subDivisions = std::clamp(SubDivisions, 1, MaxSubDivisions);
    const int span = ScaleEnd - ScaleStart;
    const int mainWidth = PenWidth(Thickness);
    const int subWidth = PenWidth(SubThickness);
    // Ticks are spaced from the minimum's pixel; a vertical scale counts them from the top.
    for (int i = 0; i < divisions; ++i) {
        const int a = ScaleStart + span * i / divisions;
        paint.Line(a, 4, across - 4, mainWidth, ScaleColor);
        for (int j = 1; j < subDivisions; ++j) {
            const int sub = a + (span * j / divisions) / subDivisions;
            paint.Line(sub, 6, across - 6, subWidth, ScaleColor);
        }
    }
    paint.Line(ScaleEnd, 4, across - 4, mainWidth, ScaleColor);

    // Values grow to the right, or upward on a vertical scale.
    auto position = [&](double fraction) {
        const int offset = RoundEven(span * fraction);
        return Vertical ? ScaleEnd - offset : ScaleStart + offset;
    };
    if (Mode == ModeIn || Mode == ModeInOut) {
        const int a = position(NeedlePos);
        const int n = (mainWidth + 2) / 2;
        for (int k = 1; k <= n; ++k) {
            paint.Line(a - k, 0, across, 1, NeedleColor);
            paint.Line(a + k, 0, across, 1, NeedleColor);
        }
        paint.Line(a, 0, 4, 1, NeedleColor);
        paint.Line(a, across - 3, across, 1, NeedleColor);
        const TColor stripe = BlendColor(NeedleColor, paint.PixelAt(a, across / 2), 0.4);
        paint.Line(a, 4, across - 3, 1, stripe);
    }
    if (OutputMode()) {
        const int a = position(SliderPos);
        constexpr TColor face = 0xA4A4A4;
        constexpr TColor edge = 0x8C8C8C;
        const TColor shades[9] = {0xC3C3C3, 0xB4B4B4, face, face, face, face, face, edge, 0x818181};
        for (int k = 0; k < 9; ++k)
            paint.Line(a - 4 + k, 1, across - 1, 1, shades[k]);
        paint.Line(a, 4, across - 4, 1, 0x606060);
        paint.Pixel(a, 3, edge);
        paint.Pixel(a, across - 4, edge);
    }
}

void TAnalogDisp::paintEvent(QPaintEvent*) {
    PaintBuffer();
    if (Buffer.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Buffer);
}
