#pragma once

#include "ReadBackoff.h"
#include "TerminalFeed.h"
#include "core/LineValues.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class QAbstractEventDispatcher;
class TQDPort;
class TTerminal;

// Figures of one port's current or last connection. Written by its reader thread, read anywhere.
struct TPortCounters {
    // Frames handed to the decoder, accepted or not.
    std::atomic<std::uint64_t> Frames{0};
    // Failed reads, including the one that showed the device had gone.
    std::atomic<std::uint64_t> ReadErrors{0};
    // Datagrams dropped because they came from another host than the configured device.
    std::atomic<std::uint64_t> ForeignDatagrams{0};
    // Commands produced inside a decode that found the port's send queue full.
    std::atomic<std::uint64_t> DroppedSends{0};
    // What the system lost before the data reached the reader: datagrams dropped at a full
    // receive queue, or bytes lost to an overrun a serial driver reports.
    std::atomic<std::uint64_t> SystemDrops{0};
    // The receive buffer the system granted, in bytes (0: not known), and whether it granted
    // less than was asked for.
    std::atomic<int> ReceiveBuffer{0};
    std::atomic<bool> ReceiveBufferCapped{false};
    // Bytes received, and the well-formed commands and the values found in them: bytes with
    // nothing recognised hint at the wrong data format.
    std::atomic<std::uint64_t> Bytes{0};
    std::atomic<std::uint64_t> Recognised{0};
    // In the lines format: lines read, lines among them without a value, lines without a
    // value that look like commands, values taken, values with no channel left, and lines
    // dropped for their length.
    std::atomic<std::uint64_t> Lines{0};
    std::atomic<std::uint64_t> EmptyLines{0};
    std::atomic<std::uint64_t> CommandLines{0};
    std::atomic<std::uint64_t> Values{0};
    std::atomic<std::uint64_t> DroppedValues{0};
    std::atomic<std::uint64_t> OverlongLines{0};

    void Reset() {
        ResetRecognition();
        Frames.store(0, std::memory_order_relaxed);
        ReadErrors.store(0, std::memory_order_relaxed);
        ForeignDatagrams.store(0, std::memory_order_relaxed);
        DroppedSends.store(0, std::memory_order_relaxed);
        SystemDrops.store(0, std::memory_order_relaxed);
        ReceiveBuffer.store(0, std::memory_order_relaxed);
        ReceiveBufferCapped.store(false, std::memory_order_relaxed);
    }

    // The figures of what was received and recognised, and of lines.
    void ResetRecognition() {
        for (auto* figure : {&Bytes, &Recognised, &Lines, &EmptyLines, &CommandLines, &Values,
                             &DroppedValues, &OverlongLines})
            figure->store(0, std::memory_order_relaxed);
    }
};

// A feed that shows nothing, for ports created without a terminal view.
TTerminalFeed& NoTerminalFeed();

// The reader thread of one port. The thread creates, uses and frees the device object, so every
// device call happens on it: the reads, and the writes that other threads hand to it. A write
// therefore never overlaps a read. The thread sleeps in its event dispatcher until the device
// has data or a sender wakes it, so a send waits only for the frame being decoded.
// A command produced inside a decode (an in/out channel forwarding a value) must not wait while
// its thread holds the decoder lock: it goes to a bounded queue that the reader writes once it
// holds no decoder lock itself.
//
// Like every Qt device object, it needs the program's application object to exist; without
// one the thread has no event dispatcher and the port does not open.
// Subclasses supply the device operations and must call Stop() in their destructor.
class TPortReader {
public:
    // Frames decoded under one taking of the decoder lock: taking it costs about as much as a
    // decode, and other readers and the GUI still get their turn every few microseconds.
    static constexpr int BatchFrames = 64;
    // Commands waiting in the send queue; more are dropped and counted. Far above what the
    // reader can fall behind between two writes.
    static constexpr std::size_t MaxQueuedSends = 65536;

    enum class TOpenResult { Pending, Opened, Failed };

    TPortReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters);
    TPortReader(const TPortReader&) = delete;
    TPortReader& operator=(const TPortReader&) = delete;
    virtual ~TPortReader();

    // Starts the thread, which opens the device and then waits for Start(). Returns at once;
    // OpenResult tells the outcome. Call once.
    void BeginOpen();
    [[nodiscard]] TOpenResult OpenResult();
    // Why the device did not open, in words for the user; empty unless OpenResult is Failed.
    [[nodiscard]] QString OpenError();
    // Waits until the device has opened or failed: for tools and tests, never the GUI thread.
    void WaitOpened();
    // BeginOpen and WaitOpened; true when the device opened.
    bool Open();
    // Lets an opened reader read.
    void Start();
    // Asks the thread to end and joins it; the thread closes and frees the device on its way
    // out. Sends in progress or arriving later fail. Does nothing for a thread never started.
    void Stop();
    // Writes the text to the device; true only when the device took all of it. Inside a
    // decode the text is queued instead, and true means it was queued.
    bool Send(std::string_view text);

    // True on the reader's own thread (inside one of its decodes).
    [[nodiscard]] bool OnOwnThread() const;

    // True once the device has gone (the thread has closed it and reads no more).
    [[nodiscard]] bool Lost() const { return DeviceLost.load(std::memory_order_acquire); }

