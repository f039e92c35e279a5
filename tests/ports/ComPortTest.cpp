#include "PortTestSupport.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/PortList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace PortTest;

// A serial port on a fresh pseudo-terminal, connected and reading.
class ComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Pty.Valid());
        Port = std::make_unique<TComPort>(Terminal, &Feed);
        Port->SetPortName(QString::fromStdString(Pty.DevicePath()));
        Port->Box = &Box;
    }
    void ConnectAndStart() {
        ASSERT_TRUE(Port->Connect());
        Port->StartReader();
    }
    std::uint64_t Frames() const { return Port->Counters().Frames.load(std::memory_order_acquire); }
    bool WaitForFrames(std::uint64_t count) {
        return WaitUntil([&] { return Frames() >= count; });
    }
    bool WaitForShownChars(std::size_t count) {
        return WaitUntil([&] { return Feed.ShownChars().size() >= count; });
    }

    TTerminal Terminal;
    TRecordingFeed Feed;
    TRecordingBox Box;
    TPty Pty;
    std::unique_ptr<TComPort> Port;
};

// The byte framing as the device's stream arrives, read by read: every piece is written only
// after the port has shown the previous one, so frames really are split across reads.
TEST_F(ComPortTest, FramesTheDeviceStream) {
    TElementCore reacting;
    Terminal.AddDependent(1, &reacting); // makes channel 1 frames "processed"
    Port->ShowInTerminal = true;
    ConnectAndStart();

    struct Case {
        const char* Name;
        std::vector<std::string> Pieces;
        std::vector<std::pair<std::string, bool>> Commands;
    };
    const std::string overlong = "#9F" + std::string(297, '1') + ";";
    const std::vector<Case> cases = {
        {"noise between commands", {"boot v1.2\r\n#1F10;\r\ndebug\r\n"}, {{"'#1F10;'", true}}},
        {"a hash restarts a frame that cannot take it",
         {"xx#12F1#13F2;"},
         {{"'#12F1'", false}, {"'#13F2;'", false}}},
        {"split across reads", {"#20F3", ",5", ";"}, {{"'#20F3,5;'", false}}},
        {"300 characters without a semicolon",
         {overlong, "#9F7;"},
         {{"'" + overlong.substr(0, 255) + "'", false}, {"'#9F7;'", false}}},
        {"string with blanks", {"#21SHello world;"}, {{"'#21SHello world;'", false}}},
    };

    std::string allBytes;
    std::size_t commands = 0;
    for (const Case& c : cases) {
        for (const std::string& piece : c.Pieces) {
            allBytes += piece;
            ASSERT_TRUE(Pty.Write(piece)) << c.Name;
            ASSERT_TRUE(WaitForShownChars(allBytes.size())) << c.Name;
        }
        commands += c.Commands.size();
        ASSERT_TRUE(WaitForFrames(commands)) << c.Name;
        const auto shown = Feed.ShownCommands();
        const std::vector<std::pair<std::string, bool>> last(
            shown.end() - static_cast<std::ptrdiff_t>(c.Commands.size()), shown.end());
        EXPECT_EQ(last, c.Commands) << c.Name;
    }

    EXPECT_EQ(Feed.ShownChars(), allBytes); // noise included
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 10);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(12), 0);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(13), 2);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(20), 3.5);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(9), 7);
    EXPECT_EQ(Terminal.ChannelText(21), "Hello world");
    Port->Disconnect();
    Terminal.ForgetElement(&reacting);
}

// A frame cut short by the end of reading is dropped, never completed into another command.
TEST_F(ComPortTest, PartialFrameIsDroppedWhenReadingEnds) {
    enum class TEnding { DeviceCloses, Disconnect };
    for (TEnding ending : {TEnding::DeviceCloses, TEnding::Disconnect}) {
        TPty pty;
        TComPort port(Terminal, &Feed);
        port.SetPortName(QString::fromStdString(pty.DevicePath()));
        port.ShowInTerminal = true;
        ASSERT_TRUE(port.Connect());
        port.StartReader();
        const std::size_t shownBefore = Feed.ShownChars().size();
        ASSERT_TRUE(pty.Write("#12F345"));
        ASSERT_TRUE(WaitUntil([&] { return Feed.ShownChars().size() == shownBefore + 7; }));

        if (ending == TEnding::DeviceCloses) {
            pty.CloseMaster();
            ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
        }
        port.Disconnect();
        EXPECT_EQ(port.Counters().Frames.load(), 0u);
        EXPECT_DOUBLE_EQ(Terminal.ChannelValue(12), 0);
    }
}

