/*
 * Carries a port through connecting, reading, loss and retry, driven by its owner's polling.
 * BeginConnect creates a reader, PollConnect turns its open result into a decision, and
 * StartReader lets it read and sets Link to Up. From there PollLink moves Link through Lost and
 * Retrying back to Up, with a new reader for each attempt, until Disconnect sets it to Down.
 * Senders on other threads use the reader under a shared ThreadLock, so it is replaced or freed
 * only under the exclusive one.
 */
#include "ReaderPort.h"

#include <chrono>

TReaderPort::TReaderPort(TTerminal& decoder, TTerminalFeed* feed) : Decoder(decoder), Feed(feed) {}

TReaderPort::~TReaderPort() {
    Disconnect();
}

void TReaderPort::BeginConnect() {
    // Asks the base directly, because the override would settle a finished open as a side effect.
    if (Connected() || TQDPort::PollConnect() == TConnectState::Opening)
        return;
    Disconnect(); // a reader left from a failed connect
    Figures.Reset();
    ForgetLoss();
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
    // Decide has settled the attempt, so the state is read afresh; the base call also avoids
    // recursing into this override.
    return TQDPort::PollConnect();
}

bool TReaderPort::Connect() {
    BeginConnect();
    if (Thread)
        Thread->WaitOpened();
    return PollConnect() == TConnectState::Open;
}

void TReaderPort::Disconnect() {
    // Must be worked out before Link is reset below. The last case catches a reader that has lost
    // its device before PollLink noticed.
    const bool wasLost = Link == TLinkState::Lost || Link == TLinkState::Retrying ||
                         (Link == TLinkState::Up && Thread && Thread->Lost());
    Link = TLinkState::Down;
    ShownSeconds = -1;
    LinkDown.store(false, std::memory_order_release);
    SetConnected(false);
    SetClosed();
    DropThread();
    if (wasLost) {
        // Closed while waiting to come back: the box keeps saying why it was down.
        SetLastError(LossReason());
        if (Box)
            Box->ShowResult(false);
    }
}

void TReaderPort::DropThread() {
    if (!Thread)
        return;
    // Stop first: it makes senders waiting on the reader give up, so they release ThreadLock.
    Thread->Stop();
    if (Thread->OnOwnThread())
        return; // asked from inside its own decode: freed by the next connect or disconnect
    // Waits until every sender has left Send, so none is still using the reader when it is freed.
    std::unique_lock lock(ThreadLock);
    Thread.reset();
}

void TReaderPort::StartReader() {
    if (Thread && Connected()) {
        Thread->Start();
        Link = TLinkState::Up;
    }
}

bool TReaderPort::ConnectionLost() {
    return Link == TLinkState::Lost || Link == TLinkState::Retrying || (Thread && Thread->Lost());
}

TQDPort::TLinkState TReaderPort::PollLink() {
    switch (Link) {
    case TLinkState::Down:
        break;
    case TLinkState::Up:
        if (Thread && Thread->Lost())
            EnterLost();
        break;
    case TLinkState::Lost:
        // Due comes first because PresenceCheckDue uses up its turn when it answers true.
        if (!Policy.Due() && Policy.PresenceCheckDue()) {
            // A device that was missing and is there again is tried at once.
            if (!DevicePresent()) {
                DeviceMissed = true;
            } else if (DeviceMissed) {
                DeviceMissed = false;
                Policy.RetryNow();
            }
        }
        // Also true right after RetryNow above, so a returned device is tried within the same
        // poll.
        if (Policy.Due())
            BeginRetry();
        else
            ShowLost();
        break;
    case TLinkState::Retrying:
        // A missing reader counts as a failed attempt; otherwise Link would stay at Retrying for
        // good.
        switch (Thread ? Thread->OpenResult() : TPortReader::TOpenResult::Failed) {
        case TPortReader::TOpenResult::Pending:
            break;
        case TPortReader::TOpenResult::Opened:
            Thread->Start();
            Link = TLinkState::Up;
            ShownSeconds = -1;
            Policy.Succeeded();
            ForgetLoss();
            SetLastError({});
            SetConnected(true);
            LinkDown.store(false, std::memory_order_release);
            if (Box)
                Box->ShowLinkBack();
            break;
        case TPortReader::TOpenResult::Failed:
            if (Thread)
                NoteLoss(Thread->OpenError());
            DropThread();
            Policy.Failed();
            // Only a device seen missing can cut the wait short; one that is present but fails to
            // open waits out the full delay.
            DeviceMissed = !DevicePresent();
            Link = TLinkState::Lost;
            ShownSeconds = -1;
            ShowLost();
            break;
        }
        break;
    }
    return Link;
}

void TReaderPort::EnterLost() {
    // Sends fail at once from now on instead of going to a reader that writes nowhere.
    SetConnected(false);
    LinkDown.store(true, std::memory_order_release);
    if (LossReason().isEmpty())
        NoteLoss(QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Verbindung verloren")));
    DropThread(); // it has closed its device already and only waits to be stopped
    Policy.Lost();
    DeviceMissed = !DevicePresent();
    Link = TLinkState::Lost;
    ShownSeconds = -1;
    ShowLost();
}

// Unlike BeginConnect, this resets neither the figures nor the loss reason, so counts run on
// across retries and ShowLost can still name the cause. Sends keep failing until PollLink finds
// the new reader open.
void TReaderPort::BeginRetry() {
    std::unique_ptr<TPortReader> reader =
        MakeReader(Decoder, Feed ? *Feed : NoTerminalFeed(), Figures);
    reader->BeginOpen();
    {
        std::unique_lock lock(ThreadLock);
        Thread = std::move(reader);
    }
    Link = TLinkState::Retrying;
    ShownSeconds = -1;
    ShowLost();
}

void TReaderPort::ShowLost() {
    int seconds = 0;
    if (Link == TLinkState::Lost) {
        const auto left = Policy.Remaining();
        // Rounds up, so 1001 ms shows as 2. An expired wait still shows 1, because 0 stands for an
        // attempt in progress.
        seconds = static_cast<int>((left.count() + 999) / 1000);
        seconds = seconds < 1 ? 1 : seconds;
    }
    // Polls come far more often than the number changes. Setting ShownSeconds to -1 beforehand
    // forces an update, since seconds is never negative.
    if (seconds == ShownSeconds)
        return;
    ShownSeconds = seconds;
    SetLastError(LossReason()); // the interface sheet's list of failures names it too
    if (Box)
        Box->ShowLinkLost(LossReason(), seconds);
}

bool TReaderPort::Send(std::string_view text) {
    if (!Connected())
        return false;
    // Shared, so several threads can send at once while the reader stays alive for the length of
    // the call.
    std::shared_lock lock(ThreadLock);
    return Thread && Thread->Send(text);
}
