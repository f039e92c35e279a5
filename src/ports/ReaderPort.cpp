#include "ReaderPort.h"

TReaderPort::TReaderPort(TTerminal& decoder, TTerminalFeed* feed) : Decoder(decoder), Feed(feed) {}

TReaderPort::~TReaderPort() {
    Disconnect();
}

void TReaderPort::BeginConnect() {
    if (Connected() || TQDPort::PollConnect() == TConnectState::Opening)
        return;
    Disconnect(); // a reader left from a failed connect
    Figures.Reset();
    std::unique_ptr<TPortReader> reader =
        MakeReader(Decoder, Feed ? *Feed : NoTerminalFeed(), Figures);
    reader->BeginOpen();
    {
        std::unique_lock lock(ThreadLock);
        Thread = std::move(reader);
    }
    SetOpening();
}

TQDPort::TConnectState TReaderPort::PollConnect() {
    const TConnectState state = TQDPort::PollConnect();
    if (state != TConnectState::Opening || !Thread)
        return state;
    switch (Thread->OpenResult()) {
    case TPortReader::TOpenResult::Pending:
        return state;
    case TPortReader::TOpenResult::Opened:
        Decide(true);
        break;
    case TPortReader::TOpenResult::Failed:
        SetLastError(Thread->OpenError());
        Decide(false);
        break;
    }
    return TQDPort::PollConnect();
}

bool TReaderPort::Connect() {
    BeginConnect();
    if (Thread)
        Thread->WaitOpened();
    return PollConnect() == TConnectState::Open;
}

void TReaderPort::Disconnect() {
    SetConnected(false);
    SetClosed();
    if (!Thread)
        return;
    // Stop first: it makes senders waiting on the reader give up, so they release ThreadLock.
    Thread->Stop();
    if (Thread->OnOwnThread())
        return; // asked from inside its own decode: freed by the next connect or disconnect
    std::unique_lock lock(ThreadLock);
    Thread.reset();
}

void TReaderPort::StartReader() {
    if (Thread && Connected())
        Thread->Start();
}

bool TReaderPort::ConnectionLost() {
    return Thread && Thread->Lost();
}

bool TReaderPort::Send(std::string_view text) {
    if (!Connected())
        return false;
    std::shared_lock lock(ThreadLock);
    return Thread && Thread->Send(text);
}
