#pragma once

#include "core/Terminal.h"
#include "core/TerminalView.h"
#include "ports/PortList.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;

// The main window. It owns the channel table and the interfaces for the whole run and shows
// the connected state.
class TMainForm : public QMainWindow, public TTerminalView {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    TTerminal& Terminal() { return TheTerminal; }
    TPortList& Ports() { return ThePorts; }

    void ShowConnectState(const std::string& caption, TColor colour) override;
    void SetAliveVisible(bool visible) override;
    void SetAliveColor(TColor colour) override;
    void SetConnectedTimers(bool enabled) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TPortList ThePorts;
    TTerminal TheTerminal;
    QTimer RefreshTimer;
    QTimer PollTimer;
    QLabel* StatusLabel = nullptr;
    QLabel* Alive = nullptr;
};
