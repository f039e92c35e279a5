/*
 * Runs the immediate way of connecting, where the answer of OpenNow is decided before BeginConnect
 * returns, and guards the loss reason with a lock.
 */
#include "Port.h"

void TQDPort::BeginConnect() {
    ErrorText.clear();
    Decide(OpenNow());
}

bool TQDPort::Connect() {
    BeginConnect();
    return PollConnect() == TConnectState::Open;
}

void TQDPort::Decide(bool connected) {
    SetConnected(connected);
    State = connected ? TConnectState::Open : TConnectState::Failed;
    // A reason set while opening is kept; the general text only fills a gap.
    if (!connected && ErrorText.isEmpty())
        ErrorText = QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Verbindung fehlgeschlagen"));
    if (Box)
        Box->ShowResult(connected);
}

QString TQDPort::LossReason() const {
    std::lock_guard lock(LossLock);
    return LossText;
}

void TQDPort::NoteLoss(const QString& reason) {
    std::lock_guard lock(LossLock);
    LossText = reason;
}
