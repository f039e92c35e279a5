#pragma once

#include "interface/PortBox.h"

class QToolButton;
class TReplayPort;

// The box of a replay port: the capture file and how it is played, and while it plays the
// position, the share played and a pause/continue control.
class TPBReplay final : public TPortBox {
    Q_OBJECT

public:
    TPBReplay(TInterfaceSheet& sheet, TReplayPort& port, QWidget* parent);

    void UpdateInfo() override;

    QToolButton* PauseButton;

protected:
    [[nodiscard]] QString InfoText() const override;
    [[nodiscard]] QString DropText() const override;

private:
    void TogglePause();

    TReplayPort& Replay;
};

// The speed as the box and the settings page show it ("10×", "max.").
[[nodiscard]] QString ReplaySpeedText(double factor);
