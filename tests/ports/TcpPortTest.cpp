#include "PortTestSupport.h"
#include "TcpTestSupport.h"

#include "core/Terminal.h"
#include "ports/PortList.h"
#include "ports/TcpPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace PortTest;

// A TCP port connected to a loopback listener that plays the bridge.
class TcpPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Listener.Valid());
        Port = std::make_unique<TTcpPort>(Terminal, &Feed);
        Port->SetHost(QStringLiteral("127.0.0.1"));
        Port->SetPort(QString::number(Listener.Port()));
        Port->Box = &Box;
    }
    void ConnectAndStart() {
        ASSERT_TRUE(Port->Connect());
        Device = Listener.Accept();
        ASSERT_TRUE(Device.Valid());
        Port->StartReader();
    }
    bool WaitForShownChars(std::size_t count) {
        return WaitUntil([&] { return Feed.ShownChars().size() >= count; });
    }

    TTerminal Terminal;
    TRecordingFeed Feed;
    TRecordingBox Box;
    TTcpListener Listener;
    TTcpPeer Device;
    std::unique_ptr<TTcpPort> Port;
};

// The stream is framed like a serial line wherever the network cuts it: every frame is sent in
// two pieces split at each of its bytes in turn, the second only once the port has shown the first.
TEST_F(TcpPortTest, FramesTheStreamSplitAtAnyByte) {
    Port->ShowInTerminal = true;
    ConnectAndStart();
    const std::string noise = "boot\r\n";
    const std::string frame = "#20F3,5;";
    std::string allBytes;
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        const std::string value = std::to_string(cut);
        const std::string text = noise + "#" + std::to_string(100 + cut) + "F" + value + ";";
        const std::size_t at = noise.size() + cut;
        for (const std::string& piece : {text.substr(0, at), text.substr(at)}) {
            allBytes += piece;
            ASSERT_TRUE(Device.Write(piece));
            ASSERT_TRUE(WaitForShownChars(allBytes.size())) << "cut at " << cut;
        }
        ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(100 + int(cut)) == double(cut); }))
            << "cut at " << cut;
    }
    // Several frames in one piece, a '#' inside a frame, an overlong frame abandoned.
    const std::string overlong = "#9F" + std::string(297, '1') + ";";
    ASSERT_TRUE(Device.Write(frame + "xx#12F1#13F2;" + overlong + "#9F7;#21SHello world;"));
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelText(21) == "Hello world"; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(20), 3.5);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(12), 0);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(9), 7);
    const auto shown = Feed.ShownCommands();
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown[shown.size() - 3].first, "'" + overlong.substr(0, 255) + "'");
}

TEST_F(TcpPortTest, SendsGoOutWholeAndInOrder) {
    ConnectAndStart();
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        const std::string text = "#40F" + std::to_string(i) + ";";
        expected += text;
        ASSERT_TRUE(Port->Send(text));
    }
    std::string got;
    EXPECT_TRUE(
        Device.ReadUntil(got, [&](const std::string& s) { return s.size() >= expected.size(); }));
    EXPECT_EQ(got, expected);
}

// The bridge closing the connection: what it sent before still counts, the frame it cut off
// does not. The program stays connected, the box shows the reason, and once the bridge takes
// connections again the port is back by itself.
TEST_F(TcpPortTest, FarSideClosingLosesTheConnectionWithItsReasonAndItComesBack) {
    TPortList ports;
    TTcpPort* port = static_cast<TTcpPort*>(ports.Add(std::move(Port)));
    Terminal.SetPorts(&ports);
    Terminal.Connect();
    Device = Listener.Accept();
    ASSERT_TRUE(Device.Valid());
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection(); // the GUI's 10 ms poll
        return Terminal.Connected();
    }));
    ASSERT_TRUE(Device.Write("#4F2;#5F3"));
    Device.Close();
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection();
        return port->LinkDown.load();
    }));
    EXPECT_TRUE(Terminal.Connected());
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(4), 2);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(5), 0);
    EXPECT_FALSE(port->Connected());
    EXPECT_EQ(port->LastError(), "Verbindung von der Gegenstelle beendet");
    EXPECT_EQ(Box.State, TRecordingBox::Red);
    ASSERT_FALSE(Box.Notes().empty());
    EXPECT_EQ(Box.Notes().front(), "Verbindung von der Gegenstelle beendet / 1");
    EXPECT_FALSE(Terminal.Send(1, "#1F1;"));

    // The listener still listens: the next attempt, started by the poll, connects.
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection();
        Device = Listener.Accept(std::chrono::milliseconds(5));
        return Device.Valid();
    }));
    ASSERT_TRUE(WaitUntil([&] {
        Terminal.PollConnection();
        return port->Connected();
    }));
    EXPECT_FALSE(port->LinkDown.load());
    EXPECT_EQ(Box.State, TRecordingBox::Green);
    EXPECT_EQ(Box.LinkBacks.load(), 1);
    EXPECT_TRUE(port->LastError().isEmpty());
    ASSERT_TRUE(Device.Write("#5F6;"));
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(5) == 6; }));
    EXPECT_TRUE(Terminal.Send(1, "#1F1;"));
    std::string got;
    EXPECT_TRUE(Device.ReadUntil(got, [](const std::string& s) { return s == "#1F1;"; }));
    Terminal.Disconnect();
    EXPECT_FALSE(port->Connected());
    Terminal.SetPorts(nullptr);
}

TEST(TcpPortConnect, FailuresGiveTheirReason) {
    TTerminal terminal;
    const std::uint16_t closed = FreeTcpPort();
    struct Case {
        QString Host;
        QString Port;
        const char* Reason;
    };
    const std::vector<Case> cases = {
        {"127.0.0.1", QString::number(closed), "Verbindung abgelehnt"},
        {"no-such-host.invalid", "2000", "Gegenstelle nicht gefunden"},
        {"", "2000", "Keine Gegenstelle angegeben"},
        {"127.0.0.1", "0", "Ungültiger Port der Gegenstelle"},
        {"127.0.0.1", "70000", "Ungültiger Port der Gegenstelle"},
        {"127.0.0.1", "zwei", "Ungültiger Port der Gegenstelle"},
    };
    for (const Case& c : cases) {
        TTcpPort port(terminal);
        TRecordingBox box;
        port.Box = &box;
        port.SetHost(c.Host);
        port.SetPort(c.Port);
        EXPECT_FALSE(port.Connect()) << c.Host.toStdString() << " " << c.Port.toStdString();
        EXPECT_EQ(port.LastError(), QString::fromUtf8(c.Reason)) << c.Host.toStdString();
        EXPECT_EQ(box.State, TRecordingBox::Red);
    }
}

} // namespace
