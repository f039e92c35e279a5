#pragma once

#include "core/Color.h"

#include <QImage>
#include <QString>
#include <QWidget>

// One painted switch of a switch bar: a raised face when released, a sunken blue one when
// pressed, with its caption centred. A click (press and release of the left mouse button on
// it) emits Clicked; a quick second click is a second click, not a double click.
class TSwitch : public QWidget {
    Q_OBJECT

public:
    static constexpr int PressedLook = 1;
    static constexpr int ReleasedLook = 2;

    explicit TSwitch(QWidget* parent);

    [[nodiscard]] bool Pressed() const { return IsPressed; }
    void SetPressed(bool pressed);
    [[nodiscard]] int PaintState() const { return State; }

    [[nodiscard]] QString Caption() const { return TheCaption; }
    void SetCaption(const QString& caption);
    [[nodiscard]] TColor CaptionColor() const { return TextColor; }
    void SetCaptionColor(TColor colour);

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The face of the look at the current size, made from its picture once per size.
    const QImage& Face();

    int State = ReleasedLook;
    bool IsPressed = false;
    bool MouseDown = false;
    QString TheCaption;
    TColor TextColor = clBlack;
    QImage UpBitmap;
    QImage DownBitmap;
};

// The switch pictures, by their resource names.
extern const char* const SwitchReleasedPicture;
extern const char* const SwitchPressedPicture;
