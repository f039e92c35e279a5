#pragma once

#include "InstrumentFixture.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/GuiColor.h"
#include "monitor/SendAnim.h"
#include "ports/PortList.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "support/WaitFor.h"

#include <QPalette>

#include <string>
#include <vector>

// Registers every kind's load set once for this test binary.
inline void RegisterKindLoadSets() {
    InstrumentLoadSets();
}

// Instruments on a sheet whose one interface is a real UDP port on loopback; the device is a
// plain socket that the test reads.
class ControlTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        RegisterKindLoadSets();
        SetCurrentHost(Sheet.get());
        ASSERT_TRUE(Device.Valid());
        auto port = std::make_unique<TUDPPort>(Terminal);
        port->SetLocalIp("127.0.0.1");
        port->SetLocalPort("0");
        port->SetClientIp("127.0.0.1");
        port->SetClientPort(QString::number(Device.Port()));
        Port = static_cast<TUDPPort*>(Ports.Add(std::move(port)));
        Terminal.SetPorts(&Ports);
    }
    void TearDown() override {
        Terminal.Disconnect();
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }

    void Connect() {
        Terminal.Connect();
        ASSERT_TRUE(WaitFor([&] {
            Terminal.PollConnection();
            return Terminal.Connected();
        }));
    }

    // Every frame the device received since the last call, in order: a marker is sent last
    // and everything before it is returned.
    std::vector<std::string> Received() {
        const std::string marker = "#49SMARK" + std::to_string(++Marks) + ";";
        std::vector<std::string> frames;
        if (!Terminal.Send(49, marker))
            return {"<marker not sent>"};
        std::string datagram;
        std::uint16_t from = 0;
        while (Device.Receive(datagram, from)) {
            if (datagram == marker)
                return frames;
            frames.push_back(datagram);
        }
        frames.emplace_back("<marker lost>");
        return frames;
    }

    // The colour of the newest send indicator over `instrument` (none: invalid colour).
    static QColor LastIndicator(const QWidget& instrument) {
        const auto anims = instrument.findChildren<TAnim*>(Qt::FindDirectChildrenOnly);
        return anims.isEmpty() ? QColor() : anims.back()->Bar()->palette().color(QPalette::Window);
    }
    static QColor ResultColor(TSendResult result) { return ToQColor(SendResultColor(result)); }

    TPortList Ports;
    TUDPPort* Port = nullptr;
    PortTest::TUdpPeer Device;
    int Marks = 0;
};
