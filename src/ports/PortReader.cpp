#include "PortReader.h"

#include "Framing.h"
#include "Port.h"
#include "core/Terminal.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <thread>

namespace {

// The reader whose thread this is, so that a send from inside its own decode (an in/out
// channel forwarding a value to the same port) writes at once instead of waiting for itself.
thread_local const TPortReader* CurrentReader = nullptr;

constexpr int SpinRounds = 64;
constexpr std::chrono::microseconds FirstDecoderWait{20};
constexpr std::chrono::microseconds LongestDecoderWait{1000};

} // namespace

TTerminalFeed& NoTerminalFeed() {
    static TTerminalFeed none;
    return none;
}

TPortReader::TPortReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed,
                         TPortCounters& counters)
    : Port(port), Counters(counters), Decoder(decoder), Feed(feed) {}

TPortReader::~TPortReader() {
    // Subclasses have stopped the thread already, while their device operations existed.
    Stop();
}

bool TPortReader::Open() {
    Thread = std::thread([this] { Run(); });
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return OpenState != TOpenState::Pending; });
    return OpenState == TOpenState::Opened;
}

void TPortReader::Start() {
    {
        std::lock_guard lock(Lock);
        Started = true;
    }
    Wake.notify_all();
}

void TPortReader::WakeReader() {
    // Under Lock: the thread forgets its dispatcher before the dispatcher is freed.
    if (Dispatcher != nullptr)
        Dispatcher->wakeUp();
    Wake.notify_all();
}

void TPortReader::Stop() {
    if (!Thread.joinable())
        return;
    {
        std::lock_guard lock(Lock);
        Stopping.store(true, std::memory_order_release);
        WakeReader();
    }
    if (CurrentReader == this)
        return; // asked from inside its own decode: it ends when the decode returns
    Thread.join();
}

bool TPortReader::OnOwnThread() const {
    return CurrentReader == this;
}

bool TPortReader::Send(std::string_view text) {
    if (CurrentReader == this)
        return WriteDevice(text);
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return Pending == nullptr || Ending; });
    if (Ending)
        return false;
    TSendRequest request{text};
    Pending = &request;
    SendPending.store(true, std::memory_order_release);
    WakeReader();
    Changed.wait(lock, [&request] { return request.Done; });
    return request.Ok;
}

void TPortReader::Run() {
    CurrentReader = this;
    // An event loop object gives this thread an event dispatcher, which the device objects'
    // notifiers need; the reader then sleeps in that dispatcher.
    QEventLoop loop;
    QAbstractEventDispatcher* const dispatcher = QThread::currentThread()->eventDispatcher();
    const bool opened = dispatcher != nullptr && OpenDevice();
    {
        std::lock_guard lock(Lock);
        OpenState = opened ? TOpenState::Opened : TOpenState::Failed;
        Dispatcher = dispatcher;
    }
    Changed.notify_all();

    if (opened) {
        // Connected but not yet reading: sends are served already.
        for (;;) {
            {
                std::unique_lock lock(Lock);
                Wake.wait(lock, [this] { return Started || StopRequested() || Pending; });
                if (StopRequested() || (Started && Pending == nullptr))
                    break;
            }
            ServeSend();
        }
        while (!StopRequested()) {
            ServeSendIfPending();
            HandleInput();
            EndOfRead();
            if (StopRequested())
                break;
            // Sleeps until the device has news or a sender or Stop wakes the thread. A wake-up
            // given before this call is not lost: the dispatcher keeps it.
            dispatcher->processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    EndSends();
    CloseDevice();
    {
        std::lock_guard lock(Lock);
        Dispatcher = nullptr;
    }
}

void TPortReader::ServeSend() {
    TSendRequest* request = nullptr;
    {
        std::lock_guard lock(Lock);
        request = Pending;
    }
    if (request == nullptr)
        return;
    EndOfRead(); // a write may take a while: not under the decoder lock
    // The sender waits for Done, so its text stays valid while it is written.
    const bool ok = WriteDevice(request->Text);
    {
        std::lock_guard lock(Lock);
        request->Ok = ok;
        request->Done = true;
        Pending = nullptr;
        SendPending.store(false, std::memory_order_release);
    }
    Changed.notify_all();
}

void TPortReader::EndSends() {
    {
        std::lock_guard lock(Lock);
        Ending = true;
        if (Pending != nullptr) {
            Pending->Done = true;
            Pending->Ok = false;
            Pending = nullptr;
            SendPending.store(false, std::memory_order_release);
        }
    }
    Changed.notify_all();
}

bool TPortReader::WaitForWork(std::chrono::microseconds limit) {
    std::unique_lock lock(Lock);
    return Wake.wait_for(lock, limit, [this] { return StopRequested() || Pending != nullptr; });
}

std::unique_lock<std::mutex> TPortReader::LockDecoder() {
    std::unique_lock decoder(Decoder.DecoderMutex(), std::try_to_lock);
    auto wait = FirstDecoderWait;
    for (int round = 0; !decoder.owns_lock(); ++round) {
        // The holder may be a decoding thread that forwards a value to this port and waits for
        // this thread to write it; blocking on the lock would deadlock both.
        ServeSendIfPending();
        if (StopRequested())
            break;
        if (round < SpinRounds) {
            std::this_thread::yield();
        } else {
            WaitForWork(wait);
            wait = std::min(wait * 2, LongestDecoderWait);
        }
        decoder.try_lock();
    }
    return decoder;
}

void TPortReader::Deliver(std::string_view frame) {
    ServeSendIfPending();
    if (StopRequested())
        return;
    if (!DecoderHeld.owns_lock()) {
        DecoderHeld = LockDecoder();
        if (!DecoderHeld.owns_lock())
            return;
        FramesUnderLock = 0;
    }
    const bool processed = Decoder.Decode(frame, &Port);
    if (Port.ShowInTerminal.load(std::memory_order_relaxed)) {
        DecoderHeld.unlock(); // the feed is someone else's code: never call it under the lock
        char quoted[Framing::MaxLength + 2];
        quoted[0] = '\'';
        std::copy(frame.begin(), frame.end(), quoted + 1);
        quoted[frame.size() + 1] = '\'';
        Feed.AddCommand(std::string_view(quoted, frame.size() + 2), processed);
    } else if (++FramesUnderLock == BatchFrames) {
        DecoderHeld.unlock();
    }
    Counters.Frames.store(Counters.Frames.load(std::memory_order_relaxed) + 1,
                          std::memory_order_release);
}

void TPortReader::ShowChars(std::string_view chars) {
    if (Port.ShowInTerminal.load(std::memory_order_relaxed))
        Feed.AddChars(chars);
}

void TPortReader::ShowChar(char c) {
    if (Port.ShowInTerminal.load(std::memory_order_relaxed))
        Feed.AddChar(c);
}

void TPortReader::ReadFailed() {
    EndOfRead();
    Counters.ReadErrors.fetch_add(1, std::memory_order_relaxed);
    const auto wait = Backoff.Failed();
    if (wait.count() > 0)
        WaitForWork(wait);
}

void TPortReader::MarkLost() {
    Counters.ReadErrors.fetch_add(1, std::memory_order_relaxed);
    DeviceLost.store(true, std::memory_order_release);
}