// The far side closing is seen as a lost device at the first failed read; the reader closes
// the device instead of failing again and again.
TEST_F(ComPortTest, FarSideClosingIsALostConnectionWithoutAnErrorStorm) {
    ConnectAndStart();
    ASSERT_TRUE(Pty.Write("#3F1;"));
    ASSERT_TRUE(WaitForFrames(1));
    EXPECT_FALSE(Port->ConnectionLost());

    Pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] { return Port->ConnectionLost(); }));
    // Each send is a round trip through the reader thread, so it has run its loop meanwhile.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(Port->Send("#1F1;"));
    EXPECT_EQ(Port->Counters().ReadErrors.load(), 1u);
    EXPECT_TRUE(Port->ConnectionLost());
    Port->Disconnect();
    EXPECT_FALSE(Port->ConnectionLost());
}

// The far side going away is this port's loss alone: the program stays connected, the box
// says why and when the next attempt comes, and "Trennen" ends the waiting.
TEST_F(ComPortTest, VanishedDeviceIsLostAloneWhileTheProgramStaysConnected) {
    TPortList ports;
    TComPort* port = static_cast<TComPort*>(ports.Add(std::move(Port)));
    Terminal.SetPorts(&ports);
    Terminal.Connect();
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection(); // the GUI's 10 ms poll
        return Terminal.Connected();
    }));
    ASSERT_TRUE(Pty.Write("#4F2;"));
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(4) == 2; }));

    Pty.CloseMaster();
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection();
        return port->LinkDown.load();
    }));
    EXPECT_TRUE(Terminal.Connected());
    EXPECT_FALSE(port->Connected());
    EXPECT_TRUE(port->ConnectionLost());
    EXPECT_EQ(Box.State, TRecordingBox::Red);
    ASSERT_FALSE(Box.Notes().empty());
    EXPECT_EQ(Box.Notes().front(), "Gerät hat die Leitung geschlossen / 1");
    EXPECT_FALSE(Terminal.Send(1, "#1F1;"));

    Terminal.Disconnect();
    EXPECT_FALSE(port->LinkDown.load());
    EXPECT_FALSE(port->ConnectionLost());
    EXPECT_EQ(Box.State, TRecordingBox::Red) << "the reason stays on the box";
    EXPECT_FALSE(port->LastError().isEmpty());
    Terminal.SetPorts(nullptr);
}

// Sends from the GUI thread reach the device whole and in order while it streams at full speed.
TEST_F(ComPortTest, SendsCompleteWhileTheDeviceStreams) {
    ConnectAndStart();
    std::atomic<bool> streaming{true};
    std::thread device([&] {
        std::string burst;
        for (int i = 0; i < 200; ++i)
            burst += "#30F" + std::to_string(i) + ";";
        ::fcntl(Pty.MasterFd(), F_SETFL, O_NONBLOCK);
        std::size_t at = 0;
        while (streaming.load()) {
            pollfd pfd{Pty.MasterFd(), POLLOUT, 0};
            if (::poll(&pfd, 1, 10) <= 0)
                continue;
            const ssize_t n = ::write(Pty.MasterFd(), burst.data() + at, burst.size() - at);
            if (n > 0)
                at = (at + static_cast<std::size_t>(n)) % burst.size();
        }
    });
    ASSERT_TRUE(WaitForFrames(1000));

    std::string expected;
    for (int i = 0; i < 20; ++i) {
        const std::string text = "#40F" + std::to_string(i) + ";";
        expected += text;
        auto sent = std::async(std::launch::async, [&] { return Port->Send(text); });
        ASSERT_EQ(sent.wait_for(5s), std::future_status::ready) << "send " << i << " hangs";
        EXPECT_TRUE(sent.get());
    }
    std::string got;
    EXPECT_TRUE(
        Pty.ReadUntil(got, [&](const std::string& s) { return s.size() >= expected.size(); }));
    EXPECT_EQ(got, expected);

    streaming = false;
    device.join();
    EXPECT_EQ(Port->Counters().ReadErrors.load(), 0u);
}

