#pragma once

#include "ports/RecognitionWatch.h"

#include <QObject>
#include <QString>

class TPortList;
class TQDPort;

// "Daten empfangen, aber nichts erkannt": the hint a port's box and the run page show when an
// interface receives bytes of which nothing is understood, with the way out.

// The reason in one short line.
QString RecognitionReason(TRecognitionWatch::TReason reason);
// The caption of the one-click switch: to lines for a port reading commands, and the reverse.
QString SwitchFormatCaption(const TQDPort& port);
// Switches the port to the other data format; a change of the project.
void SwitchDataFormat(TQDPort& port);

// The first port with a hint, for the run page's status; Port is null when none has one.
struct TPortHint {
    TQDPort* Port = nullptr;
    TRecognitionWatch::TReason Reason = TRecognitionWatch::TReason::None;
};

// One tick of the GUI's poll timer: every connected port's figures are looked at, at `now`.
// A label that a reader added marks the project changed.
TPortHint CheckPortHints(TPortList& ports, TRecognitionWatch::TClock::time_point now);

class QLabel;

// Shows the first port's hint in a status label (the run page's), and switches that port's
// format when the label is clicked. Restores what the label said once the hint is gone.
class TStatusHint : public QObject {
    Q_OBJECT

public:
    TStatusHint(TPortList& ports, QLabel& status, QObject* parent = nullptr);
    // One tick of the GUI's poll timer at `now`.
    void Tick(TRecognitionWatch::TClock::time_point now);
    [[nodiscard]] TQDPort* HintPort() const { return Shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPortList& Ports;
    QLabel& Status;
    TQDPort* Shown = nullptr;
    QString OwnText; // what this shows, so a text set by others is never taken back
    QString KeptText;
    QString KeptToolTip;
};
