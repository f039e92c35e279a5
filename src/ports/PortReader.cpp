#include "PortReader.h"

#include "Capture.h"
#include "Framing.h"
#include "Port.h"
#include "core/Terminal.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

// The reader whose thread this is: a send from its own thread needs no hand-over.
thread_local const TPortReader* CurrentReader = nullptr;

// Commands waiting in all send queues together. While they are many, readers wait before
// decoding their next frames, so that forwarding slows the input down instead of filling the
// queues until they drop commands. A queue that does not drain (a stalled device) holds a
// reader back only briefly per batch.
std::atomic<std::size_t> GQueuedSends{0};
std::mutex GDrainLock;
std::condition_variable GDrained;
constexpr std::size_t QueuedHighWater = 8192;
constexpr auto LongestBackPressure = std::chrono::milliseconds(100);

void WaitForQueuesToDrain(const std::atomic<bool>& stopping) {
    if (GQueuedSends.load(std::memory_order_relaxed) <= QueuedHighWater)
        return;
    std::unique_lock lock(GDrainLock);
    GDrained.wait_for(lock, LongestBackPressure, [&stopping] {
        return GQueuedSends.load(std::memory_order_relaxed) <= QueuedHighWater ||
               stopping.load(std::memory_order_acquire);
    });
}

void Drained(std::size_t count) {
    if (count == 0)
        return;
    const std::size_t before = GQueuedSends.fetch_sub(count, std::memory_order_relaxed);
    if (before > QueuedHighWater && before - count <= QueuedHighWater) {
        // Under the lock, so a reader between its check and its wait cannot miss this.
        std::lock_guard lock(GDrainLock);
        GDrained.notify_all();
    }
}

} // namespace

TTerminalFeed& NoTerminalFeed() {
    static TTerminalFeed none;
    return none;
}

TPortReader::TPortReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed,
                         TPortCounters& counters)
    : Port(port), Counters(counters), Decoder(decoder), Feed(feed),
      LineParser(port.DataFormat.LineOptions(), port.DataFormat.Labels), LineSink(decoder, port),
      CaptureSource(port.Description().toStdString()) {}

TPortReader::~TPortReader() {
    // Subclasses have stopped the thread already, while their device operations existed.
    Stop();
}

void TPortReader::BeginOpen() {
    Thread = std::thread([this] { Run(); });
}

TPortReader::TOpenResult TPortReader::OpenResult() {
    std::lock_guard lock(Lock);
    return OpenState;
}

QString TPortReader::OpenError() {
    std::lock_guard lock(Lock);
    return OpenFailure;
}

void TPortReader::SetOpenError(const QString& text) {
    std::lock_guard lock(Lock);
    OpenFailure = text;
}

void TPortReader::WaitOpened() {
    if (!Thread.joinable())
        return;
    std::unique_lock lock(Lock);
    Changed.wait(lock, [this] { return OpenState != TOpenResult::Pending; });
}

