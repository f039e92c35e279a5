/*
 * Lays out received bytes as a grid of fixed-size cells and draws the part that the scroll bar
 * selects. New cells go through Append, which advances the running layout (Lines and NextX) and
 * trims at the limits, while Relayout works out the same two values afresh when the width changes.
 * No line breaks are stored: painting finds its first cell by multiplying the scroll position by
 * the cells per line. Trimming must therefore take whole lines from the front, or every later line
 * would shift sideways.
 */
#include "views/TermBox.h"

#include <QFont>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

const QColor BandColor(0xE0, 0xE0, 0xE0);
const QColor LineColor(0x80, 0x80, 0x80);
const QColor ControlColor(0xF0, 0xF0, 0xF0);
const QColor GapColor(0xFF, 0xE8, 0xA0);

QFont CodeFont() {
    return QFont(QStringLiteral("Segoe UI"), 6);
}

QFont CharFont() {
    return QFont(QStringLiteral("Lucida Console"), 11);
}

// Small capitals laid down a diagonal, as the control pictures are drawn; small enough for
// three letters in a cell.
void DrawControlPicture(QPainter& painter, const QRect& bounds, std::uint8_t code) {
    const QString letters = ControlAbbreviation(code);
    const int n = static_cast<int>(letters.size());
    if (n == 0)
        return;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Sized in pixels, as the cell is, so the letters fit whatever the screen's resolution.
    font.setPixelSize(n > 2 ? 7 : 8);
    font.setBold(true);
    painter.setFont(font);
    const int letterWidth = 6;
    const int letterHeight = 8;
    // Spreads the letters so that the last one ends a pixel inside the far edges. In the 14 by 20
    // bounds PaintArea passes, three letters step by (14 - 2 - 6) / 2 = 3 and (20 - 2 - 8) / 2 = 5
    // pixels. The n > 1 test avoids a division by zero.
    const int stepX = n > 1 ? (bounds.width() - 2 - letterWidth) / (n - 1) : 0;
    const int stepY = n > 1 ? (bounds.height() - 2 - letterHeight) / (n - 1) : 0;
    for (int i = 0; i < n; ++i)
        painter.drawText(QRect(bounds.left() + 1 + i * stepX, bounds.top() + 1 + i * stepY,
                               letterWidth, letterHeight),
                         Qt::AlignCenter, letters.mid(i, 1));
}

} // namespace

// The code itself is the index, so the table must stay in code order. The empty result for other
// codes makes DrawControlPicture draw nothing.
QString ControlAbbreviation(std::uint8_t code) {
    static const char* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                          "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                          "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                          "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    if (code < 32)
        return QString::fromLatin1(names[code]);
    if (code == 127)
        return QStringLiteral("DEL");
    return {};
}

TTermArea::TTermArea(TTermBox& box) : QWidget(&box), Box(box) {
    // Qt no longer erases the background for this widget, so PaintArea has to cover the whole area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TTermArea::paintEvent(QPaintEvent* /*event*/) {
    // Qt paints into its own back buffer, which is the off-screen bitmap here.
    QPainter painter(this);
    Box.PaintArea(painter);
}

TTermBox::TTermBox(QWidget* parent) : QWidget(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    TheArea = new TTermArea(*this);
    TheScrollBar = new QScrollBar(Qt::Vertical, this);
    TheScrollBar->setRange(1, 1);
    TheScrollBar->setSingleStep(1);
    TheScrollBar->setPageStep(5);
    TheScrollBar->setEnabled(false);
    // qOverload<>() picks the update() without arguments; the new scroll value is dropped, as
    // PaintArea reads it from the bar.
    connect(TheScrollBar, &QScrollBar::valueChanged, TheArea, qOverload<>(&QWidget::update));
    // LastWidth starts at -1, which no area width equals, so this first call does the full layout.
    Relayout();
}

int TTermBox::CellsPerLine() const {
    // At least one, even in an area narrower than a cell, because Relayout divides by the result.
    return std::max(1, TheArea->width() / CellWidth);
}

void TTermBox::AddCell(std::uint8_t code) {
    Append(TTermChar{code, 0, false, false});
}

void TTermBox::AddControlCell(std::uint8_t code, char16_t glyph) {
    Append(TTermChar{code, glyph, true, false});
}

void TTermBox::AddGapCell() {
    Append(TTermChar{0, u'\u2026', false, true});
}

// NextX is the right edge of the last cell. In an area 248 pixels wide the 17th cell ends at 238
// and fits; the 18th would end at 252, so it opens a new line and NextX falls back to 14. This
// must agree with CellsPerLine, here 248 / 14 = 17.
void TTermBox::Append(const TTermChar& cell) {
    Cells.push_back(cell);
    if (Cells.size() == 1) {
        NextX = CellWidth;
    } else {
        NextX += CellWidth;
        if (NextX > TheArea->width()) { // the cell starts a new line
            ++Lines;
            NextX = CellWidth;
            // Both limits are tested only when a line begins, so the cell count can pass MaxCells
            // by part of a line before it is trimmed.
            if (Lines > MaxLines)
                RemoveFirstLine();
            if (static_cast<int>(Cells.size()) > MaxCells)
                RemoveFirstLine();
        }
    }
    // Layout and trimming are done even during an update; only the scroll range and the repaint
    // wait for EndUpdate.
    if (Updating)
        return;
    UpdateScrollRange();
    TheArea->update();
}

