/*
 * Operates the interface sheet as a user would, by clicks, keys and finished edits, and checks
 * that ports, boxes, settings pages and status line agree. A port added to the list gets a box,
 * clicking the box fills the page for its kind, and edits on the page go to the port and back to
 * the box. Several tests then connect for real, over pseudo-terminals and local UDP sockets, to
 * check received values, losses, failure reasons and the lock on settings. The last test checks
 * the translation of reasons on its own, without a sheet.
 */
#include "interface/InterfaceSheet.h"
#include "core/Terminal.h"
#include "interface/PortBox.h"
#include "interface/PortReason.h"
#include "ports/ComPort.h"
#include "ports/PortList.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "project/ProjectModified.h"
#include "support/EnglishTranslator.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace PortTest;

// Holds a terminal, a port list and a visible sheet on both. The sheet must also be the active
// window, because the tests for typed input depend on fields gaining and losing the focus.
class InterfaceSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Replaces the query for the machine's serial ports, so the results do not depend on the
        // hardware present.
        Sheet.ListSerialPorts = [] { return QStringList(); };
        Sheet.resize(954, 390);
        Sheet.show();
        // Focus moves only inside the active window.
        Sheet.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Sheet));
    }
    // Disconnecting comes first, so that the ports are no longer in use when they are freed.
    void TearDown() override {
        Terminal.Disconnect();
        Ports.FreeAllPorts();
    }
    // The list owns the port. The pointer returned is for use by the test and dangles once the
    // port is deleted.
    TComPort* AddSerial() {
        return static_cast<TComPort*>(Ports.Add(std::make_unique<TComPort>(Terminal)));
    }
    TUDPPort* AddUdp() {
        return static_cast<TUDPPort*>(Ports.Add(std::make_unique<TUDPPort>(Terminal)));
    }
    // Looks the box up anew on each call, so an index means the present order: after a deletion
    // Box(0) is the box that moved up. at() throws on an index out of range.
    TPortBox* Box(int index) { return Sheet.Boxes().at(static_cast<std::size_t>(index)); }
    static void Click(QWidget* widget, QPoint at = QPoint(5, 5)) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }
    // Types into a field as the user does: focus, keys, then focus elsewhere.
    void Type(QLineEdit* field, const QString& keys) {
        // From the end of the text, six backspaces clear a bound of up to three digits with room
        // to spare. Moving the focus to the first box ends the edit and has the sheet take the
        // value, so at least one box must exist.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_End);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, keys);
        Box(0)->setFocus();
    }
    // Changing the text in code does not emit editingFinished(), so it is emitted here. This needs
    // no focus and also works on a disabled page, which the test of the locked settings uses.
    static void Edit(QComboBox* combo, const QString& text) {
        combo->setEditText(text);
        emit combo->lineEdit()->editingFinished();
    }
    static void Edit(QLineEdit* field, const QString& text) {
        field->setText(text);
        emit field->editingFinished();
    }

    // The sheet refers to the two members above it, so it has to be declared after them and is
    // destroyed before them.
    TTerminal Terminal;
    TPortList Ports;
    TInterfaceSheet Sheet{Ports, Terminal, nullptr};
};

TEST_F(InterfaceSheetTest, BoxesStackInCreationOrderAndMoveUpOnDelete) {
    AddSerial();
    AddUdp();
    ASSERT_EQ(Sheet.Boxes().size(), 2u);
    EXPECT_EQ(Box(0)->BoxKind, TPortBox::KindSerial);
    EXPECT_EQ(Box(0)->geometry(), QRect(0, 0, TInterfaceSheet::BoxAreaWidth, 55));
    // A box is 55 high and followed by a gap of 1, so the second starts at 56 and two boxes need a
    // frame of 2 * 56 = 112.
    EXPECT_EQ(Box(1)->y(), 56);
    EXPECT_EQ(Box(1)->TitleLabel->text(), "IP/UDP Socket");
    EXPECT_EQ(Sheet.Frame->height(), 112);

    Click(Box(0));
    EXPECT_EQ(Sheet.SelectedBox(), Box(0));
    // The key deletes the port as well as its box: the list shrinks to one, and the UDP box moves
    // up to 0.
    QTest::keyClick(Box(0), Qt::Key_Delete);
    ASSERT_EQ(Sheet.Boxes().size(), 1u);
    EXPECT_EQ(Ports.Count(), 1);
    EXPECT_EQ(Box(0)->BoxKind, TPortBox::KindUdp);
    EXPECT_EQ(Box(0)->y(), 0);
    EXPECT_EQ(Sheet.Frame->height(), 56);
    // The deleted box was the selected one, so no page is left to show.
    EXPECT_FALSE(Sheet.Notebook1->isVisible());
}

