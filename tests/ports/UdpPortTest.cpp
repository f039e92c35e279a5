#include "PortTestSupport.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "ports/UdpPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace PortTest;

// A UDP port on loopback whose device is a plain socket on 127.0.0.1.
class UdpPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Device.Valid());
        Port = MakePort(Device.Port());
    }
    std::unique_ptr<TUDPPort> MakePort(std::uint16_t clientPort,
                                       const char* clientIp = "127.0.0.1") {
        auto port = std::make_unique<TUDPPort>(Terminal, &Feed);
        port->SetLocalIp("127.0.0.1");
        port->SetLocalPort("0");
        port->SetClientIp(clientIp);
        port->SetClientPort(QString::number(clientPort));
        return port;
    }
    static void ConnectAndStart(TUDPPort& port) {
        ASSERT_TRUE(port.Connect());
        port.StartReader();
    }
    // Sends a marker frame from the device and waits until it is applied, so that everything
    // the device sent before it has been handled.
    bool Sync() {
        const int mark = ++Marks;
        Device.SendTo(Port->BoundPort(), "#998F" + std::to_string(mark) + ";");
        return WaitUntil([&] { return Terminal.ChannelValue(998) == mark; });
    }

    TTerminal Terminal;
    TRecordingFeed Feed;
    TUdpPeer Device;
    std::unique_ptr<TUDPPort> Port;
    int Marks = 0;
};

TEST_F(UdpPortTest, FramesEachDatagram) {
    Port->ShowInTerminal = true;
    ConnectAndStart(*Port);
    const std::uint16_t to = Port->BoundPort();
    ASSERT_NE(to, 0);

    Device.SendTo(to, "#1F1;#2F2;#3SHi;");
    ASSERT_TRUE(Sync());
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 1);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(2), 2);
    EXPECT_EQ(Terminal.ChannelText(3), "Hi");
    EXPECT_EQ(Feed.ShownChars().substr(0, 17), "#1F1;#2F2;#3SHi;\\");
    const auto commands = Feed.ShownCommands();
    ASSERT_GE(commands.size(), 3u);
    EXPECT_EQ(commands[0].first, "'#1F1;'");
    EXPECT_EQ(commands[2].first, "'#3SHi;'");

    Device.SendTo(to, "#7SA\nB;");
    Device.SendTo(to, "#5F1"); // a lone '#': dropped, and frames never span datagrams
    Device.SendTo(to, ";");
    Device.SendTo(to, "#6F1;#6F2");
    Device.SendTo(to, "#8S" + std::string(300, 'a') + ";");
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Terminal.ChannelText(7), "A B");
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(5), 0);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(6), 1);
    EXPECT_EQ(Terminal.ChannelText(8), ""); // cut to 255 characters, so rejected
}

// Only the configured device may set channels, from any of its ports; "0.0.0.0" admits all.
TEST_F(UdpPortTest, DatagramsFromOtherHostsAreDropped) {
    TUdpPeer otherHost("127.0.0.2");
    TUdpPeer deviceOtherPort("127.0.0.1");
    ASSERT_TRUE(otherHost.Valid());
    ConnectAndStart(*Port);

    otherHost.SendTo(Port->BoundPort(), "#20F5;");
    ASSERT_TRUE(WaitUntil([&] { return Port->Counters().ForeignDatagrams.load() == 1; }));
    deviceOtherPort.SendTo(Port->BoundPort(), "#21F6;");
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(21) == 6; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(20), 0);
    Port->Disconnect();

    auto open = MakePort(Device.Port(), "0.0.0.0");
    ConnectAndStart(*open);
    otherHost.SendTo(open->BoundPort(), "#20F5;");
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(20) == 5; }));
    EXPECT_EQ(open->Counters().ForeignDatagrams.load(), 0u);
}

// Datagrams the system drops at a full receive queue are counted as the system counts them,
// including drops after the last datagram that the reader took from the full queue.
TEST_F(UdpPortTest, DatagramsTheSystemDropsAreCountedAsTheSystemCountsThem) {
    Port->SetReceiveBufferRequest(4096);
    ASSERT_TRUE(Port->Connect()); // not yet reading: the queue fills
    const std::uint16_t to = Port->BoundPort();
    Flood(Device, to);
    ASSERT_GT(KernelDrops(to), 0u);
    EXPECT_EQ(Port->Counters().SystemDrops.load(), 0u);
    Port->StartReader();
    EXPECT_TRUE(WaitUntil([&] { return Port->Counters().SystemDrops.load() == KernelDrops(to); }));

    // The count of the queue's last drops arrives with the next datagram that gets through.
    ASSERT_TRUE(GetOneThrough(Device, to, 997,
                              [&](int channel) { return Terminal.ChannelValue(channel); }));
    EXPECT_EQ(Port->Counters().SystemDrops.load(), KernelDrops(to));
    EXPECT_TRUE(Port->Counters().ReceiveBufferCapped.load() ||
                Port->Counters().ReceiveBuffer.load() >= 4096);

    // A new connection counts from 0 again.
    Port->Disconnect();
    ConnectAndStart(*Port);
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Port->Counters().SystemDrops.load(), 0u);
}

