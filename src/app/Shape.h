#pragma once

#include "core/Color.h"

#include <QWidget>

// A rectangle with an outline pen and a fill; without a fill only the outline is drawn.
class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    void SetPenColor(TColor colour);
    [[nodiscard]] TColor PenColor() const { return Pen; }
    void SetBrushColor(TColor colour);
    [[nodiscard]] TColor BrushColor() const { return Brush; }
    void SetFilled(bool filled);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor Pen = clBlack;
    TColor Brush = clWhite;
    bool Filled = true;
};
