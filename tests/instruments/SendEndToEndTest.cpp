/*
 * Follows a value from the mouse or keyboard through an instrument, the terminal and a UDP port to
 * a socket that plays the device. The fixture wires one port to that socket but leaves the
 * terminal disconnected, so each test sets its formulas, calls Compile and then Connect before it
 * expects a datagram. Results are checked at both ends: Received gives the text that arrived,
 * LastSendResult the code the user sees as a colour. One test operates the instruments before
 * connecting, to show that such input is not kept for later.
 */
#include "InstrumentFixture.h"
#include "ports/PortTestSupport.h"
#include "support/WaitFor.h"

#include "instruments/base/GuiColor.h"
#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/measuring/QDBargraph.h"
#include "instruments/measuring/QDNumericOut.h"
#include "monitor/SendAnim.h"
#include "ports/PortList.h"
#include "ports/UdpPort.h"

#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <memory>
#include <string>

namespace {

using namespace std::chrono_literals;

// The result code the last send indicator over an instrument shows; 0 when there is none.
int LastSendResult(QObject& instrument) {
    const auto anims = instrument.findChildren<TAnim*>();
    if (anims.isEmpty())
        return 0;
    // The indicator is read by its colour alone, so the colour is compared with that of each
    // result kind; -1 means that it matches none of them.
    const QColor colour = anims.back()->Bar()->palette().color(QPalette::Window);
    for (TSendResult kind : {TSendResult::Sent, TSendResult::NotSent, TSendResult::Invalid})
        if (colour == ToQColor(SendResultColor(kind)))
            return static_cast<int>(kind);
    return -1;
}

// Instruments on a shown sheet that send through a real UDP port to a loopback socket.
class SendEndToEndTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // working socket.
        ASSERT_TRUE(Device.Valid());
        auto port = std::make_unique<TUDPPort>(Terminal);
        port->SetLocalIp("127.0.0.1");
        // Port 0 lets the system choose a free local port, so the test does not depend on a fixed
        // one being unused.
        port->SetLocalPort("0");
        port->SetClientIp("127.0.0.1");
        port->SetClientPort(QString::number(Device.Port()));
        Ports.Add(std::move(port));
        Terminal.SetPorts(&Ports);
        Sheet->Widget.show();
    }
    void TearDown() override {
        // The terminal was given the address of Ports, a member of this fixture, so it is
        // disconnected while Ports still exists.
        Terminal.Disconnect();
        InstrumentTest::TearDown();
    }
    bool Connect() {
        Terminal.Connect();
        // The connection is completed by polling, so each round polls first and then asks for the
        // state.
        return WaitFor([&] {
            Terminal.PollConnection();
            return Terminal.Connected();
        });
    }
    std::string Received(std::chrono::milliseconds deadline = 10s) {
        std::string datagram;
        std::uint16_t from = 0;
        // The placeholder tells a timeout from an empty datagram and can be read in the message of
        // a failed comparison.
        return Device.Receive(datagram, from, deadline) ? datagram : std::string("<nothing>");
    }
    // Drags with the left button from `from` to `to` and lets go there.
    static void Drag(QWidget* widget, QPoint from, QPoint to) {
        QTest::mousePress(widget, Qt::LeftButton, {}, from);
        QTest::mouseMove(widget, (from + to) / 2);
        QTest::mouseMove(widget, to);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
    }

    PortTest::TUdpPeer Device;
    TPortList Ports;
};

TEST_F(SendEndToEndTest, ASliderReleasedAt37PercentSendsTheSnappedValue) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(1);
    gauge->SetOutSource("#5");
    gauge->SetShowNumeric(true);
    Compile();
    ASSERT_TRUE(gauge->Output()->Valid);
    ASSERT_TRUE(Connect());

    TAnalogDisp* scale = gauge->Scale();
    const int span = scale->ScaleEnd - scale->ScaleStart;
    const int x = scale->ScaleStart + static_cast<int>(0.37 * span);
    Drag(scale, QPoint(scale->ScaleStart + 5, scale->height() / 2), QPoint(x, scale->height() / 2));
    // 35 is the nearest twentieth to the 37 percent at which the button is let go; the knob and
    // the output value below must agree with the text sent.
    EXPECT_EQ(Received(), "#5F35;");
    EXPECT_EQ(LastSendResult(*gauge), 1);
    EXPECT_EQ(gauge->Output()->Value(), 35);
    EXPECT_EQ(scale->SliderPos, 0.35);

    // Let go far below the scale: nothing is sent, the knob returns to the last sent value.
    QTest::mousePress(scale, Qt::LeftButton, {}, QPoint(scale->ScaleEnd, 5));
    // Pressing alone moves the knob to the end; the value would go out only on release.
    EXPECT_EQ(scale->SliderPos, 1);
    QTest::mouseRelease(scale, Qt::LeftButton, {}, QPoint(scale->ScaleEnd, 500));
    EXPECT_EQ(scale->SliderPos, 0.35);
    EXPECT_EQ(Received(300ms), "<nothing>");
}

