#include "ReaderPort.h"

TReaderPort::TReaderPort(TTerminal& decoder, TTerminalFeed* feed) : Decoder(decoder), Feed(feed) {}

TReaderPort::~TReaderPort() {
    Disconnect();
}

bool TReaderPort::Connect() {
    if (Connected())
        return true;
    Disconnect(); // a reader left from a failed connect
    Figures.Reset();
    std::unique_ptr<TPortReader> reader =
        MakeReader(Decoder, Feed ? *Feed : NoTerminalFeed(), Figures);
    const bool opened = reader->Open();
    {
        std::unique_lock lock(ThreadLock);
        Thread = std::move(reader);
    }
    SetConnected(opened);
    return TQDPort::Connect();
}

void TReaderPort::Disconnect() {
    SetConnected(false);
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