bool TPortReader::Open() {
    BeginOpen();
    WaitOpened();
    return OpenResult() == TOpenResult::Opened;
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
    if (InsideDecode())
        return Enqueue(text);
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
        if (!opened && OpenFailure.isEmpty())
            OpenFailure =
                QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Verbindung fehlgeschlagen"));
        OpenState = opened ? TOpenResult::Opened : TOpenResult::Failed;
        Dispatcher = dispatcher;
    }
    Changed.notify_all();

    if (opened) {
        // Connected but not yet reading: sends are served already.
        for (;;) {
            {
                std::unique_lock lock(Lock);
                Wake.wait(lock, [this] {
                    return Started || StopRequested() || Pending || !Queued.empty();
                });
                if (StopRequested() || (Started && Pending == nullptr))
                    break;
            }
            ServeSend();
            WriteQueued();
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

bool TPortReader::Enqueue(std::string_view text) {
    std::lock_guard lock(Lock);
    if (Ending)
        return false;
    if (Queued.size() >= MaxQueuedSends) {
        Counters.DroppedSends.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    const bool first = Queued.empty();
    Queued.emplace_back(text);
    GQueuedSends.fetch_add(1, std::memory_order_relaxed);
    QueuedWaiting.store(true, std::memory_order_release);
    // The reader writes its own queue when it lets the decoder lock go; another one may sleep.
    if (first && CurrentReader != this)
        WakeReader();
    return true;
}

void TPortReader::WriteQueued() {
    {
        std::lock_guard lock(Lock);
        Writing.swap(Queued);
        QueuedWaiting.store(false, std::memory_order_release);
    }
    WriteDeviceAll(Writing);
    Drained(Writing.size());
    Writing.clear();
}

void TPortReader::EndSends() {
    {
        std::lock_guard lock(Lock);
        Ending = true;
        Drained(Queued.size());
        Queued.clear();
        QueuedWaiting.store(false, std::memory_order_release);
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
    return Wake.wait_for(
        lock, limit, [this] { return StopRequested() || Pending != nullptr || !Queued.empty(); });
}

std::unique_lock<std::mutex> TPortReader::LockDecoder() {
    // Nobody holding the decoder lock waits for this thread (their commands are queued), so
    // blocking here is safe; what this thread owes others is done before it blocks.
    ServeSendIfPending();
    if (QueuedWaiting.load(std::memory_order_acquire))
        WriteQueued();
    WaitForQueuesToDrain(Stopping);
    return std::unique_lock(Decoder.DecoderMutex());
}

bool TPortReader::HoldDecoder() {
    ServeSendIfPending();
    if (StopRequested())
        return false;
    if (!DecoderHeld.owns_lock()) {
        DecoderHeld = LockDecoder();
        FramesUnderLock = 0;
    }
    return true;
}

void TPortReader::ShowDelivered(std::string_view text, bool processed) {
    if (!Port.ShowInTerminal.load(std::memory_order_relaxed))
        return;
    // Under the decoder lock: a feed only takes a short lock of its own (see TTerminalFeed),
    // and letting the decoder lock go for every frame would halve the rate.
    // Cut to a command's length, never inside a character; framing already cuts commands, but
    // the buffer must not rely on it.
    char quoted[Framing::MaxLength + 2];
    std::size_t shown = std::min(text.size(), Framing::MaxLength);
    while (shown < text.size() && shown > 0 &&
           (static_cast<unsigned char>(text[shown]) & 0xC0) == 0x80)
        --shown;
    quoted[0] = '\'';
    std::copy_n(text.begin(), shown, quoted + 1);
    quoted[shown + 1] = '\'';
    Feed.AddCommand(std::string_view(quoted, shown + 2), processed);
}

void TPortReader::Deliver(std::string_view frame) {
    if (!HoldDecoder())
        return;
    const bool processed = Decoder.Decode(frame, &Port);
    if (TCapture::Active())
        StageForCapture(frame);
    ShowDelivered(frame, processed);
    if (++FramesUnderLock == BatchFrames) {
        EndOfRead();
    }
    if (Framing::IsCommand(frame))
        Bump(Counters.Recognised);
    Counters.Frames.store(Counters.Frames.load(std::memory_order_relaxed) + 1,
                          std::memory_order_release);
}

bool TPortReader::ReadsLines() const {
    return Port.DataFormat.Lines();
}

void TPortReader::TDecoderSink::Number(int channel, double value) {
    Processed = Decoder.SetNumber(channel, value, &Port) || Processed;
}

void TPortReader::TDecoderSink::Text(int channel, std::string_view text) {
    Processed = Decoder.SetText(channel, text, &Port) || Processed;
}

void TPortReader::DeliverLine(std::string_view line) {
    if (!HoldDecoder())
        return;
    LineParser.SetOptions(Port.DataFormat.LineOptions());
    LineSink.Processed = false;
    const TLineResult result = LineParser.Parse(line, LineSink);
    if (TCapture::Active())
        StageForCapture(line);
    ShowDelivered(line, LineSink.Processed);
    if (++FramesUnderLock == BatchFrames)
        EndOfRead();
    if (result.Values != 0) {
        Bump(Counters.Values, static_cast<std::uint64_t>(result.Values));
        Bump(Counters.Recognised, static_cast<std::uint64_t>(result.Values));
    } else {
        Bump(Counters.EmptyLines);
        const std::size_t hash = line.find('#');
        if (hash != std::string_view::npos && line.find(';', hash) != std::string_view::npos)
            Bump(Counters.CommandLines);
    }
    if (result.Dropped != 0)
        Bump(Counters.DroppedValues, static_cast<std::uint64_t>(result.Dropped));
    Bump(Counters.Lines);
}

void TPortReader::DeliverMessageLines(std::string_view message) {
    const auto deliver = [this](std::string_view line) { DeliverLine(line); };
    MessageSplitter.Feed(message.data(), message.size(), deliver);
    MessageSplitter.Finish(deliver);
    CountOverlong(MessageSplitter.TakeOverlong());
}

void TPortReader::StageForCapture(std::string_view frame) {
    if (CaptureCount == 0) {
        CaptureFrames.clear();
        CaptureTime = std::chrono::steady_clock::now(); // the frames of one read came together
    }
    const auto size = static_cast<std::uint16_t>(std::min<std::size_t>(frame.size(), 0xFFFF));
    CaptureFrames.append(reinterpret_cast<const char*>(&size), sizeof size);
    CaptureFrames.append(frame.data(), size);
    ++CaptureCount;
}

void TPortReader::HandOverCapture() {
    TCapture::Append(CaptureSource, CaptureTime, CaptureFrames, CaptureCount);
    CaptureCount = 0;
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

void TPortReader::MarkLost(const QString& reason) {
    Port.NoteLoss(reason); // before the loss shows, so whoever sees it finds the reason
    MarkLost();
}