// When the device takes no more bytes, a send reports failure, and every send reported as
// done really reached the device: all of it is there even after the port has closed.
TEST_F(ComPortTest, SendSucceedsOnlyWhenTheDeviceTookEveryByte) {
    ConnectAndStart();
    const std::string command = "#1S" + std::string(251, 'x') + ";";
    std::size_t accepted = 0;
    bool refused = false;
    for (int i = 0; i < 2000 && !refused; ++i) {
        if (Port->Send(command))
            ++accepted;
        else
            refused = true;
    }
    ASSERT_TRUE(refused) << "the device never read, yet every send succeeded";
    Port->Disconnect();

    const std::string got = Pty.ReadToEnd();
    EXPECT_GE(got.size(), accepted * command.size());
    EXPECT_LT(got.size(), (accepted + 1) * command.size());
}

// Disconnect waits for a decode in progress before the device goes; that decode may even send
// on the same port.
TEST_F(ComPortTest, DisconnectWaitsForTheDecodeInProgress) {
    struct TBlockingElement : TElementCore {
        TComPort* Target = nullptr;
        std::mutex Lock;
        std::condition_variable Changed;
        bool Entered = false;
        bool Released = false;
        std::atomic<bool> Finished{false};
        void RecalculateNumeric() override {
            std::unique_lock lock(Lock);
            Entered = true;
            Changed.notify_all();
            Changed.wait(lock, [this] { return Released; });
            Target->Send("#2F1;"); // an in/out channel forwarding to the same port
            Finished = true;
        }
    } element;
    element.Target = Port.get();
    Terminal.AddDependent(50, &element);
    ConnectAndStart();
    ASSERT_TRUE(Pty.Write("#50F1;"));
    {
        std::unique_lock lock(element.Lock);
        ASSERT_TRUE(element.Changed.wait_for(lock, 10s, [&] { return element.Entered; }));
    }

    std::atomic<bool> finishedWhenDisconnectReturned{false};
    std::thread gui([&] {
        Port->Disconnect();
        finishedWhenDisconnectReturned = element.Finished.load();
    });
    ASSERT_TRUE(WaitUntil([&] { return !Port->Connected(); })); // Disconnect has begun
    {
        std::lock_guard lock(element.Lock);
        element.Released = true;
    }
    element.Changed.notify_all();
    gui.join();
    EXPECT_TRUE(finishedWhenDisconnectReturned);
    Terminal.ForgetElement(&element);
}

TEST(ComPort, WrongDeviceNameFailsToConnect) {
    TTerminal terminal;
    for (const char* name : {"/dev/quindra-no-such-device", "COM5", ""}) {
        TComPort port(terminal);
        TRecordingBox box;
        port.Box = &box;
        port.SetPortName(name);
        EXPECT_FALSE(port.Connect()) << name;
        EXPECT_FALSE(port.Connected()) << name;
        EXPECT_EQ(box.State, TRecordingBox::Red) << name;
        EXPECT_FALSE(port.Send("#1F1;")) << name;
        port.Disconnect();
    }
}

// A project may name any path as its serial port. Only a device's line is opened; a file, a
// folder, a pipe, a device that is no terminal and the program's own terminal are refused
// before anything opens them, with the reason.
TEST(ComPort, OpensOnlyTheLineOfADevice) {
    QTemporaryDir dir;
    const QString file = dir.filePath("passwd");
    const QByteArray content = "root:x:0:0:root:/root:/bin/bash\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
    const QString pipe = dir.filePath("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TPty device;
    ASSERT_TRUE(device.Valid());

    struct TCase {
        QString Name;
        const char* Reason; // null: opens
    };
    std::vector<TCase> cases = {
        {"", "Kein Port angegeben"},
        {"  ", "Kein Port angegeben"},
        {file, "Keine Gerätedatei, keine serielle Schnittstelle"},
        {dir.path(), "Keine Gerätedatei, keine serielle Schnittstelle"},
        {pipe, "Keine Gerätedatei, keine serielle Schnittstelle"},
        {"/dev/null", "Kein Terminalgerät, keine serielle Schnittstelle"},
        {dir.filePath("missing/ttyUSB0"), "Gerät nicht gefunden"},
        {QString::fromStdString(device.DevicePath()), nullptr},
    };
    if (QFile::exists("/proc/tty/drivers") && QFile::exists("/dev/tty"))
        cases.push_back({"/dev/tty", "Terminal des Systems, keine serielle Schnittstelle"});
    TTerminal terminal;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        TComPort port(terminal);
        port.SetPortName(c.Name);
        EXPECT_EQ(port.Connect(), c.Reason == nullptr);
        EXPECT_EQ(port.LastError(), c.Reason == nullptr ? QString() : QString::fromUtf8(c.Reason));
        port.Disconnect();
    }
    // The file was never opened for writing, let alone changed.
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), content);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

} // namespace