// A datagram longer than any frame the device sends still arrives whole.
TEST_F(UdpPortTest, LongDatagramsArriveWhole) {
    ConnectAndStart(*Port);
    std::string datagram;
    for (int i = 0; i < 4000; ++i)
        datagram += "#" + std::to_string(100 + i % 800) + "F" + std::to_string(i) + ";";
    ASSERT_GT(datagram.size(), 30000u);
    ASSERT_TRUE(Device.SendTo(Port->BoundPort(), datagram));
    ASSERT_TRUE(Sync());
    EXPECT_EQ(Port->Counters().Frames.load(), 4001u);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(100 + 3999 % 800), 3999);
}

// Each command goes out as one datagram from the bound port to ClientIp:ClientPort.
TEST_F(UdpPortTest, EachSendIsOneDatagramToTheDevice) {
    ConnectAndStart(*Port);
    for (const char* text : {"#1F1;", "#250SHallo Welt;"}) {
        EXPECT_TRUE(Port->Send(text));
        std::string got;
        std::uint16_t from = 0;
        ASSERT_TRUE(Device.Receive(got, from)) << text;
        EXPECT_EQ(got, text);
        EXPECT_EQ(from, Port->BoundPort());
    }
    Port->Disconnect();
    EXPECT_FALSE(Port->Send("#1F1;"));
    EXPECT_EQ(Port->BoundPort(), 0);
}

TEST_F(UdpPortTest, ConnectFailsWhenTheSocketCannotBeSetUp) {
    TUdpPeer taken("127.0.0.1");
    struct Case {
        const char* LocalIp;
        QString LocalPort;
        const char* ClientPort;
    };
    for (const Case& c : {Case{"192.0.2.1", "0", "15005"}, // not an address of this machine
                          Case{"127.0.0.1", QString::number(taken.Port()), "15005"}, // in use
                          Case{"no address", "0", "15005"}, Case{"127.0.0.1", "70000", "15005"},
                          Case{"127.0.0.1", "0", "port"}}) {
        TUDPPort port(Terminal);
        TRecordingBox box;
        port.Box = &box;
        port.SetLocalIp(c.LocalIp);
        port.SetLocalPort(c.LocalPort);
        port.SetClientIp("127.0.0.1");
        port.SetClientPort(c.ClientPort);
        EXPECT_FALSE(port.Connect()) << c.LocalIp << ":" << c.LocalPort.toStdString();
        EXPECT_EQ(box.State, TRecordingBox::Red);
        port.Disconnect();
    }
}

// A value received on one port is forwarded through another port from inside its decode,
// while that other port is busy decoding its own stream: neither reader may wait for the other.
TEST_F(UdpPortTest, ForwardingBetweenBusyPortsDoesNotDeadlock) {
    TUdpPeer secondDevice("127.0.0.1");
    auto second = MakePort(secondDevice.Port());
    struct TForwarder : TElementCore {
        TUDPPort* Target = nullptr;
        std::atomic<int> Forwarded{0};
        void RecalculateNumeric() override {
            if (Target->Send("#62F1;"))
                ++Forwarded;
        }
    } forwarder;
    forwarder.Target = second.get();
    Terminal.AddDependent(60, &forwarder);
    const TWatchdog watchdog(60s, "forwarding between busy ports deadlocked");
    ConnectAndStart(*Port);
    ConnectAndStart(*second);

    constexpr int Count = 300;
    std::thread secondStream([&] {
        for (int i = 0; i < Count; ++i)
            secondDevice.SendTo(second->BoundPort(), "#61F" + std::to_string(i) + ";");
    });
    for (int i = 0; i < Count; ++i)
        Device.SendTo(Port->BoundPort(), "#60F" + std::to_string(i) + ";");
    secondStream.join();

    EXPECT_TRUE(WaitUntil([&] { return forwarder.Forwarded.load() == Count; }));
    EXPECT_TRUE(WaitUntil([&] { return second->Counters().Frames.load() == Count; }));
    int received = 0;
    std::string datagram;
    std::uint16_t from = 0;
    while (received < Count && secondDevice.Receive(datagram, from, 5s))
        if (datagram == "#62F1;")
            ++received;
    EXPECT_EQ(received, Count);

    Port->Disconnect();
    second->Disconnect();
    Terminal.ForgetElement(&forwarder);
}

} // namespace