protected:
    // The device operations, all called on the reader thread.
    virtual bool OpenDevice() = 0;
    // Handles all that the device has received so far, without waiting, and notices failures.
    virtual void HandleInput() = 0;
    virtual bool WriteDevice(std::string_view text) = 0;
    // Writes queued commands in order, each as a write of its own; a device that can hand
    // several writes to the system at once overrides this.
    virtual void WriteDeviceAll(const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            WriteDevice(text);
    }
    virtual void CloseDevice() = 0;

    // OpenDevice tells why it failed (for example "Gerät nicht gefunden").
    void SetOpenError(const QString& text);

    // Decodes one frame under the decoder lock and shows it in the terminal when asked to.
    // The lock is kept for the following frames of the same read, up to BatchFrames of them;
    // EndOfRead() lets it go.
    void Deliver(std::string_view frame);
    // Called after the frames of one read (a datagram, a chunk of the stream).
    void EndOfRead() {
        if (DecoderHeld.owns_lock())
            DecoderHeld.unlock();
        if (CaptureCount != 0)
            HandOverCapture();
        if (QueuedWaiting.load(std::memory_order_acquire))
            WriteQueued();
    }
    // True when the port reads lines of values instead of commands; asked at every read, so
    // a switch takes effect while connected.
    [[nodiscard]] bool ReadsLines() const;
    // Counts the bytes of one read.
    void CountBytes(std::size_t size) { Bump(Counters.Bytes, size); }
    // Reads the values of one line (without its line end) into the channels under the
    // decoder lock, batched like Deliver, and shows the line in the terminal when asked to.
    void DeliverLine(std::string_view line);
    // Every line of one message (a datagram, an MQTT payload); its end ends its last line.
    void DeliverMessageLines(std::string_view message);
    // Counts lines dropped for their length.
    void CountOverlong(std::uint64_t lines) {
        if (lines != 0)
            Bump(Counters.OverlongLines, lines);
    }
    // Shows received characters in the terminal when this port is the terminal's port.
    void ShowChars(std::string_view chars);
    void ShowChar(char c);
    [[nodiscard]] bool StopRequested() const { return Stopping.load(std::memory_order_acquire); }
    // Carries out a send that another thread has handed over, if there is one.
    void ServeSendIfPending() {
        if (SendPending.load(std::memory_order_acquire))
            ServeSend();
        if (QueuedWaiting.load(std::memory_order_acquire))
            WriteQueued();
    }
    // Waits up to `limit`, or until a send or Stop comes: lets a busy device's next data
    // gather, so that one wake-up of the thread reads much of it.
    void Gather(std::chrono::microseconds limit) { WaitForWork(limit); }
    // A read failed without the device being gone: counts it and backs off when it repeats.
    void ReadFailed();
    void ReadSucceeded() { Backoff.Succeeded(); }
    // The device has gone; the subclass has closed it. Counts the failed read.
    void MarkLost();
    // The same, with why the device went, in words for the user (a German source text).
    void MarkLost(const QString& reason);

    TQDPort& Port;
    TPortCounters& Counters;

    // Only the reader thread writes the figures: no read-modify-write needed.
    static void Bump(std::atomic<std::uint64_t>& figure, std::uint64_t by = 1) {
        figure.store(figure.load(std::memory_order_relaxed) + by, std::memory_order_release);
    }

private:
    // Hands the values of a line to the decoder as from this port.
    class TDecoderSink final : public TValueSink {
    public:
        TDecoderSink(TTerminal& decoder, const TQDPort& port) : Decoder(decoder), Port(port) {}
        void Number(int channel, double value) override;
        void Text(int channel, std::string_view text) override;
        TTerminal& Decoder;
        const TQDPort& Port;
        bool Processed = false;
    };

    struct TSendRequest {
        std::string_view Text;
        bool Done = false;
        bool Ok = false;
    };

    void Run();
    void WakeReader();
    void ServeSend();
    bool Enqueue(std::string_view text);
    // Writes the queued commands; never under the decoder lock.
    void WriteQueued();
    void EndSends();
    bool WaitForWork(std::chrono::microseconds limit);
    std::unique_lock<std::mutex> LockDecoder();
    // Takes the decoder lock for the next frame of a run unless it is held already; false
    // when a stop was asked for.
    bool HoldDecoder();
    // Shows a delivered frame or line in the terminal when this port is the terminal's port.
    void ShowDelivered(std::string_view text, bool processed);
    void StageForCapture(std::string_view frame);
    void HandOverCapture();

    TTerminal& Decoder;
    TTerminalFeed& Feed;
    std::thread Thread;
    QAbstractEventDispatcher* Dispatcher = nullptr; // the thread's, while it runs; under Lock
    TReadBackoff Backoff;                           // reader thread only
    // The lines format's reading; reader thread only.
    TLineParser LineParser;
    TDecoderSink LineSink;
    TLineSplitter MessageSplitter;
    // The decoder lock while a run of frames is decoded; reader thread only.
    std::unique_lock<std::mutex> DecoderHeld;
    int FramesUnderLock = 0;
    // Frames of the current read waiting for the capture, handed over once the decoder lock
    // is let go; reader thread only.
    std::string CaptureSource;
    std::string CaptureFrames;
    std::uint32_t CaptureCount = 0;
    std::chrono::steady_clock::time_point CaptureTime;

    std::mutex Lock;
    std::condition_variable Wake;    // the reader waits on it
    std::condition_variable Changed; // senders and Open wait on it
    TOpenResult OpenState = TOpenResult::Pending;
    QString OpenFailure; // under Lock
    bool Started = false;
    bool Ending = false; // no more sends are taken
    TSendRequest* Pending = nullptr;
    std::atomic<bool> SendPending{false};
    std::vector<std::string> Queued;  // under Lock
    std::vector<std::string> Writing; // reader thread only
    std::atomic<bool> QueuedWaiting{false};
    std::atomic<bool> Stopping{false};
    std::atomic<bool> DeviceLost{false};
};
