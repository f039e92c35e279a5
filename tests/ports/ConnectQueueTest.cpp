/*
 * Tests how ports connect and send without making the calling thread wait. Fake readers, held by a
 * shared future or flooding the decoder, stand in for slow and fast devices, while the echo tests
 * run a real UDP port on loopback. Elements attached to channel 69 send from inside a decode,
 * which drives the send queue into its limit, its drop counter and the back-pressure on another
 * port's input. Throughout, the element must be detached only after the ports that decode into it
 * have disconnected.
 */
#include "PortTestSupport.h"
#include "support/WaitFor.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "ports/PortList.h"
#include "ports/PortReader.h"
#include "ports/ReaderPort.h"
#include "ports/UdpPort.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace {

using namespace PortTest;

// A device that opens only when the gate opens, or fails after a long wait.
class TGatedReader final : public TPortReader {
public:
    TGatedReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
                 std::shared_future<void> gate)
        : TPortReader(decoder, port, feed, counters), Gate(std::move(gate)) {}
    // Stops here and not only in the base class, because the reader's thread calls the overrides
    // below and uses Gate, and both are gone once this destructor has finished.
    ~TGatedReader() override { Stop(); }

protected:
    // Gives up after 10 s and reports the device as not opened, so a gate that stays shut makes
    // the connect fail instead of hanging the test.
    bool OpenDevice() override { return Gate.wait_for(10s) == std::future_status::ready; }
    void HandleInput() override {}
    bool WriteDevice(std::string_view) override { return true; }
    void CloseDevice() override {}

private:
    std::shared_future<void> Gate;
};

class TGatedPort final : public TReaderPort {
public:
    TGatedPort(TTerminal& decoder, std::shared_future<void> gate)
        : TReaderPort(decoder, nullptr), Gate(std::move(gate)) {}
    ~TGatedPort() override { Disconnect(); }

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override {
        return std::make_unique<TGatedReader>(decoder, *this, feed, counters, Gate);
    }

private:
    std::shared_future<void> Gate;
};

TEST(NonBlockingConnect, TheGuiThreadServesEventsWhileDevicesOpen) {
    TTerminal terminal;
    TPortList ports;
    terminal.SetPorts(&ports);
    std::promise<void> gate;
    // Shared, because both ports wait for the same gate and a plain future can be waited for by
    // one holder only.
    const std::shared_future<void> opened = gate.get_future().share();
    ports.Add(std::make_unique<TGatedPort>(terminal, opened));
    ports.Add(std::make_unique<TGatedPort>(terminal, opened));

    terminal.Connect();
    EXPECT_TRUE(terminal.Connecting());
    // Only timer events handled on this thread open the devices: a Connect that waited for
    // them would have returned with both failed.
    int ticks = 0;
    QTimer tick;
    tick.setInterval(1);
    // Compares with == so that the promise is set once: the timer goes on ticking after the fifth
    // tick, and a second set_value would throw.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (++ticks == 5)
            gate.set_value();
    });
    tick.start();
    ASSERT_TRUE(WaitFor(
        [&] {
            terminal.PollConnection(); // the GUI's 10 ms poll
            return !terminal.Connecting();
        },
        20000));
    EXPECT_GE(ticks, 5);
    EXPECT_TRUE(terminal.Connected());
    terminal.Disconnect();
    // The list is declared after the terminal and so is destroyed first; the terminal must let go
    // of it before that.
    terminal.SetPorts(nullptr);
}

// A recalculation that sends on the port its frame came from, many times in one decode.
struct TEcho : TElementCore {
    TUDPPort* Target = nullptr;
    // A plain int read during decodes, so a test changes it only while no frame for channel 69 is
    // under way.
    int Repeats = 1;
    std::atomic<int> Accepted{0};
    void RecalculateNumeric() override {
        for (int i = 0; i < Repeats; ++i)
            if (Target->Send("#70F1;"))
                ++Accepted;
    }
};

class SendQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Device.Valid());
        Port = std::make_unique<TUDPPort>(Terminal);
        Port->SetLocalIp("127.0.0.1");
        Port->SetLocalPort("0");
        Port->SetClientIp("127.0.0.1");
        Port->SetClientPort(QString::number(Device.Port()));
        Echo.Target = Port.get();
        Terminal.AddDependent(69, &Echo);
        ASSERT_TRUE(Port->Connect());
        Port->StartReader();
    }
    // Disconnecting first ends the decodes, so none can be inside Echo when it is detached. Echo
    // is also declared after Port and would otherwise be destroyed while the reader still runs.
    void TearDown() override {
        Port->Disconnect();
        Terminal.ForgetElement(&Echo);
    }

    TTerminal Terminal;
    TUdpPeer Device;
    std::unique_ptr<TUDPPort> Port;
    TEcho Echo;
};

TEST_F(SendQueueTest, ASendInsideADecodeIsWrittenAfterTheDecoderLockIsFree) {
    const TWatchdog watchdog(30s, "a send to the decoding port waited for itself");
    // Both frames travel in one datagram, yet each answer is expected as a datagram of its own.
    Device.SendTo(Port->BoundPort(), "#69F1;#69F2;");
    std::string datagram;
    std::uint16_t from = 0;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Device.Receive(datagram, from, 5s));
        EXPECT_EQ(datagram, "#70F1;");
    }
    EXPECT_EQ(Echo.Accepted.load(), 2);
    EXPECT_EQ(Port->Counters().DroppedSends.load(), 0u);
}

TEST_F(SendQueueTest, AFullQueueDropsAndCountsInsteadOfWaiting) {
    const TWatchdog watchdog(60s, "a full send queue blocked the decoder");
    constexpr int Beyond = 7;
    // The decode queues its sends faster than they can leave, as writing waits until it ends. With
    // seven sends more than the queue holds, exactly MaxQueuedSends are accepted and seven are
    // dropped.
    Echo.Repeats = static_cast<int>(TPortReader::MaxQueuedSends) + Beyond;
    Device.SendTo(Port->BoundPort(), "#69F1;");
    ASSERT_TRUE(WaitUntil([&] { return Port->Counters().Frames.load() == 1; }));
    EXPECT_EQ(Port->Counters().DroppedSends.load(), static_cast<std::uint64_t>(Beyond));
    EXPECT_EQ(Echo.Accepted.load(), static_cast<int>(TPortReader::MaxQueuedSends));

    // The port goes on reading and writing afterwards.
    Echo.Repeats = 1;
    Device.SendTo(Port->BoundPort(), "#69F2;");
    ASSERT_TRUE(WaitUntil([&] { return Port->Counters().Frames.load() == 2; }));
    // Accepted keeps its earlier total, so one more send gives MaxQueuedSends + 1, which shows
    // that the queue was emptied in between.
    EXPECT_EQ(Echo.Accepted.load(), static_cast<int>(TPortReader::MaxQueuedSends) + 1);
}

// A port whose reader the test makes.
class TFakePort final : public TReaderPort {
public:
    using TMake = std::function<std::unique_ptr<TPortReader>(TTerminal&, TQDPort&, TTerminalFeed&,
                                                             TPortCounters&)>;
    TFakePort(TTerminal& decoder, TMake make)
        : TReaderPort(decoder, nullptr), Make(std::move(make)) {}
    ~TFakePort() override { Disconnect(); }

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override {
        return Make(decoder, *this, feed, counters);
    }

private:
    TMake Make;
};

// An input device that has a long run of frames ready at its first read.
class TFloodReader final : public TPortReader {
public:
    TFloodReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
                 int frames)
        : TPortReader(decoder, port, feed, counters), Frames(frames) {}
    ~TFloodReader() override { Stop(); }