TEST_F(SendEndToEndTest, ABarReleasedAt43PercentSendsTheSegmentValue) {
    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetMode(1);
    bar->SetOutSource("#6");
    Compile();
    ASSERT_TRUE(Connect());

    // The vertical bar's segments run from row 5 to 83; 43 % is row 49.
    TBargraph* graph = bar->Bar();
    // 0.43 * 78 is 33.54, cut to 33, so the button is let go at row 50. That is 33 / 78 = 0.42 of
    // the bar, which snaps to 0.4 and sends 40.
    Drag(graph, QPoint(19, 80), QPoint(19, 83 - static_cast<int>(0.43 * 78)));
    EXPECT_EQ(Received(), "#6F40;");
    EXPECT_EQ(LastSendResult(*bar), 1);
    EXPECT_EQ(bar->Value(), 40);
    EXPECT_EQ(graph->BarPos, 0.4);
}

TEST_F(SendEndToEndTest, ANumericOutputSendsTheTextAsTypedOrRefusesIt) {
    auto* out = new TQDNumericOut(Sheet.get());
    out->SetSource("#7");
    Compile();
    ASSERT_TRUE(Connect());

    QLineEdit* edit = out->ValueEditWidget();
    struct Case {
        const char* typed;
        const char* sent; // null: refused with result 3
    };
    // The decimal sign goes out as it was typed, comma or point. The refused text stands between
    // two good ones, so a datagram wrongly sent for it would turn up in the next row's comparison.
    const Case cases[] = {{"12,3", "#7F12,3;"}, {"1-2", nullptr}, {"12.5", "#7F12.5;"}};
    for (const Case& c : cases) {
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(LastSendResult(*out), c.sent ? 1 : 3) << c.typed;
        if (c.sent) {
            EXPECT_EQ(Received(), c.sent);
        }
    }
    // The refused "1-2" never went out: the next datagram is the one after it.
    EXPECT_EQ(Received(300ms), "<nothing>");

    // An output formula that does not name one channel refuses even a good number.
    out->SetSource("#7+1");
    // A changed formula takes effect for sending only once it is compiled, so this must come
    // before SendValue.
    Compile();
    edit->setText("5");
    EXPECT_EQ(out->SendValue(), TSendResult::Invalid);
}

TEST_F(SendEndToEndTest, ReleasedWhileDisconnectedShowsNotConnectedAndNeverSendsLater) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(2);
    gauge->SetOutSource("#5");
    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetOutSource("#6");
    auto* out = new TQDNumericOut(Sheet.get());
    out->SetSource("#7");
    Compile();

    TAnalogDisp* scale = gauge->Scale();
    Drag(scale, QPoint(scale->ScaleStart, 10), QPoint(scale->ScaleEnd, 10));
    // The bar is left in the mode it is created with, which takes a drag as well.
    Drag(bar->Bar(), QPoint(19, 80), QPoint(19, 10));
    EXPECT_EQ(LastSendResult(*gauge), 2);
    EXPECT_EQ(LastSendResult(*bar), 2);

    ASSERT_TRUE(Connect());
    // Several polls give a value kept back from the drags the chance to go out; it would then
    // arrive before "#7F1;".
    for (int i = 0; i < 5; ++i)
        Terminal.PollConnection();
    out->ValueEditWidget()->setText("1");
    EXPECT_EQ(out->SendValue(), TSendResult::Sent);
    EXPECT_EQ(Received(), "#7F1;") << "only what was sent while connected arrives";
}

} // namespace