TEST_F(InterfaceSheetTest, BoundFieldsTakeDigitsOnlyAndKeepTheRange) {
    TComPort* port = AddSerial();
    Click(Box(0));
    Sheet.CheckBoxComFilter->setChecked(true);
    struct TCase {
        QString Keys;
        QString Shown;
        int Bound;
    };
    // Empty input, 0 and text without digits give the lowest channel 1, and too large numbers give
    // 999, even those that do not fit an int. Letters between digits are dropped: "a1b2c" becomes
    // 12. The case 120 has to stay last, because the swap below starts from that lower bound.
    const TCase cases[] = {
        {"", "#1", 1},        {"0", "#1", 1},   {"1500", "#999", 999}, {"99999999999", "#999", 999},
        {"a1b2c", "#12", 12}, {"xyz", "#1", 1}, {"120", "#120", 120}};
    for (const TCase& c : cases) {
        Type(Sheet.EditComA, c.Keys);
        EXPECT_EQ(Sheet.EditComA->text(), c.Shown) << c.Keys.toStdString();
        EXPECT_EQ(port->FilterLow.load(), c.Bound) << c.Keys.toStdString();
    }
    // Entering the field leaves only the digits to edit; Enter shows the number plainly.
    Sheet.EditComB->setFocus();
    EXPECT_EQ(Sheet.EditComB->text(), "999");
    // The x is not accepted, so the backspace removes a 9 and leaves 99.
    QTest::keyClicks(Sheet.EditComB, "x");
    QTest::keyClick(Sheet.EditComB, Qt::Key_Backspace);
    QTest::keyClick(Sheet.EditComB, Qt::Key_Return);
    // 120 to 99 would let no channel pass: the bounds are swapped, and the page says so.
    EXPECT_EQ(Sheet.EditComB->text(), "120");
    // Only the field without the focus carries the # in front; the one being edited shows the bare
    // number.
    EXPECT_EQ(Sheet.EditComA->text(), "#99");
    EXPECT_EQ(port->FilterLow.load(), 99);
    EXPECT_EQ(port->FilterHigh.load(), 120);
    EXPECT_EQ(Box(0)->FilterLabel->text(), "99 - 120");
    EXPECT_TRUE(Sheet.SettingsHint->isVisible());
    EXPECT_TRUE(Sheet.SettingsHint->text().contains(QStringLiteral("getauscht")));
}

TEST_F(InterfaceSheetTest, AnInvertedRangeIsSwappedWhicheverBoundMadeIt) {
    TUDPPort* port = AddUdp();
    Click(Box(0));
    Sheet.CheckBoxUDPFilter->setChecked(true);
    struct TCase {
        QString Low;
        QString High;
        int ShownLow;
        int ShownHigh;
        bool Hint;
    };
    // Equal bounds, as in 80 to 80, still let one channel pass and are not swapped.
    const TCase cases[] = {{"12", "1", 1, 12, true},
                           {"500", "400", 400, 500, true},
                           {"60", "70", 60, 70, false},
                           {"80", "80", 80, 80, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Low.toStdString() + " - " + c.High.toStdString());
        // Each case starts from 50 to 999, written straight to the port, so no bound is left over
        // from the case before.
        port->FilterLow = 50;
        port->FilterHigh = 999;
        Click(Box(0)); // fills the page again and forgets the last hint
        // The lower bound goes in while the upper is still 999, so the range stays in order. Only
        // the second entry can invert it: 500 to 999 becomes 500 to 400 and is swapped to 400 to
        // 500.
        Type(Sheet.EditUDPA, c.Low);
        Type(Sheet.EditUDPB, c.High);
        EXPECT_EQ(port->FilterLow.load(), c.ShownLow);
        EXPECT_EQ(port->FilterHigh.load(), c.ShownHigh);
        EXPECT_EQ(Sheet.EditUDPA->text(), QStringLiteral("#%1").arg(c.ShownLow));
        EXPECT_EQ(Sheet.EditUDPB->text(), QStringLiteral("#%1").arg(c.ShownHigh));
        EXPECT_EQ(Box(0)->FilterLabel->text(),
                  QStringLiteral("%1 - %2").arg(c.ShownLow).arg(c.ShownHigh));
        // The hint appears only if a swap took place, so a range typed in the right order shows
        // none.
        EXPECT_EQ(Sheet.SettingsHint->isVisible(), c.Hint);
    }
}

