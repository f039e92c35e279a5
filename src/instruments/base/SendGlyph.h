#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

class QPushButton;

// The picture on a send button at the button's size. Up to LargestDrawn pixels a side it is
// the button's icon, drawn exactly; a larger button shows the picture drawn at LargestDrawn and
// scaled while it is painted, so a button of any size costs no more than one of LargestDrawn
// and only the part on screen is ever scaled.
class TSendGlyph : public QWidget {
public:
    static constexpr int LargestDrawn = 512;

    // `draw` gives the picture at a side of pixels; called only when the side changes.
    TSendGlyph(QPushButton* button, std::function<QImage(int side)> draw);

    // The icon scaled by area averaging to side x side, its ground made transparent. Only the
    // exact ground colour goes: the averaged rim of the drawing stays.
    static QImage IconAt(const QImage& icon, int side);

    // The side the picture is shown at; 0 or less shows none.
    void SetSide(int side);
    [[nodiscard]] int Side() const { return ShownSide; }
    // The picture as drawn, at most LargestDrawn a side.
    [[nodiscard]] const QImage& Drawn() const { return Picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* Button;
    std::function<QImage(int)> Draw;
    QImage Picture;
    int ShownSide = -1;
};
