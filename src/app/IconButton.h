#pragma once

#include "core/Color.h"

#include <QImage>
#include <QWidget>

// A small square picture button: the picture stretched to the control less a one-pixel rim,
// a light blue face while the mouse is over it and a darker one while pressed.
class TIconButton : public QWidget {
    Q_OBJECT

public:
    static constexpr TColor HoverColor = 16510418;   // $FBEDD2
    static constexpr TColor PressedColor = 16443330; // $FAE7C2

    explicit TIconButton(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    void SetAlpha(TColor colour);
    // Kept for the accessible name; never drawn.
    void SetCaption(const QString& caption);
    [[nodiscard]] QString Caption() const { return Text; }

    [[nodiscard]] TColor Color() const { return Colour; }
    void SetColor(TColor colour);
    [[nodiscard]] bool Lowered() const { return Bevel; }

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void ScalePicture();

    QImage Pic;
    QImage Scaled;
    TColor AlphaColor = 0;
    QString Text;
    TColor Colour = 15790320; // the window face
    TColor BeforeHover = 15790320;
    TColor BeforePress = 15790320;
    bool Bevel = false;
};
