#pragma once

#include <QWidget>

#include <cstdint>
#include <deque>

class QScrollBar;
class QString;
class TTermBox;

// The letters of a control character's picture ("CR", "LF", "DEL"); empty for other codes.
[[nodiscard]] QString ControlAbbreviation(std::uint8_t code);

// One received byte as the terminal shows it.
struct TTermChar {
    std::uint8_t Code = 0;
    char16_t Glyph = 0; // the control picture of a control character
    bool IsControl = false;
    bool IsGap = false; // stands for characters that were dropped
};

// The drawing surface of the terminal display.
class TTermArea : public QWidget {
    Q_OBJECT

public:
    explicit TTermArea(TTermBox& box);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TTermBox& Box;
};

// The terminal's character display: one 14-pixel cell per received byte with its hexadecimal
// code above it, control characters as their control pictures, 30-pixel lines wrapped at the
// area's width, a vertical scroll bar. Bounded to 200 lines and about 35000 cells.
class TTermBox : public QWidget {
    Q_OBJECT

public:
    static constexpr int CellWidth = 14;
    static constexpr int LineHeight = 30;
    static constexpr int MaxLines = 200;
    static constexpr int MaxCells = 35000;
    static constexpr int ScrollBarWidth = 17;

    explicit TTermBox(QWidget* parent = nullptr);

    void AddCell(std::uint8_t code);
    void AddControlCell(std::uint8_t code, char16_t glyph);
    // A cell that says characters were left out here.
    void AddGapCell();
    void Clear();
    // Cells added between the two calls are laid out and drawn once, at EndUpdate.
    void BeginUpdate() { Updating = true; }
    void EndUpdate();

    [[nodiscard]] int CellCount() const { return static_cast<int>(Cells.size()); }
    [[nodiscard]] int LineCount() const { return Lines; }
    [[nodiscard]] const TTermChar& Cell(int index) const {
        return Cells[static_cast<std::size_t>(index)];
    }
    // Cells that fit on one line of the current width.
    [[nodiscard]] int CellsPerLine() const;
    [[nodiscard]] QWidget* Area() const { return TheArea; }
    [[nodiscard]] QScrollBar* ScrollBar() const { return TheScrollBar; }

    // Draws the visible lines onto the painter of the area.
    void PaintArea(QPainter& painter);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Append(const TTermChar& cell);
    void RemoveFirstLine();
    void Relayout();
    void UpdateScrollRange();

    std::deque<TTermChar> Cells;
    TTermArea* TheArea;
    QScrollBar* TheScrollBar;
    int Lines = 1;
    int NextX = 0;
    int LastWidth = -1;
    bool Updating = false;
};