TEST_F(InterfaceSheetTest, SelectingShowsTheFilledPageAndTheBackgroundHidesIt) {
    TUDPPort* port = AddUdp();
    port->SetLocalIp(QStringLiteral("127.0.0.1"));
    port->SetClientIp(QStringLiteral("10.1.2.3"));
    port->SetClientPort(QStringLiteral("4711"));
    AddSerial();
    Click(Box(0)->InfoLabel); // a label selects its box
    ASSERT_TRUE(Sheet.Notebook1->isVisible());
    EXPECT_EQ(Sheet.Notebook1->currentWidget(), Sheet.PageUDPPort);
    EXPECT_EQ(Sheet.ComboBoxUDPLocalIP->currentText(), "127.0.0.1");
    // The test never sets the local port, so this is the port's default.
    EXPECT_EQ(Sheet.EditUDPLocalPort->text(), "15005");
    EXPECT_EQ(Sheet.ComboBoxUDPClientIP->currentText(), "10.1.2.3");
    EXPECT_EQ(Sheet.EditUDPClientPort->text(), "4711");
    EXPECT_EQ(Box(0)->InfoLabel->text(), "127.0.0.1 /15005 | 10.1.2.3 /4711 |");
    // The selected box is told apart by its background colour; once nothing is selected, both have
    // the same one again.
    EXPECT_NE(Box(0)->palette().color(QPalette::Window), Box(1)->palette().color(QPalette::Window));

    Click(Box(1));
    EXPECT_EQ(Sheet.Notebook1->currentWidget(), Sheet.PageComPort);
    Click(Sheet.Notebook1->currentWidget()); // the page itself keeps the selection
    EXPECT_TRUE(Sheet.Notebook1->isVisible());
    // The two boxes end at 112, so a click at height 250 hits the empty part of the panel.
    Click(Sheet.PanelPB, QPoint(20, 250)); // below the boxes
    EXPECT_FALSE(Sheet.Notebook1->isVisible());
    EXPECT_EQ(Sheet.SelectedBox(), nullptr);
    EXPECT_EQ(Box(0)->palette().color(QPalette::Window), Box(1)->palette().color(QPalette::Window));
}

TEST_F(InterfaceSheetTest, TheBaudListOpensOnTheRateInUse) {
    // A rate from the list is highlighted when the list opens; a typed one highlights none.
    const struct {
        int Rate;
        int Index;
    } cases[] = {{115200, 11}, {9600, 6}, {300, 0}, {12345, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rate);
        TComPort* port = AddSerial();
        port->SetBaudRate(c.Rate);
        // Each round adds one more port, so the newest box is the last one.
        Click(Box(static_cast<int>(Sheet.Boxes().size()) - 1));
        EXPECT_EQ(Sheet.ComboBoxBaudrate->currentText(), QString::number(c.Rate));
        // An index of -1 is Qt's value for no current entry. The typed rate still stands in the
        // text field.
        EXPECT_EQ(Sheet.ComboBoxBaudrate->currentIndex(), c.Index);
    }
}

TEST_F(InterfaceSheetTest, TheFilterCheckBoxSizesThePanelAndTheBoxText) {
    TComPort* port = AddSerial();
    Click(Box(0));
    Sheet.CheckBoxComFilter->setChecked(true);
    // The panel grows to make room for the bounds and shrinks when the filter is off. The panel
    // around it has to follow, or the fields would be cut off.
    EXPECT_EQ(Sheet.PanelCOM->height(), TInterfaceSheet::FilterOnHeight);
    EXPECT_EQ(Sheet.PanelPorts->height(), TInterfaceSheet::FilterOnHeight);
    EXPECT_TRUE(port->FilterActive.load());
    // The default range of a new port, as no bound was entered.
    EXPECT_EQ(Box(0)->FilterLabel->text(), "50 - 999");
    Sheet.CheckBoxComFilter->setChecked(false);
    EXPECT_EQ(Sheet.PanelCOM->height(), TInterfaceSheet::FilterOffHeight);
    EXPECT_FALSE(port->FilterActive.load());
    EXPECT_EQ(Box(0)->FilterLabel->text(), "");
}

