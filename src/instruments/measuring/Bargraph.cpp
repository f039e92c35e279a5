/*
 * Draws a bar of equal segments into an off-screen picture and copies that picture to the widget.
 * A new level is stored as a fraction of the bar and asks for a repaint. The paint event lays the
 * segments out afresh from the widget's size, rounds the level to a number of lit segments and
 * paints the lit and the unlit group one after the other. Glow pixels are mixed with what the
 * picture already holds, so the order of the painting steps shapes the result.
 */
#include "instruments/measuring/Bargraph.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws on the buffer along the bar (a) and across it (c), so one routine serves both
// orientations.
class TBarPainter {
public:
    TBarPainter(QImage& image, bool vertical) : Image(image), Vertical(vertical) {}

    // A rectangle from a0 to a1 and c0 to c1, both exclusive.
    void Fill(int a0, int a1, int c0, int c1, TColor colour) {
        QRect r = Vertical ? QRect(QPoint(c0, a0), QPoint(c1 - 1, a1 - 1))
                           : QRect(QPoint(a0, c0), QPoint(a1 - 1, c1 - 1));
        // A bar too small for its gaps yields segments of zero or negative size; they end here and
        // draw nothing.
        if (r.isEmpty())
            return;
        // Glow pixels may fall outside the picture. Without any overlap the rectangle becomes
        // empty, its bottom above its top, and the loop below runs no row.
        r &= Image.rect();
        const QRgb rgb = ToQColor(colour).rgb();
        // scanLine() checks for sharing on every call; the buffer is never shared.
        uchar* bits = Image.bits();
        const qsizetype stride = Image.bytesPerLine();
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Holds because the buffer is Format_RGB32, with one QRgb per pixel.
            auto* line = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(line + r.left(), line + r.right() + 1, rgb);
        }
    }
    // A line across the bar at a, from c0 to c1 (exclusive).
    void Across(int a, int c0, int c1, TColor colour) { Fill(a, a + 1, c0, c1, colour); }
    // A line along the bar at c, from a0 to a1 (exclusive).
    void Along(int c, int a0, int a1, TColor colour) { Fill(a0, a1, c, c + 1, colour); }
    void Pixel(int a, int c, TColor colour) { Fill(a, a + 1, c, c + 1, colour); }
    [[nodiscard]] TColor At(int a, int c) const {
        const QPoint p = Vertical ? QPoint(c, a) : QPoint(a, c);
        return Image.valid(p) ? FromQColor(QColor(Image.pixel(p))) : 0;
    }

private:
    QImage& Image;
    bool Vertical;
};

struct TSegment {
    int From; // first pixel along the bar
    int To;   // exclusive
};

} // namespace

TBargraph::TBargraph(QWidget* parent) : TScaleControl(parent, ModeInOut, true) {
    // Qt then does not clear the background first, so each paint has to cover the whole widget;
    // the filled buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TBargraph::Steps() const {
    // StepCount is a public field, so the limit is applied at each use. The result is at least 1
    // and can be divided by.
    return std::clamp(StepCount, 1, MaxStepCount);
}

void TBargraph::SetLevel(double fraction) {
    if (fraction == BarPos)
        return;
    // NaN is unequal to everything and so passes the test above; std::clamp would hand it on
    // unchanged.
    BarPos = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0, 1.0);
    update();
}

void TBargraph::UpdateBarEnds() {
    if (Vertical) {
        BarStart = ClearanceY;
        BarEnd = height() - ClearanceY;
    } else {
        BarStart = ClearanceX;
        BarEnd = width() - ClearanceX;
    }
}

double TBargraph::SnappedFraction(const QPoint& pos) const {
    // Taken from the present size and not from BarStart and BarEnd, which are only as recent as
    // the last paint.
    const int start = Vertical ? ClearanceY : ClearanceX;
    const int end = (Vertical ? height() : width()) - start;
    return ::SnappedFraction(pos, start, end, Vertical, Steps());
}

