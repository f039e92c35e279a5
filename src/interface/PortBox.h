#pragma once

#include "ports/Port.h"

#include <cstdint>

#include <QWidget>

class QColor;
class QLabel;
class QPushButton;
class TInterfaceSheet;
struct TPortCounters;

// One port's box on the interface sheet: its kind, its settings in one line, its filter, and
// after a connection attempt a green or red bar with the reason of a failure.
// Fills the widget's ground with the colour, as the boxes and their marks are drawn.
void SetBackground(QWidget* widget, const QColor& colour);

class TPortBox : public QWidget, public TPortBoxObserver {
    Q_OBJECT

public:
    enum : int { KindSerial = 1, KindUdp = 2, KindMqtt = 3, KindTcp = 4, KindReplay = 5 };
    static constexpr int BoxHeight = 55;
    static constexpr int IndicatorWidth = 6;

    TPortBox(TInterfaceSheet& sheet, TQDPort& port, int kind, QWidget* parent);
    ~TPortBox() override;

    // Fills the labels from the port.
    virtual void UpdateInfo();

    void SetSelected(bool selected);
    [[nodiscard]] bool Selected() const { return IsSelected; }

    // TPortBoxObserver
    void ShowResult(bool connected) override;
    void HideResult() override;
    void ShowLinkLost(const QString& reason, int retrySeconds) override;
    void ShowLinkBack() override;
    [[nodiscard]] bool ResultShown() const;
    [[nodiscard]] bool ResultGood() const { return Good; }

    const int BoxKind;
    QLabel* TitleLabel;
    QLabel* InfoLabel;
    QLabel* FilterLabel;
    // The reason of a failed connection, or what was dropped; beside the info line.
    QLabel* NoteLabel;
    TQDPort* Port;
    QWidget* Indicator;
    // Red on the left edge once the system has lost data of this connection.
    QWidget* LossMark;
    QLabel* BoxPicture;
    // "Daten empfangen, aber nichts erkannt" with the reason, in place of the info line, and
    // the switch to the other data format; hidden while what arrives is understood.
    QLabel* HintLabel = nullptr;
    QPushButton* SwitchButton = nullptr;

protected:
    // The settings in one line, as the subclass shows them.
    [[nodiscard]] virtual QString InfoText() const = 0;
    // A count worth showing while connected (dropped data); empty when there is none.
    [[nodiscard]] virtual QString DropText() const { return {}; }
    // What the system lost of this connection before the reader got it (see DropText).
    [[nodiscard]] std::uint64_t SystemLosses() const;
    // More about the connection for the tooltip; empty when there is nothing to say.
    [[nodiscard]] virtual QString ConnectionHint() const { return {}; }
    // The port's figures, for ports with a reader; null otherwise.
    [[nodiscard]] const TPortCounters* Figures() const;

    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Paint(bool selected);
    void ShowNote();
    void BuildRecognitionHint();
    void ShowRecognitionHint();
    // What reading lines dropped (values without a channel left, overlong lines); empty when
    // nothing was.
    [[nodiscard]] QString LinesDropText() const;
    // The green or red bar with the note that belongs to it.
    void ShowBar(bool connected);

    TInterfaceSheet& Sheet;
    // While the link is lost: why, and when it is tried again. Comes before any other note.
    QString LinkNote;
    bool IsSelected = false;
    bool Good = false;
};

class TPBCom final : public TPortBox {
    Q_OBJECT

public:
    TPBCom(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent);

protected:
    [[nodiscard]] QString InfoText() const override;
    [[nodiscard]] QString DropText() const override;
};

class TPBUDP final : public TPortBox {
    Q_OBJECT

public:
    TPBUDP(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent);

protected:
    [[nodiscard]] QString InfoText() const override;
    [[nodiscard]] QString DropText() const override;
    [[nodiscard]] QString ConnectionHint() const override;
};