TEST_F(InterfaceSheetTest, EveryChangedSettingMarksTheProjectAndTheSameValueDoesNot) {
    AddSerial();
    AddUdp();
    struct TCase {
        const char* Name;
        int BoxIndex;
        std::function<void()> Change;
    };
    // The order matters: the filter is switched on in the third case and stays on for the typed
    // bound in the fourth.
    const TCase cases[] = {
        {"baud rate", 0, [this] { Edit(Sheet.ComboBoxBaudrate, QStringLiteral("9600")); }},
        {"port name", 0, [this] { Edit(Sheet.ComboBoxPort, QStringLiteral("/dev/ttyACM3")); }},
        {"filter switch", 0, [this] { Sheet.CheckBoxComFilter->setChecked(true); }},
        {"filter bound", 0, [this] { Type(Sheet.EditComA, QStringLiteral("60")); }},
        {"device port", 1, [this] { Edit(Sheet.EditUDPClientPort, QStringLiteral("4711")); }},
        {"own address", 1, [this] { Edit(Sheet.ComboBoxUDPLocalIP, QStringLiteral("127.0.0.1")); }},
    };
    for (const TCase& c : cases) {
        Click(Box(c.BoxIndex));
        // Cleared after the click, so that only the change itself can set the flag.
        SetProjectModified(false);
        c.Change();
        EXPECT_TRUE(ProjectModified()) << c.Name;
        SetProjectModified(false);
        c.Change(); // the same value again is no change
        EXPECT_FALSE(ProjectModified()) << c.Name;
    }
    // The flag does not belong to the fixture, so it is cleared for the tests that follow.
    SetProjectModified(false);
}

TEST_F(InterfaceSheetTest, TheListOfPresentPortsSaysWhenThereIsNone) {
    Sheet.UpdatePorts();
    EXPECT_EQ(Sheet.Memo1->toPlainText(), "Keine Schnittstellen verfügbar");
    // The function is asked again at each refresh, so replacing it is like plugging in two
    // devices.
    Sheet.ListSerialPorts = [] { return QStringList{"/dev/ttyUSB0", "/dev/ttyACM0"}; };
    Click(Sheet.ButtonRefresh);
    EXPECT_EQ(Sheet.Memo1->toPlainText(), "/dev/ttyUSB0\n/dev/ttyACM0");
}

TEST_F(InterfaceSheetTest, ASerialPortSetUpOnThePageConnectsToAPseudoTerminal) {
    TPty device;
    ASSERT_TRUE(device.Valid());
    TComPort* port = AddSerial();
    Click(Box(0));
    // Pseudo-terminals are not listed, but any path is taken.
    Edit(Sheet.ComboBoxPort, QString::fromStdString(device.DevicePath()));
    Edit(Sheet.ComboBoxBaudrate, QStringLiteral("9600"));
    Edit(Sheet.ComboBoxBaudrate, QStringLiteral("96x0")); // not all digits: ignored
    // Setting the index emits no activated(), so the choice is signalled by hand. Entry 1 means
    // two stop bits.
    Sheet.ComboBoxStoppbit->setCurrentIndex(1);
    emit Sheet.ComboBoxStoppbit->activated(1);
    EXPECT_EQ(port->PortName().toStdString(), device.DevicePath());
    EXPECT_EQ(port->BaudRate(), 9600);
    EXPECT_EQ(port->StopBits(), TComPort::TwoStopBits);
    EXPECT_EQ(Box(0)->InfoLabel->text().toStdString(), device.DevicePath() + " | 9600 |");

    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    // The connection is made in steps, and each round of the wait has to poll it. If it never
    // comes about, the port's last error is printed with the failure.
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return Terminal.Connected();
    })) << port->LastError().toStdString();
    EXPECT_FALSE(Box(0)->ResultShown()); // a program that connected shows no results
    // The comma is the decimal sign here: channel 7 gets 2.5.
    ASSERT_TRUE(device.Write("#7F2,5;"));
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(7) == 2.5; }));
}