protected:
    bool OpenDevice() override { return true; }
    void HandleInput() override {
        // Delivered is a member, so a further call continues the run instead of starting it again.
        // Checking for a stop before each frame keeps Stop from waiting for the rest of the flood.
        for (; Delivered < Frames && !StopRequested(); ++Delivered)
            Deliver("#69F1;");
    }
    bool WriteDevice(std::string_view) override { return true; }
    void CloseDevice() override {}

private:
    int Frames;
    int Delivered = 0;
};

// An output device that takes nothing until the gate opens.
class TStalledReader final : public TPortReader {
public:
    TStalledReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
                   std::shared_future<void> gate, std::atomic<int>& written)
        : TPortReader(decoder, port, feed, counters), Gate(std::move(gate)), Written(written) {}
    ~TStalledReader() override { Stop(); }

protected:
    bool OpenDevice() override { return true; }
    void HandleInput() override {}
    bool WriteDevice(std::string_view) override {
        // Waits without a time limit, so the gate must be opened before this reader can be
        // stopped. Written counts only what passed the gate.
        Gate.wait();
        ++Written;
        return true;
    }
    void CloseDevice() override {}

private:
    std::shared_future<void> Gate;
    std::atomic<int>& Written;
};

// An in/out channel: every value that arrives is forwarded to another port.
struct TForward : TElementCore {
    TQDPort* Target = nullptr;
    std::atomic<int> Accepted{0};
    void RecalculateNumeric() override {
        if (Target->Send("#70F1;"))
            ++Accepted;
    }
};

// The input decodes frames whose values are forwarded to an output that is stalled at first. Once
// the gate opens, each forwarded command must arrive, with none dropped on the way.
TEST(BackPressure, ForwardingFasterThanTheOutputTakesSlowsTheInputAndDropsNothing) {
    const TWatchdog watchdog(120s, "back-pressure held the input for good");
    // Enough to overflow the output's queue if nothing held the input back.
    static constexpr int Frames = static_cast<int>(TPortReader::MaxQueuedSends) + 1000;
    TTerminal terminal;
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    std::atomic<int> written{0};
    TForward forward; // outlives the readers that decode into it
    TFakePort output(terminal, [&](TTerminal& d, TQDPort& p, TTerminalFeed& f, TPortCounters& c) {
        return std::make_unique<TStalledReader>(d, p, f, c, opened, written);
    });
    TFakePort input(terminal, [](TTerminal& d, TQDPort& p, TTerminalFeed& f, TPortCounters& c) {
        return std::make_unique<TFloodReader>(d, p, f, c, Frames);
    });
    forward.Target = &output;
    terminal.AddDependent(69, &forward);
    ASSERT_TRUE(output.Connect());
    output.StartReader();
    ASSERT_TRUE(input.Connect());
    input.StartReader();

    // An input that nothing holds back decodes every frame in this time and overflows the
    // stalled output's queue; a held-back one is still near the high water mark.
    (void)WaitUntil([&] { return input.Counters().Frames.load() == std::uint64_t{Frames}; }, 1s);
    // Opened whether or not the wait above timed out: with working back-pressure the timeout is
    // the expected result, so its outcome is ignored.
    gate.set_value();
    EXPECT_TRUE(WaitUntil([&] { return written.load() == Frames; }, 60s));
    EXPECT_EQ(output.Counters().DroppedSends.load(), 0u);
    // Equal totals at each stage, decoded, accepted and written, show that holding the input back
    // delayed frames but lost none.
    EXPECT_EQ(forward.Accepted.load(), Frames);
    EXPECT_EQ(input.Counters().Frames.load(), static_cast<std::uint64_t>(Frames));

    // The input goes first because its decodes send to the output through forward. After both are
    // disconnected nothing calls forward, and it can be detached.
    input.Disconnect();
    output.Disconnect();
    terminal.ForgetElement(&forward);
}

} // namespace
