#include "PortTestSupport.h"
#include "TcpTestSupport.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace PortTest;

// Lines of values from a board, on a serial port over a real pseudo-terminal.
class LinesComPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Pty.Valid());
        Port = std::make_unique<TComPort>(Terminal, &Feed);
        Port->SetPortName(QString::fromStdString(Pty.DevicePath()));
        Port->DataFormat.SetLines(true);
        Port->ShowInTerminal = true;
    }
    void TearDown() override {
        if (Port)
            Port->Disconnect();
    }
    void ConnectAndStart() {
        ASSERT_TRUE(Port->Connect());
        Port->StartReader();
    }
    const TPortCounters& Figures() const { return Port->Counters(); }
    // Writes the piece and waits until the port has shown it: the next piece is a read of its
    // own.
    void WritePiece(const std::string& piece) {
        Written += piece;
        ASSERT_TRUE(Pty.Write(piece));
        ASSERT_TRUE(WaitUntil([&] { return Feed.ShownChars().size() >= Written.size(); }));
    }
    bool WaitForLines(std::uint64_t count) {
        return WaitUntil([&] { return Figures().Lines.load() >= count; });
    }

    TTerminal Terminal;
    TRecordingFeed Feed;
    TPty Pty;
    std::unique_ptr<TComPort> Port;
    std::string Written;
};

TEST_F(LinesComPortTest, ABoardPrintingValuesFillsTheChannels) {
    TElementCore reacting;
    Terminal.AddDependent(1, &reacting); // makes lines with channel 1 "processed"
    Port->ShowInTerminal = true;
    ConnectAndStart();
    WritePiece("boot v1.2\r\n");
    WritePiece("514,3.5\r\n");
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 514);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(2), 3.5);
    const auto shown = Feed.ShownCommands();
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"'boot v1.2'", false},
                                                                {"'514,3.5'", true}}));
    EXPECT_EQ(Feed.ShownChars(), Written); // the terminal shows every byte, banner included
    EXPECT_EQ(Figures().EmptyLines.load(), 1u);
    EXPECT_EQ(Figures().Values.load(), 2u);
    EXPECT_EQ(Figures().Recognised.load(), 2u);
    EXPECT_EQ(Figures().Bytes.load(), Written.size());
    Port->Disconnect();
    Terminal.ForgetElement(&reacting);
}

// Every line written in two reads split at each of its bytes; labels keep their channels.
TEST_F(LinesComPortTest, LinesSplitAtAnyByteLandAsDescribed) {
    Port->DataFormat.SetFirstChannel(10);
    ConnectAndStart();
    struct TCase {
        std::string Line;
        std::vector<std::pair<int, double>> Expected;
    };
    const std::vector<TCase> cases = {
        {"temp:21.5,hum:40\r\n", {{10, 21.5}, {11, 40}}},
        {"(1, 2, 3)\n", {{10, 1}, {11, 2}, {12, 3}}},
        {"hum=41 temp=22\r", {{10, 22}, {11, 41}}},
        {"{\"wind\":7.5,\"ok\":true}\n", {{12, 7.5}, {13, 1}}},
    };
    std::uint64_t lines = 0;
    for (const TCase& c : cases)
        for (std::size_t cut = 1; cut < c.Line.size(); ++cut) {
            for (auto& [channel, value] : c.Expected)
                Terminal.Channel(channel).Value = -1;
            WritePiece(c.Line.substr(0, cut));
            WritePiece(c.Line.substr(cut));
            ASSERT_TRUE(WaitForLines(++lines)) << c.Line << " cut at " << cut;
            for (auto& [channel, value] : c.Expected)
                EXPECT_DOUBLE_EQ(Terminal.ChannelValue(channel), value)
                    << c.Line << " cut at " << cut << ", channel " << channel;
        }
    EXPECT_EQ(Port->DataFormat.Labels.Text(), "temp=10|hum=11|wind=12|ok=13");
}