TEST_F(InterfaceSheetTest, AUdpPortSetUpOnThePageReceivesAndCountsForeignDatagrams) {
    TUdpPeer device;
    // A second loopback address serves as the foreign sender. Not every system lets a socket bind
    // to it, so its part is left out where that fails.
    TUdpPeer stranger("127.0.0.2");
    ASSERT_TRUE(device.Valid());
    TUDPPort* port = AddUdp();
    Click(Box(0));
    Edit(Sheet.ComboBoxUDPLocalIP, QStringLiteral("127.0.0.1"));
    // Port 0 lets the system choose a free port, which avoids clashes between tests; BoundPort()
    // tells which one it became.
    Edit(Sheet.EditUDPLocalPort, QStringLiteral("0"));
    Edit(Sheet.ComboBoxUDPClientIP, QStringLiteral("127.0.0.1"));
    Edit(Sheet.EditUDPClientPort, QString::number(device.Port()));
    ASSERT_TRUE(port->Connect());
    // The port is used without the terminal's Connect(), so the reader has to be started by hand.
    port->StartReader();
    // The stranger sends first and with another value. Channel 8 must end at 3 from the configured
    // device, and the 9 may only show up in the count of foreign datagrams.
    if (stranger.Valid())
        stranger.SendTo(port->BoundPort(), "#8F9;");
    device.SendTo(port->BoundPort(), "#8F3;");
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(8) == 3; }));
    if (!stranger.Valid())
        return;
    ASSERT_TRUE(WaitUntil([&] { return port->Counters().ForeignDatagrams.load() == 1; }));
    Box(0)->UpdateInfo();
    EXPECT_TRUE(Box(0)->NoteLabel->isVisible());
    // The first line; a second one may tell that the system capped the receive buffer.
    EXPECT_EQ(Box(0)->toolTip().section('\n', 0, 0), "1 Datagramme fremder Absender verworfen");
}

TEST_F(InterfaceSheetTest, TheBoxShowsInRedWhatTheSystemDroppedAsTheSystemCountsIt) {
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());
    TUDPPort* port = AddUdp();
    port->SetLocalIp("127.0.0.1");
    port->SetLocalPort("0");
    port->SetClientIp("127.0.0.1");
    port->SetClientPort(QString::number(device.Port()));
    // A small receive buffer fills quickly, so the flood is sure to exceed it.
    port->SetReceiveBufferRequest(4096);
    ASSERT_TRUE(port->Connect());
    const std::uint16_t to = port->BoundPort();
    // The flood comes before the reader is started: nobody empties the buffer, and the system has
    // to drop what no longer fits.
    Flood(device, to);
    port->StartReader();
    ASSERT_TRUE(GetOneThrough(device, to, 997,
                              [&](int channel) { return Terminal.ChannelValue(channel); }));
    // The expected number is the system's own count for this socket, not one fixed in the test,
    // since how much fits varies between systems.
    const std::uint64_t dropped = KernelDrops(to);
    ASSERT_GT(dropped, 0u);
    Box(0)->UpdateInfo();
    EXPECT_EQ(Box(0)->toolTip().section('\n', 0, 0),
              QStringLiteral("%1 Datagramme vom System verworfen").arg(dropped));
    EXPECT_TRUE(Box(0)->NoteLabel->isVisible());
    EXPECT_TRUE(Box(0)->LossMark->isVisible());

    // Connecting again opens a new socket, whose count starts afresh, so the mark for losses has
    // to go.
    port->Disconnect();
    ASSERT_TRUE(port->Connect());
    Box(0)->UpdateInfo();
    EXPECT_FALSE(Box(0)->LossMark->isVisible());
}