void TTermBox::EndUpdate() {
    Updating = false;
    UpdateScrollRange();
    TheArea->update();
}

// Drops the oldest full line. NextX needs no change because the last line keeps its cells, and
// with fewer than three lines nothing is removed.
void TTermBox::RemoveFirstLine() {
    if (Lines < 3)
        return;
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(CellsPerLine()), Cells.size());
    Cells.erase(Cells.begin(), Cells.begin() + static_cast<std::ptrdiff_t>(count));
    --Lines;
}

void TTermBox::Clear() {
    Cells.clear();
    Lines = 1;
    NextX = 0;
    TheScrollBar->setRange(1, 1);
    TheScrollBar->setValue(1);
    TheScrollBar->setEnabled(false);
    TheArea->update();
}

void TTermBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Relayout();
}

void TTermBox::Relayout() {
    TheScrollBar->setGeometry(width() - ScrollBarWidth, 0, ScrollBarWidth, height());
    TheArea->setGeometry(0, 0, std::max(width() - ScrollBarWidth, 0), height());
    // With the same width the line breaks stand; only the number of visible lines can have
    // changed.
    if (TheArea->width() == LastWidth) {
        UpdateScrollRange();
        return;
    }
    LastWidth = TheArea->width();
    // Every line but the last is full, so the wrap rule reduces to a division.
    const int n = CellCount();
    const int perLine = CellsPerLine();
    // Rounds up to whole lines. For 40 cells at 17 per line: (40 + 16) / 17 = 3 lines, and the
    // last holds 39 % 17 + 1 = 6 cells, so NextX is 84.
    Lines = n == 0 ? 1 : (n + perLine - 1) / perLine;
    NextX = n == 0 ? 0 : ((n - 1) % perLine + 1) * CellWidth;
    UpdateScrollRange();
    TheArea->update();
}

void TTermBox::UpdateScrollRange() {
    const int visible = TheArea->height() / LineHeight;
    // PaintArea calls this too; without the blocker a value clamped by the new range would request
    // another repaint from within painting.
    const QSignalBlocker block(TheScrollBar);
    if (!Cells.empty() && visible < Lines) {
        // The position is the first line shown; it stays where the user put it.
        TheScrollBar->setRange(1, std::max(Lines - visible + 1, 1));
        TheScrollBar->setEnabled(true);
    } else {
        TheScrollBar->setRange(1, 1);
        TheScrollBar->setValue(1);
        TheScrollBar->setEnabled(false);
    }
}

void TTermBox::PaintArea(QPainter& painter) {
    const int areaWidth = TheArea->width();
    const int areaHeight = TheArea->height();
    painter.fillRect(0, 0, areaWidth, areaHeight, Qt::white);
    if (Cells.empty())
        return;
    // Brings the scroll value into range before the first cell is computed from it, also when
    // cells were added in an update that has not ended.
    UpdateScrollRange();
    const int perLine = CellsPerLine();
    std::size_t index =
        static_cast<std::size_t>(TheScrollBar->value() - 1) * static_cast<std::size_t>(perLine);
    const QFont codeFont = CodeFont();
    const QFont charFont = CharFont();
    // Runs on while any pixel row is left, so a line cut off at the bottom edge is still drawn.
    for (int y = 0; y < areaHeight && index < Cells.size(); y += LineHeight) {
        painter.fillRect(0, y, areaWidth, 10, BandColor);
        painter.setPen(LineColor);
        painter.drawLine(0, y + LineHeight - 1, areaWidth - 1, y + LineHeight - 1);
        for (int column = 0; column < perLine && index < Cells.size(); ++column, ++index) {
            const TTermChar& cell = Cells[index];
            const int x = column * CellWidth;
            painter.setPen(Qt::black);
            if (cell.IsGap) {
                painter.fillRect(x, y + 9, CellWidth, LineHeight - 10, GapColor);
                painter.setFont(charFont);
                painter.drawText(QRect(x, y + 9, CellWidth, LineHeight - 10), Qt::AlignCenter,
                                 QString(QChar(cell.Glyph)));
                continue;
            }
            // Set again for each cell, since drawing the previous one left another font in the
            // painter.
            painter.setFont(codeFont);
            // In the band at the top; toolkit metrics place the glyphs, not a fixed offset.
            painter.drawText(
                QRect(x, y, CellWidth, 10), Qt::AlignCenter,
                QStringLiteral("%1").arg(cell.Code, 2, 16, QLatin1Char('0')).toUpper());
            if (cell.IsControl) {
                painter.fillRect(x, y + 9, CellWidth, LineHeight - 9, ControlColor);
                // Drawn here: many systems have no font with the control-pictures block, and
                // the glyph would show as an empty box.
                DrawControlPicture(painter, QRect(x, y + 9, CellWidth, LineHeight - 10), cell.Code);
            } else {
                painter.setFont(charFont);
                painter.drawText(QRect(x, y + 11, CellWidth + 1, LineHeight - 11),
                                 Qt::AlignHCenter | Qt::AlignTop,
                                 QString(QChar::fromLatin1(static_cast<char>(cell.Code))));
            }
        }
    }
}