void TBargraph::PaintBuffer() {
    UpdateBarEnds();
    if (width() <= 0 || height() <= 0) {
        Buffer = QImage();
        return;
    }
    if (Buffer.size() != size())
        Buffer = QImage(size(), QImage::Format_RGB32);
    Buffer.fill(ToQColor(ScaleBckGndColor));
    TBarPainter paint(Buffer, Vertical);

    const int n = Steps();
    const int g = std::clamp(StepClearance, 0, MaxClearance);
    const int alongClearance = Vertical ? ClearanceY : ClearanceX;
    const int acrossClearance = Vertical ? ClearanceX : ClearanceY;
    const int length = Vertical ? height() : width();
    const int across = Vertical ? width() : height();
    const int c1 = acrossClearance;
    const int c2 = across - acrossClearance;
    // Pixels left for the segments. With a width of 200, clearances of 5, 10 segments and gaps of
    // 2 this is 200 - 10 - 18 = 172: StepSize 17, remainder 2, so the first two segments get 18
    // pixels and the last one ends at 195, which is BarEnd.
    const int room = length - 2 * alongClearance - (n - 1) * g;
    StepSize = room / n;
    int remainder = std::max(room % n, 0);
    std::vector<TSegment> segments;
    segments.reserve(static_cast<std::size_t>(n));
    int a = BarStart;
    for (int k = 0; k < n; ++k) {
        const int size = StepSize + (remainder > 0 ? 1 : 0);
        if (remainder > 0)
            --remainder;
        segments.push_back({a, a + size});
        a += size + g;
    }
    // In the default rounding mode halves go to the even number: with 10 segments a level of 0.25
    // lights 2 and 0.75 lights 8.
    const int lit = std::clamp(static_cast<int>(std::nearbyint(n * BarPos)), 0, n);

    auto paintGroup = [&](std::size_t from, std::size_t to, TColor colour, bool glow) {
        if (from >= to)
            return;
        // Overwritten by each group that is not empty, so after a paint both colours belong to the
        // group painted last.
        EdgeColor1 = BlendColor(colour, ScaleBckGndColor, 0.5);
        EdgeColor2 = BlendColor(colour, ScaleBckGndColor, 0.2);
        auto blend = [&](int at, int c, double t) {
            return BlendColor(colour, paint.At(at, c), t);
        };
        // Each mix reads one pixel and uses the result for a whole line, which takes the
        // background along that line to be uniform.
        if (glow) {
            const int a0 = segments[from].From;
            paint.Across(a0 - 1, c1, c2, blend(a0 - 1, c1, 0.5));
            paint.Across(a0 - 2, c1, c2, blend(a0 - 2, c1, 0.2));
            const TColor corner = blend(a0 - 1, c1 - 1, 0.2);
            paint.Pixel(a0 - 1, c1 - 1, corner);
            paint.Pixel(a0 - 1, c2, corner);
        }
        for (std::size_t k = from; k < to; ++k) {
            const int s1 = segments[k].From;
            const int s2 = segments[k].To;
            if (glow) {
                const TColor inner = blend(s1, c1 - 1, 0.5);
                paint.Along(c1 - 1, s1, s2, inner);
                paint.Along(c2, s1, s2, inner);
                const TColor outer = blend(s1, c1 - 2, 0.2);
                paint.Along(c1 - 2, s1, s2, outer);
                paint.Along(c2 + 1, s1, s2, outer);
                // A gap of one pixel is shared by two neighbours and is mixed twice.
                if (g > 0) {
                    paint.Across(s1 - 1, c1, c2, blend(s1 - 1, c1, 0.5));
                    paint.Across(s2, c1, c2, blend(s2, c1, 0.5));
                    const TColor before = blend(s1 - 1, c1 - 1, 0.2);
                    paint.Pixel(s1 - 1, c1 - 1, before);
                    paint.Pixel(s1 - 1, c2, before);
                    const TColor after = blend(s2, c1 - 1, 0.2);
                    paint.Pixel(s2, c1 - 1, after);
                    paint.Pixel(s2, c2, after);
                }
                // In a gap of 2 the second pixel already belongs to the neighbour's inner glow, so
                // the outer glow needs a gap of at least 3.
                if (g >= 3) {
                    paint.Across(s1 - 2, c1, c2, blend(s1 - 2, c1, 0.2));
                    paint.Across(s2 + 1, c1, c2, blend(s2 + 1, c1, 0.2));
                }
            }
            paint.Fill(s1, s2, c1, c2, colour);
        }
        if (glow) {
            const int a2 = segments[to - 1].To;
            paint.Across(a2, c1, c2, EdgeColor1);
            paint.Across(a2 + 1, c1, c2, EdgeColor2);
            paint.Pixel(a2, c1 - 1, EdgeColor2);
            paint.Pixel(a2, c2, EdgeColor2);
        }
    };
    const auto count = static_cast<std::size_t>(n);
    const auto litCount = static_cast<std::size_t>(lit);
    // The later group paints over glow the earlier one left on its pixels. With 10 segments and 3
    // lit, a vertical bar has 0 to 6 dark and 7 to 9 lit.
    if (Vertical) {
        // Segments run from the top; the bar grows upward.
        paintGroup(0, count - litCount, DarkColor, EffectB);
        paintGroup(count - litCount, count, LightColor, EffectA);
    } else {
        paintGroup(0, litCount, LightColor, EffectA);
        paintGroup(litCount, count, DarkColor, EffectB);
    }
}

void TBargraph::paintEvent(QPaintEvent*) {
    PaintBuffer();
    if (Buffer.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, Buffer);
}