TEST_F(InterfaceSheetTest, AFailedConnectionShowsTheReasonOnTheBoxAndInTheStatusLine) {
    // Holds a UDP port for the whole test, so the port under test cannot bind to the same address.
    TUdpPeer occupier;
    ASSERT_TRUE(occupier.Valid());
    TComPort* serial = AddSerial();
    serial->SetPortName(QStringLiteral("/dev/quindra-no-such-device"));
    TUDPPort* udp = AddUdp();
    udp->SetLocalIp(QStringLiteral("127.0.0.1"));
    udp->SetLocalPort(QString::number(occupier.Port()));
    udp->SetClientIp(QStringLiteral("127.0.0.1"));
    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    // Waits for the end of the attempt, not for success, because neither port can connect.
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return !Terminal.Connecting();
    }));
    EXPECT_FALSE(Terminal.Connected());
    struct TCase {
        int Box;
        const char* Reason;
    };
    // The reasons appear in two places: on the box of the port concerned and in the common status
    // line.
    for (const TCase& c :
         {TCase{0, "Gerät nicht gefunden"}, TCase{1, "Adresse wird bereits verwendet"}}) {
        EXPECT_TRUE(Box(c.Box)->ResultShown());
        EXPECT_FALSE(Box(c.Box)->ResultGood());
        EXPECT_EQ(Box(c.Box)->toolTip(), c.Reason);
        EXPECT_TRUE(Box(c.Box)->NoteLabel->isVisible());
        EXPECT_TRUE(Sheet.StatusLine->text().contains(QString::fromUtf8(c.Reason)));
    }
    // Ports are numbered from 1 in this line, although the boxes count from 0. The rate 115200 is
    // the default, as the test sets none. Only the start is compared; the second reason was
    // checked in the loop.
    EXPECT_TRUE(Sheet.StatusLine->text().startsWith(
        "Verbindung fehlgeschlagen: 1: /dev/quindra-no-such-device | 115200 (Gerät nicht "
        "gefunden); 2: UDP 127.0.0.1 /15005"));
    // Editing a port hides its old result.
    Click(Box(0));
    Edit(Sheet.ComboBoxBaudrate, QStringLiteral("9600"));
    EXPECT_FALSE(Box(0)->ResultShown());
    EXPECT_FALSE(Sheet.StatusLine->text().contains(QStringLiteral("Gerät nicht gefunden")));
}

TEST_F(InterfaceSheetTest, UnderTheEnglishTranslationAFailureReadsInEnglish) {
    // The translator is declared before anything is shown and lives to the end of the test, so
    // each text produced here goes through it.
    const TEnglishTranslator english;
    // Without a usable translation there is nothing to compare, so the test is skipped with the
    // reason instead of failing.
    if (!english.Ok())
        GTEST_SKIP() << english.Reason.toStdString();
    TComPort* serial = AddSerial();
    serial->SetPortName(QStringLiteral("/dev/quindra-no-such-device"));
    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return !Terminal.Connecting();
    }));
    // The port's own reason is translated where it is shown, not where it is made.
    EXPECT_EQ(serial->LastError(), QStringLiteral("Gerät nicht gefunden"));
    EXPECT_EQ(Box(0)->toolTip(), QStringLiteral("Device not found"));
    EXPECT_EQ(Sheet.StatusLine->text(),
              QStringLiteral("Connection failed: 1: /dev/quindra-no-such-device | 115200 (Device "
                             "not found)"));
    // A library's English text goes through the same German source.
    EXPECT_EQ(GermanPortReason(QStringLiteral("Cannot open: Permission denied")),
              QStringLiteral("Access denied"));
}

TEST_F(InterfaceSheetTest, DeletingWhileConnectedDisconnectsFirst) {
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());
    for (int i = 0; i < 2; ++i) {
        TUDPPort* port = AddUdp();
        port->SetLocalIp(QStringLiteral("127.0.0.1"));
        port->SetLocalPort(QStringLiteral("0"));
        port->SetClientIp(QStringLiteral("127.0.0.1"));
        port->SetClientPort(QString::number(device.Port()));
    }
    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return Terminal.Connected();
    }));
    // Both have to be read before the deletion: the first port no longer exists afterwards, and
    // the second then moves to index 0.
    auto* kept = static_cast<TUDPPort*>(Ports.At(1));
    const std::uint16_t gone = static_cast<TUDPPort*>(Ports.At(0))->BoundPort();
    Click(Box(0));
    Sheet.DeleteSelected();
    EXPECT_FALSE(Terminal.Connected());
    EXPECT_FALSE(kept->Connected()); // all ports, as a disconnect does
    ASSERT_EQ(Ports.Count(), 1);
    EXPECT_EQ(Ports.At(0), kept);
    // Nothing reads for the freed port any more: datagrams to it go nowhere.
    device.SendTo(gone, "#9F1;");
    EXPECT_EQ(Terminal.ChannelValue(9), 0);
}

