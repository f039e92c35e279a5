/*
 * Checks the default settings of the serial and UDP ports, what their setters keep and the text
 * that describes them, without connecting either one. Each test builds its own terminal and port,
 * so no setting carries over from one test to the next. Within a test the calls build on each
 * other, and a refused value shows as the one set before it.
 */
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"

#include <gtest/gtest.h>

namespace {

TEST(ComPortSettings, DefaultsAndDescription) {
    TTerminal terminal;
    TComPort port(terminal);
#ifdef Q_OS_WIN
    EXPECT_EQ(port.PortName(), "COM5");
#else
    EXPECT_EQ(port.PortName(), "/dev/ttyUSB0");
#endif
    EXPECT_EQ(port.BaudRate(), 115200);
    EXPECT_EQ(port.DataBits(), 8);
    EXPECT_EQ(port.Parity(), 'N');
    EXPECT_EQ(port.StopBits(), 0);
    EXPECT_FALSE(port.FilterActive);
    EXPECT_EQ(port.FilterLow, 50);
    EXPECT_EQ(port.FilterHigh, 999);
    EXPECT_FALSE(port.Connected());
    EXPECT_FALSE(port.ConnectionLost());
    EXPECT_FALSE(port.Send("#1F1;")); // not connected

    port.SetPortName("COM3");
    port.SetBaudRate(9600);
    EXPECT_EQ(port.Description(), "COM3 | 9600");
}

TEST(ComPortSettings, SettersKeepOnlyValuesTheLineCanUse) {
    TTerminal terminal;
    TComPort port(terminal);
    struct Case {
        char Given;
        char Kept;
    };
    // The cases share one port, so their order counts: 'o' is stored as 'O', 'X' leaves the 'S' of
    // the case before it, and '\0' leaves 'N'.
    for (const Case& c : {Case{'E', 'E'}, Case{'o', 'O'}, Case{'M', 'M'}, Case{'s', 'S'},
                          Case{'X', 'S'}, Case{'N', 'N'}, Case{'\0', 'N'}}) {
        port.SetParity(c.Given);
        EXPECT_EQ(port.Parity(), c.Kept) << c.Given;
    }
    // 7 differs from the default 8, so reading 7 after the refused 9 proves that the earlier
    // setting stayed.
    port.SetDataBits(7);
    port.SetDataBits(9);
    EXPECT_EQ(port.DataBits(), 7);
    port.SetStopBits(2);
    port.SetStopBits(1);
    EXPECT_EQ(port.StopBits(), 2);
    port.SetBaudRate(0);
    EXPECT_EQ(port.BaudRate(), 115200);
    port.SetPortName("/dev/pts/7");
    EXPECT_EQ(port.PortName(), "/dev/pts/7");
}

TEST(UdpPortSettings, DefaultsAndDescription) {
    TTerminal terminal;
    TUDPPort port(terminal);
    EXPECT_EQ(port.LocalIp(), "0.0.0.0");
    EXPECT_EQ(port.LocalPort(), "15005");
    EXPECT_EQ(port.ClientIp(), "192.168.4.1");
    EXPECT_EQ(port.ClientPort(), "15005");
    EXPECT_FALSE(port.FilterActive);
    EXPECT_EQ(port.Description(), "UDP 192.168.4.1 /15005");
    EXPECT_FALSE(port.Send("#1F1;"));

    // Local and client values differ, so the description shows that it names the client side.
    port.SetLocalIp("10.0.0.2");
    port.SetLocalPort("4000");
    port.SetClientIp("10.0.0.7");
    port.SetClientPort("4001");
    EXPECT_EQ(port.LocalIp(), "10.0.0.2");
    EXPECT_EQ(port.LocalPort(), "4000");
    EXPECT_EQ(port.Description(), "UDP 10.0.0.7 /4001");
}

} // namespace
