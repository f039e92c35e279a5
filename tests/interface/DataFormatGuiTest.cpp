// The data format on the interface sheet, and the hint when nothing that arrives is understood.
#include "core/Terminal.h"
#include "interface/DataFormatPanel.h"
#include "interface/InterfaceSheet.h"
#include "interface/PortBox.h"
#include "interface/PortHints.h"
#include "ports/ComPort.h"
#include "ports/PortList.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "project/ProjectModified.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace PortTest;
using namespace std::chrono_literals;

// Puts a visible sheet on an empty port list; each test adds the ports it needs. The project's
// changed flag is reached through free functions and outlives the fixture, so it is cleared before
// and after each test.
class DataFormatGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty list keeps the serial ports of the machine running the test out of the page.
        Sheet.ListSerialPorts = [] { return QStringList(); };
        Sheet.resize(954, 390);
        Sheet.show();
        SetProjectModified(false);
    }
    // The connection is ended before the ports are freed, so that no port is freed while the
    // terminal still uses it.
    void TearDown() override {
        Terminal.Disconnect();
        Ports.FreeAllPorts();
        SetProjectModified(false);
    }
    // The list takes over the port; the returned pointer only borrows it and is valid until the
    // port is deleted or FreeAllPorts() runs.
    TComPort* AddSerial() {
        return static_cast<TComPort*>(Ports.Add(std::make_unique<TComPort>(Terminal)));
    }
    TPortBox* Box(int index) { return Sheet.Boxes().at(static_cast<std::size_t>(index)); }
    // Connect() only begins the attempt, so the wait polls until the terminal reports the
    // connection. A failed ASSERT here returns to the test, which then carries on.
    void ConnectAll() {
        Terminal.SetPorts(&Ports);
        Terminal.Connect();
        ASSERT_TRUE(WaitFor([&] {
            Terminal.PollConnection();
            return Terminal.Connected();
        }));
    }

    // Members are destroyed in reverse order: the sheet, which refers to both others, has to stay
    // last.
    TTerminal Terminal;
    TPortList Ports;
    TInterfaceSheet Sheet{Ports, Terminal, nullptr};
};