// While connected the settings are read-only: a change would show one address while the
// traffic still went to the old one. Once disconnected they are editable again.
TEST_F(InterfaceSheetTest, SettingsAreReadOnlyWhileConnectedAndSayWhy) {
    TPty line;
    TUdpPeer device;
    ASSERT_TRUE(line.Valid());
    ASSERT_TRUE(device.Valid());
    TComPort* serial = AddSerial();
    serial->SetPortName(QString::fromStdString(line.DevicePath()));
    TUDPPort* udp = AddUdp();
    udp->SetLocalIp(QStringLiteral("127.0.0.1"));
    udp->SetLocalPort(QStringLiteral("0"));
    udp->SetClientIp(QStringLiteral("127.0.0.1"));
    udp->SetClientPort(QString::number(device.Port()));
    // Kept from before the connect, as the value that the attempted edit must leave in place.
    const QString clientPort = udp->ClientPort();
    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return Terminal.Connected();
    }));

    // Change tries an edit on the page, Unchanged asks the port whether it still has its old
    // value.
    struct TCase {
        int Box;
        QWidget* Page;
        std::function<void()> Change;
        std::function<bool()> Unchanged;
    };
    const TCase cases[] = {
        {0, Sheet.PageComPort, [&] { Edit(Sheet.ComboBoxBaudrate, QStringLiteral("9600")); },
         [&] { return serial->BaudRate() == 115200; }},
        {0, Sheet.PageComPort, [&] { Sheet.CheckBoxComFilter->setChecked(true); },
         [&] { return !serial->FilterActive.load(); }},
        {1, Sheet.PageUDPPort, [&] { Edit(Sheet.EditUDPClientPort, QStringLiteral("4444")); },
         [&] { return udp->ClientPort() == clientPort; }},
    };
    // Being disabled only stops the user's mouse and keys. The signals sent by Change still
    // arrive, so the sheet itself has to refuse the edit.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Box);
        Click(Box(c.Box));
        EXPECT_FALSE(c.Page->isEnabled());
        EXPECT_TRUE(Sheet.SettingsHint->isVisible());
        EXPECT_TRUE(Sheet.SettingsHint->text().contains(QStringLiteral("trennen")));
        c.Change(); // as a field that loses the focus after the connect would
        EXPECT_TRUE(c.Unchanged());
    }
    EXPECT_EQ(Sheet.EditUDPClientPort->text(), clientPort); // the page shows what is used

    Terminal.Disconnect();
    // The disconnect was made at the terminal, so the sheet is asked to check the state again;
    // only then is the page enabled and the hint gone.
    Sheet.UpdateLock();
    EXPECT_TRUE(Sheet.PageUDPPort->isEnabled());
    EXPECT_FALSE(Sheet.SettingsHint->isVisible());
    Edit(Sheet.EditUDPClientPort, QStringLiteral("4444"));
    EXPECT_EQ(udp->ClientPort(), "4444");
}

// The libraries' English reasons are shown in German; German ones and unknown texts stay.
TEST(PortReason, EnglishReasonsAreShownInGerman) {
    // The cases also cover lower case at the start, a prefix such as "Cannot open: " before the
    // known text, a reason that is already German and one that is unknown. The last two come back
    // as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"No such device or address", "Gerät nicht vorhanden"},
        {"No such file or directory", "Gerät nicht gefunden"},
        {"permission denied", "Zugriff verweigert"},
        {"Device or resource busy", "Gerät wird bereits verwendet"},
        {"Is a directory", "Verzeichnis, keine serielle Schnittstelle"},
        {"Cannot open: Inappropriate ioctl for device", "Keine serielle Schnittstelle"},
        {"The address is protected", "Adresse ist geschützt"},
        {"Gerät nicht gefunden", "Gerät nicht gefunden"},
        {"Sonderfall 42", "Sonderfall 42"},
    };
    // The texts hold umlauts in UTF-8, so both sides are converted as such before they are
    // compared.
    for (const auto& [given, shown] : cases)
        EXPECT_EQ(GermanPortReason(QString::fromUtf8(given)), QString::fromUtf8(shown)) << given;
}

} // namespace
