/*
 * Provides text measuring, colour blending, line edit geometry and bitmap scaling for drawing
 * code. Scaling is done in two passes: coverage weights are worked out once per axis, then rows
 * and afterwards columns are mixed with them. Splitting the axes keeps the work per pixel to a sum
 * over one line instead of a whole rectangle.
 */
#include "instruments/base/DrawHelpers.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <vector>

int MeasureTextWidth(const QString& text, const QFont& font) {
    return QFontMetrics(font).horizontalAdvance(text);
}

// Uses the font's ascent plus descent, so the result does not depend on any particular text.
int MeasureTextHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

TColor BlendColor(TColor c1, TColor c2, double x) {
    x = std::clamp(x, 0.0, 1.0);
    TColor result = 0;
    // Handles the three colour bytes at shifts 0, 8 and 16; higher bits come out as zero. For
    // bytes 10 and 5 with x = 0.5 the sum 7.5 is cut to 7.
    for (int shift = 0; shift <= 16; shift += 8) {
        const double a = (c1 >> shift) & 0xFF;
        const double b = (c2 >> shift) & 0xFF;
        result |= static_cast<TColor>(x * a + (1 - x) * b) << shift;
    }
    return result;
}

namespace {

// Weights of the source cells [0, sourceSize) that target cell i covers.
struct TSpan {
    std::vector<std::pair<int, double>> Weights; // source index, share of the target cell
};

// Both sizes must be positive. Shrinking 3 cells to 2 gives scale 1.5: target 0 spans 0 to 1.5 and
// takes source 0 with 1/1.5 = 0.667 and source 1 with 0.5/1.5 = 0.333. Enlarging works the same
// way, with a target cell lying inside one or two source cells.
std::vector<TSpan> CoverageSpans(int sourceSize, int targetSize) {
    constexpr double Epsilon = 0.000001;
    std::vector<TSpan> spans(static_cast<std::size_t>(targetSize));
    const double scale = static_cast<double>(sourceSize) / targetSize;
    for (int i = 0; i < targetSize; ++i) {
        const double from = std::min(i * scale, static_cast<double>(sourceSize));
        const double to = std::min(from + scale, static_cast<double>(sourceSize));
        TSpan& span = spans[static_cast<std::size_t>(i)];
        for (int s = std::max(static_cast<int>(std::floor(from)), 0); s < sourceSize && s < to;
             ++s) {
            const double covered = std::min<double>(to, s + 1) - std::max<double>(from, s);
            // Drops slivers that arise from floating-point rounding at a cell border.
            if (covered >= Epsilon)
                span.Weights.emplace_back(s, covered / scale);
        }
    }
    return spans;
}

// Every access is clipped to the line, so no rounding in the spans can read beyond it.
QRgb At(const std::vector<QRgb>& line, int index, int size) {
    return line[static_cast<std::size_t>(std::clamp(index, 0, size - 1))];
}

// The weights of a span add up to about 1, so the sums stay near 0..255; rounding and clamping
// absorb the remainder. Alpha is averaged like the colours and does not weight them.
QRgb Mix(const std::vector<QRgb>& pixels, int size, const TSpan& span) {
    double r = 0, g = 0, b = 0, a = 0;
    for (const auto& [index, w] : span.Weights) {
        const QRgb p = At(pixels, index, size);
        r += w * qRed(p);
        g += w * qGreen(p);
        b += w * qBlue(p);
        a += w * qAlpha(p);
    }
    auto round = [](double v) { return std::clamp(static_cast<int>(std::lround(v)), 0, 255); };
    return qRgba(round(r), round(g), round(b), round(a));
}

} // namespace

void ResampleBitmap(const QImage& source, QImage& target) {
    const int sw = source.width(), sh = source.height();
    const int tw = target.width(), th = target.height();
    if (sw <= 0 || sh <= 0 || tw <= 0 || th <= 0)
        return;
    // ARGB32 stores each pixel as one QRgb, which the scan line casts below rely on. The target
    // may change its format here, but keeps its size.
    const QImage src = source.convertToFormat(QImage::Format_ARGB32);
    if (target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_ARGB32);

    const auto columns = CoverageSpans(sw, tw);
    const auto rows = CoverageSpans(sh, th);
    // Rows first into a temporary of target width and source height, then its columns.
    QImage temp(tw, sh, QImage::Format_ARGB32);
    if (src.isNull() || temp.isNull() || target.isNull())
        return; // out of memory
    // One buffer serves source rows of sw pixels and temporary columns of sh pixels, hence the
    // larger of the two.
    std::vector<QRgb> line(static_cast<std::size_t>(std::max(sw, sh)));
    for (int y = 0; y < sh; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        std::copy(row, row + sw, line.begin());
        auto* out = reinterpret_cast<QRgb*>(temp.scanLine(y));
        for (int x = 0; x < tw; ++x)
            out[x] = Mix(line, sw, columns[static_cast<std::size_t>(x)]);
    }
    for (int x = 0; x < tw; ++x) {
        // The column is copied out first, because Mix needs its pixels next to each other.
        for (int y = 0; y < sh; ++y)
            line[static_cast<std::size_t>(y)] =
                reinterpret_cast<const QRgb*>(temp.constScanLine(y))[x];
        for (int y = 0; y < th; ++y)
            reinterpret_cast<QRgb*>(target.scanLine(y))[x] =
                Mix(line, sh, rows[static_cast<std::size_t>(y)]);
    }
}

QRect LineEditContents(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    // A box without a frame gets width 0, so the style does not inset the contents for a border
    // that is not drawn.
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
}
