#pragma once

#include "core/Color.h"

#include <QImage>
#include <QWidget>

// The flat ribbon button: a vertical gradient in tenths, a one-pixel border, a picture and a
// caption. Hover and pressed states change the three colours.
class TRibbonButton : public QWidget {
    Q_OBJECT

public:
    static constexpr TColor NormalFace = 15658734;   // $EEEEEE
    static constexpr TColor NormalEnd = 14869218;    // $E2E2E2
    static constexpr TColor NormalBorder = 11842740; // $B4B4B4
    static constexpr TColor HoverFace = 16708064;    // $FEF1E0
    static constexpr TColor HoverEnd = 16707546;     // $FEEFDA
    static constexpr TColor PressedFace = 16638653;  // $FDE2BD
    static constexpr TColor PressedEnd = 16637104;   // $FDDCB0
    static constexpr TColor ActiveBorder = 13674630; // $D0A886

    explicit TRibbonButton(QWidget* parent = nullptr);

    [[nodiscard]] const QImage& Picture() const { return Pic; }
    void SetPicture(const QImage& picture);
    [[nodiscard]] TColor Alpha() const { return AlphaColor; }
    void SetAlpha(TColor colour);
    [[nodiscard]] QString Caption() const { return Text; }
    void SetCaption(const QString& caption);
    void SetTextLeft(int value);
    void SetTextTop(int value);
    void SetPicLeft(int value);
    void SetPicTop(int value);
    void SetAlignHorz(bool value);

    [[nodiscard]] TColor FaceColor() const { return Face; }
    [[nodiscard]] TColor EndColor() const { return End; }
    [[nodiscard]] TColor BorderColor() const { return Border; }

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
    void SetColours(TColor face, TColor end, TColor border);
    void PrepareBitmap();
    void PaintBitmap();

    QImage Pic;
    QImage PicBitmap; // the picture with its Alpha colour made transparent
    QImage Offscreen;
    TColor AlphaColor = 0;
    QString Text;
    int TextLeft = 30;
    int TextTop = 30;
    int PicLeft = 1;
    int PicTop = 1;
    bool AlignHorz = true;
    bool Pressed = false;
    bool Hover = false;
    TColor Face = NormalFace;
    TColor End = NormalEnd;
    TColor Border = NormalBorder;
};

// The picture with every pixel of the transparent colour made fully transparent.
QImage MakeTransparent(const QImage& picture, TColor transparent);