TEST_F(DataFormatGuiTest, ThePanelShowsAndEditsTheSelectedPortsFormat) {
    TComPort* port = AddSerial();
    // Set before the box is clicked, since selecting the box is what fills the panel.
    port->DataFormat.Labels.SetText("temp=3");
    QTest::mouseClick(Box(0), Qt::LeftButton, {}, QPoint(5, 5));
    TDataFormatPanel* panel = Sheet.DataFormat;
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->ComboFormat->currentText(), "Quindra-Befehle");
    EXPECT_FALSE(panel->SpinFirstChannel->isEnabled()); // only lines use it
    ASSERT_EQ(panel->TableLabels->rowCount(), 2);       // the label and a row to type into
    EXPECT_EQ(panel->TableLabels->item(0, 0)->text(), "temp");
    EXPECT_EQ(panel->TableLabels->item(0, 1)->text(), "3");

    // Entry 1 is the format for lines with values. Setting the index in code does not emit
    // activated(), so the user's choice is imitated by the emit.
    panel->ComboFormat->setCurrentIndex(1);
    emit panel->ComboFormat->activated(1);
    EXPECT_TRUE(port->DataFormat.Lines());
    EXPECT_TRUE(ProjectModified());
    EXPECT_TRUE(panel->SpinFirstChannel->isEnabled());

    SetProjectModified(false);
    panel->SpinFirstChannel->setValue(12);
    emit panel->SpinFirstChannel->editingFinished();
    // Unlike the spin box above, the check box needs no extra signal: setChecked() emits toggled()
    // itself when the state changes.
    panel->CheckDecimalComma->setChecked(true);
    EXPECT_EQ(port->DataFormat.FirstChannel(), 12);
    EXPECT_TRUE(port->DataFormat.DecimalComma());
    EXPECT_TRUE(ProjectModified());

    // A new row in the last line, a renamed label.
    SetProjectModified(false);
    // Row 1 is the empty one at the end. A label alone is not stored yet; with "#4" in the second
    // column it becomes "hum=4", so a channel may be typed with its leading #.
    panel->TableLabels->item(1, 0)->setText(QStringLiteral("hum"));
    EXPECT_EQ(port->DataFormat.Labels.Text(), "temp=3"); // waits for its channel
    panel->TableLabels->item(1, 1)->setText(QStringLiteral("#4"));
    EXPECT_EQ(port->DataFormat.Labels.Text(), "temp=3|hum=4");
    EXPECT_TRUE(ProjectModified());
    // The next empty row may come only after the edit has been handled, hence the wait: two labels
    // plus one row to type into make three.
    ASSERT_TRUE(WaitFor([&] { return panel->TableLabels->rowCount() == 3; }));
    panel->TableLabels->item(0, 0)->setText(QString()); // a row without its label goes
    EXPECT_EQ(port->DataFormat.Labels.Text(), "hum=4");

    // Clicking the background hides the panel with the page.
    QTest::mouseClick(&Sheet, Qt::LeftButton, {}, QPoint(900, 380));
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(DataFormatGuiTest, ThePanelIsLockedWhileConnected) {
    // A pseudo-terminal stands in for the serial device, so the port can really connect without
    // hardware.
    TPty line;
    ASSERT_TRUE(line.Valid());
    TComPort* port = AddSerial();
    port->SetPortName(QString::fromStdString(line.DevicePath()));
    ConnectAll();
    QTest::mouseClick(Box(0), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(Sheet.DataFormat->isEnabled());
    Terminal.Disconnect();
    // The test ends the connection at the terminal, not through the sheet, and has the sheet look
    // at the state again.
    Sheet.UpdateLock();
    EXPECT_TRUE(Sheet.DataFormat->isEnabled());
}

// A board printing plain lines to an interface that expects commands: after two seconds of
// bytes without a command the box says so, one click switches, and the values arrive.
// The board then sends commands to the interface set to lines: the reverse.
TEST_F(DataFormatGuiTest, NothingRecognisedShowsAHintAndOneClickSwitches) {
    TPty line;
    ASSERT_TRUE(line.Valid());
    TComPort* port = AddSerial();
    port->SetPortName(QString::fromStdString(line.DevicePath()));
    ConnectAll();
    SetProjectModified(false);
    // The time handed to the watch is simulated: tick() moves it forward, so seconds of traffic
    // pass without waiting for them.
    auto now = TRecognitionWatch::TClock::now();
    const auto received = [&] { return port->Counters().Bytes.load(); };
    // One round of what is done periodically while running: advance the time, check all ports for
    // a hint, then let the box show the result.
    const auto tick = [&](std::chrono::milliseconds step) {
        now += step;
        const TPortHint hint = CheckPortHints(Ports, now);
        Box(0)->UpdateInfo();
        return hint;
    };

    std::uint64_t sent = 0;
    // Waits until the port has counted every byte sent so far. Without this the next tick could
    // come before the bytes and see a silent line.
    const auto print = [&](const std::string& text) {
        ASSERT_TRUE(line.Write(text));
        sent += text.size();
        ASSERT_TRUE(WaitFor([&] { return received() >= sent; }));
    };
    // The first tick sets the start of the timeline. At 900 and 1800 ms there is no hint yet; the
    // tick of 300 ms more reaches 2100 ms and brings it.
    EXPECT_EQ(tick(0ms).Port, nullptr);
    print("514,3.5\r\n");
    EXPECT_EQ(tick(900ms).Port, nullptr);
    print("514,3.5\r\n");
    EXPECT_EQ(tick(900ms).Port, nullptr); // bytes for less than two seconds
    EXPECT_FALSE(Box(0)->HintLabel->isVisible());
    print("514,3.5\r\n");
    const TPortHint hint = tick(300ms);
    EXPECT_EQ(hint.Port, port);
    EXPECT_EQ(hint.Reason, TRecognitionWatch::TReason::NoCommands);
    ASSERT_TRUE(Box(0)->HintLabel->isVisible());
    EXPECT_TRUE(
        Box(0)->toolTip().startsWith(QStringLiteral("Daten empfangen, aber nichts erkannt")));
    EXPECT_FALSE(Box(0)->InfoLabel->isVisible());
    EXPECT_EQ(Box(0)->SwitchButton->text(), "Auf Zeilen mit Werten umstellen");
    EXPECT_FALSE(ProjectModified()); // running alone changes nothing

    QTest::mouseClick(Box(0)->SwitchButton, Qt::LeftButton);
    EXPECT_TRUE(port->DataFormat.Lines());
    EXPECT_TRUE(ProjectModified());
    EXPECT_FALSE(Box(0)->HintLabel->isVisible());
    print("514,3.5\r\n");
    // The line is split at the comma from channel 1 on: 514 goes to channel 1 and 3.5 to channel
    // 2. The second value is awaited, then the first is read.
    ASSERT_TRUE(WaitFor([&] { return Terminal.ChannelValue(2) == 3.5; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 514);
    // Three seconds of lines that are understood must not raise a hint again.
    for (int i = 0; i < 3; ++i) {
        print("515,3.5\r\n");
        EXPECT_EQ(tick(1000ms).Port, nullptr);
    }

    // The reverse: commands arrive at an interface that reads lines.
    for (int i = 0; i < 3; ++i) {
        print("#1F7;\r\n");
        tick(1000ms);
    }
    EXPECT_EQ(port->DataFormat.Watch.Current(), TRecognitionWatch::TReason::CommandsAsLines);
    ASSERT_TRUE(Box(0)->HintLabel->isVisible());
    EXPECT_EQ(Box(0)->SwitchButton->text(), "Auf Quindra-Befehle umstellen");
    QTest::mouseClick(Box(0)->SwitchButton, Qt::LeftButton);
    EXPECT_FALSE(port->DataFormat.Lines());
    print("#1F7;\r\n");
    // The lines last put 515 into channel 1, so a 7 there shows that the command itself was read.
    ASSERT_TRUE(WaitFor([&] { return Terminal.ChannelValue(1) == 7; }));
    // Even a jump of three seconds raises no hint, because a command was recognised in between.
    EXPECT_EQ(tick(3000ms).Port, nullptr);
    EXPECT_FALSE(Box(0)->HintLabel->isVisible());
}

// The run page's status says it too, gives back what it said before, and a click switches.
TEST_F(DataFormatGuiTest, TheStatusShowsTheHintAndAClickSwitches) {
    TPty line;
    ASSERT_TRUE(line.Valid());
    TComPort* port = AddSerial();
    port->SetPortName(QString::fromStdString(line.DevicePath()));
    ConnectAll();
    QLabel status(QStringLiteral("Verbunden"));
    // The label is in no layout, so it gets a size by hand and the click has an area to land on.
    status.resize(300, 20);
    TStatusHint statusHint(Ports, status);
    auto now = TRecognitionWatch::TClock::now();
    std::uint64_t sent = 0;
    // Four unreadable lines, one per simulated second, go past the two-second limit. Each is
    // awaited before the tick, so that its bytes count in that second.
    for (int i = 0; i < 4; ++i) {
        const std::string text = "dbg " + std::to_string(i) + "\n";
        ASSERT_TRUE(line.Write(text));
        sent += text.size();
        ASSERT_TRUE(WaitFor([&] { return port->Counters().Bytes.load() >= sent; }));
        statusHint.Tick(now += 1000ms);
    }
    EXPECT_EQ(status.text(), "Daten empfangen, aber nichts erkannt");
    EXPECT_TRUE(status.toolTip().contains(QStringLiteral("Zeilen mit Werten")));
    QTest::mouseClick(&status, Qt::LeftButton);
    EXPECT_TRUE(port->DataFormat.Lines());
    EXPECT_EQ(status.text(), "Verbunden");
}

// A label the reader adds marks the project changed, once; running without one does not.
TEST_F(DataFormatGuiTest, ALabelFoundWhileRunningMarksTheProjectChanged) {
    TPty line;
    ASSERT_TRUE(line.Valid());
    TComPort* port = AddSerial();
    port->SetPortName(QString::fromStdString(line.DevicePath()));
    // The format is chosen before connecting, since the settings are locked afterwards.
    port->DataFormat.SetLines(true);
    ConnectAll();
    SetProjectModified(false);
    auto now = TRecognitionWatch::TClock::now();
    ASSERT_TRUE(line.Write("1,2\n"));
    // The line counter tells that the reader is done with the line, so the check that follows sees
    // its effect.
    ASSERT_TRUE(WaitFor([&] { return port->Counters().Lines.load() == 1; }));
    // The changed flag is looked at only after this call, which is also the periodic check that
    // picks up what the reader found. A line without a label leaves the flag alone.
    CheckPortHints(Ports, now += 10ms);
    EXPECT_FALSE(ProjectModified());
    ASSERT_TRUE(line.Write("temp:21.5\n"));
    ASSERT_TRUE(WaitFor([&] { return port->Counters().Lines.load() == 2; }));
    CheckPortHints(Ports, now += 10ms);
    EXPECT_TRUE(ProjectModified());
    SetProjectModified(false);
    // The same label with another value: it is known by now, so the project stays unchanged.
    ASSERT_TRUE(line.Write("temp:22\n"));
    ASSERT_TRUE(WaitFor([&] { return port->Counters().Lines.load() == 3; }));
    CheckPortHints(Ports, now += 10ms);
    EXPECT_FALSE(ProjectModified());
}

// Values that found no channel are counted on the box, not dropped silently.
TEST_F(DataFormatGuiTest, TheBoxCountsValuesWithoutAChannel) {
    TPty line;
    ASSERT_TRUE(line.Valid());
    TComPort* port = AddSerial();
    port->SetPortName(QString::fromStdString(line.DevicePath()));
    port->DataFormat.SetLines(true);
    // Channels end at 999, so of the four values 1 goes to channel 998 and 2 to channel 999. The
    // values 3 and 4 find no channel, which gives the count of 2 on the box.
    port->DataFormat.SetFirstChannel(998);
    ConnectAll();
    ASSERT_TRUE(line.Write("1,2,3,4\n"));
    ASSERT_TRUE(WaitFor([&] { return port->Counters().Lines.load() == 1; }));
    Box(0)->UpdateInfo();
    EXPECT_TRUE(Box(0)->NoteLabel->isVisible());
    EXPECT_EQ(Box(0)->toolTip(), "2 Werte ohne freien Kanal verworfen");
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(999), 2);
}

} // namespace
