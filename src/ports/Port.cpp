#include "Port.h"

void TQDPort::BeginConnect() {
    Decide(OpenNow());
}

bool TQDPort::Connect() {
    BeginConnect();
    return PollConnect() == TConnectState::Open;
}

void TQDPort::Decide(bool connected) {
    SetConnected(connected);
    State = connected ? TConnectState::Open : TConnectState::Failed;
    if (Box)
        Box->ShowResult(connected);
}
