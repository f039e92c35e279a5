/*
 * Runs TQDInOut forwarders over real loopback sockets and checks what the two fake devices
 * receive. A datagram sent to a port's bound address is decoded into the channel table, the
 * forwarder computes its formula, and the result leaves through whichever port admits the output
 * channel. The channel filters therefore decide the route: an output of #100 goes to device B, one
 * of #70 back to device A. Forwarders must exist before Connect, because it compiles the sheet
 * first and opens the ports afterwards.
 */
#include "InstrumentFixture.h"
#include "ports/PortTestSupport.h"
#include "support/WaitFor.h"

#include "instruments/extended/QDInOut.h"
#include "ports/PortList.h"
#include "ports/UdpPort.h"

#include <string>
#include <vector>

namespace {

using namespace PortTest;

// Two interfaces over loopback UDP, each talking to its own device: A admits channels 50 to 99,
// B channels 100 to 199, in both directions.
class InOutUdpTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        ASSERT_TRUE(DeviceA.Valid());
        ASSERT_TRUE(DeviceB.Valid());
        A = AddPort(DeviceA, 50, 99);
        B = AddPort(DeviceB, 100, 199);
        Terminal.SetPorts(&Ports);
    }
    void TearDown() override {
        Terminal.Disconnect();
        Terminal.SetPorts(nullptr);
        InstrumentTest::TearDown();
    }
    // Port 0 lets the system choose a free local port, so parallel test runs do not collide. Tests
    // read the real number from BoundPort once connected. The list owns the port; the returned
    // pointer is only borrowed.
    TUDPPort* AddPort(const TUdpPeer& device, int low, int high) {
        auto port = std::make_unique<TUDPPort>(Terminal);
        port->SetLocalIp("127.0.0.1");
        port->SetLocalPort("0");
        port->SetClientIp("127.0.0.1");
        port->SetClientPort(QString::number(device.Port()));
        port->FilterActive = true;
        port->FilterLow = low;
        port->FilterHigh = high;
        return static_cast<TUDPPort*>(Ports.Add(std::move(port)));
    }
    TQDInOut* Forwarder(const char* in, const char* out) {
        auto* inOut = new TQDInOut(Sheet.get());
        inOut->SetSource(in);
        inOut->SetOutSource(out);
        return inOut;
    }
    void Connect() {
        Compile();
        Terminal.Connect();
        // Connecting completes in steps, so the condition itself keeps polling until the terminal
        // reports a connection.
        ASSERT_TRUE(WaitFor([&] {
            Terminal.PollConnection();
            return Terminal.Connected();
        }));
    }
    // The next `count` commands a device receives, one datagram each.
    static std::vector<std::string> Receive(const TUdpPeer& device, int count) {
        std::vector<std::string> got;
        std::string datagram;
        std::uint16_t from = 0;
        // A receive that gets nothing for ten seconds ends the loop, so a lost datagram shows up
        // as a shorter list and not as a hang.
        while (static_cast<int>(got.size()) < count && device.Receive(datagram, from, 10s))
            got.push_back(datagram);
        return got;
    }

    TPortList Ports;
    TUdpPeer DeviceA;
    TUdpPeer DeviceB;
    TUDPPort* A = nullptr;
    TUDPPort* B = nullptr;
};

TEST_F(InOutUdpTest, FramesOnOnePortArriveAtTheOtherAsResultsInOrder) {
    const TWatchdog watchdog(60s, "forwarding between two ports hung");
    Forwarder("#60*2", "#100");
    Connect();
    constexpr int Count = 200;
    std::vector<std::string> expected;
    std::string burst;
    for (int i = 1; i <= Count; ++i) {
        // With ',' as the separator, i = 1 sends 1,5 and the formula doubles it to 3, which is 2 *
        // i + 1. The results are whole numbers, and each differs from the others, so a lost or
        // swapped one is noticed.
        burst += "#60F" + std::to_string(i) + ",5;";
        expected.push_back("#100F" + std::to_string(2 * i + 1) + ";");
        // Twenty commands share one datagram, which makes ten datagrams in all; exchange hands
        // over the text and leaves the burst empty for the next group.
        if (i % 20 == 0) {
            ASSERT_TRUE(DeviceA.SendTo(A->BoundPort(), std::exchange(burst, {})));
        }
    }
    EXPECT_EQ(Receive(DeviceB, Count), expected);
    EXPECT_EQ(B->Counters().DroppedSends.load(), 0u);
}

TEST_F(InOutUdpTest, ForwardingBackToTheSamePortDoesNotWaitForItself) {
    const TWatchdog watchdog(60s, "forwarding to the decoding port waited for itself");
    // Both channels lie within 50 to 99, so the result goes out through the port whose data is
    // being decoded at that moment.
    Forwarder("#61", "#70");
    Connect();
    ASSERT_TRUE(DeviceA.SendTo(A->BoundPort(), "#61F5;#61Shallo;#61F-2,25;"));
    EXPECT_EQ(Receive(DeviceA, 3),
              (std::vector<std::string>{"#70F5;", "#70Shallo;", "#70F-2,25;"}));
    EXPECT_EQ(A->Counters().DroppedSends.load(), 0u);
}

TEST_F(InOutUdpTest, ResettingValuesWhileConnectedSendsNothing) {
    const TWatchdog watchdog(60s, "resetting a forwarder hung");
    TQDInOut* inOut = Forwarder("#60", "#100");
    Connect();
    inOut->ResetValue(); // "Werte löschen"
    // A reset value would arrive before the marker on the same way.
    ASSERT_TRUE(DeviceA.SendTo(A->BoundPort(), "#60F42;"));
    EXPECT_EQ(Receive(DeviceB, 1), std::vector<std::string>{"#100F42;"});
}

} // namespace