// A long line is shown cut to a command's length, but never inside a character.
TEST_F(LinesComPortTest, ALongLineIsShownCutBetweenCharacters) {
    ConnectAndStart();
    const std::string line = "1," + std::string(252, 'a') + "\xC3\xA4\xC3\xA4"; // 'ä' at 255
    WritePiece(line + "\n");
    ASSERT_TRUE(WaitForLines(1));
    const auto shown = Feed.ShownCommands();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "'" + line.substr(0, 254) + "'");
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 1);
}

// The channel filter applies to values from lines as to commands.
TEST_F(LinesComPortTest, TheChannelFilterApplies) {
    Port->DataFormat.SetFirstChannel(199);
    Port->FilterActive = true;
    Port->FilterLow = 100;
    Port->FilterHigh = 199;
    ConnectAndStart();
    WritePiece("5,6\n");
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(199), 5);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(200), 0);
}

// The format may be switched while connected: the next read follows it.
TEST_F(LinesComPortTest, SwitchingTheFormatTakesEffectWhileConnected) {
    Port->DataFormat.SetLines(false);
    ConnectAndStart();
    WritePiece("7,8\n#3F9;");
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(3) == 9; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 0);
    EXPECT_EQ(Figures().Recognised.load(), 1u);
    Port->DataFormat.SetLines(true);
    WritePiece("7,8\n");
    ASSERT_TRUE(WaitForLines(1));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 7);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(2), 8);
}

// Bytes of a stream of commands read as lines: nothing is recognised, and the lines are
// counted as looking like commands.
TEST_F(LinesComPortTest, CommandsReadAsLinesAreCountedAsSuch) {
    ConnectAndStart();
    WritePiece("#1F3;\r\n#2F4;\r\n");
    ASSERT_TRUE(WaitForLines(2));
    EXPECT_EQ(Figures().Recognised.load(), 0u);
    EXPECT_EQ(Figures().CommandLines.load(), 2u);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 0);
}

TEST(LinesTcpPort, ReadsLinesFromASocket) {
    TTerminal terminal;
    TTcpListener listener;
    ASSERT_TRUE(listener.Valid());
    TTcpPort port(terminal);
    port.SetHost(QStringLiteral("127.0.0.1"));
    port.SetPort(QString::number(listener.Port()));
    port.DataFormat.SetLines(true);
    ASSERT_TRUE(port.Connect());
    TTcpPeer device = listener.Accept();
    ASSERT_TRUE(device.Valid());
    port.StartReader();
    ASSERT_TRUE(device.Write("514,3.5\r\n1;2;"));
    ASSERT_TRUE(device.Write("3\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return port.Counters().Lines.load() >= 2; }));
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(1), 1);
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(2), 2);
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(3), 3);
    port.Disconnect();
}

// A datagram may hold several lines; its end ends its last line, and its line ends are not
// blanked away as they are for commands.
TEST(LinesUdpPort, EachDatagramEndsItsLastLine) {
    TTerminal terminal;
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());
    TUDPPort port(terminal);
    port.SetLocalIp(QStringLiteral("127.0.0.1"));
    port.SetLocalPort(QStringLiteral("0"));
    port.SetClientIp(QStringLiteral("127.0.0.1"));
    port.SetClientPort(QString::number(device.Port()));
    port.DataFormat.SetLines(true);
    port.DataFormat.SetDecimalComma(true);
    ASSERT_TRUE(port.Connect());
    port.StartReader();
    device.SendTo(port.BoundPort(), "1;2\r\n3,5;4");
    device.SendTo(port.BoundPort(), "a=6,5");
    ASSERT_TRUE(WaitUntil([&] { return port.Counters().Lines.load() >= 3; }));
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(1), 6.5); // "a" took the first free channel
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(2), 4);
    EXPECT_EQ(port.DataFormat.Labels.Text(), "a=1");
    port.Disconnect();
}

} // namespace
