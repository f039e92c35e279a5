/*
 * Drives the TCP page of an interface sheet through its widgets and checks that the port, its box
 * and the project's modified flag follow. The fixture puts one port into a list that the sheet and
 * later the terminal share. The test edits the address and the filter while disconnected, then
 * connects to a local listener and checks that the page no longer takes edits.
 */
#include "interface/TcpPage.h"
#include "core/Terminal.h"
#include "interface/InterfaceSheet.h"
#include "interface/PortBox.h"
#include "ports/PortList.h"
#include "ports/TcpPort.h"
#include "ports/TcpTestSupport.h"
#include "project/ProjectModified.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TcpPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty list keeps the sheet independent of the serial ports of the machine running the
        // test.
        Sheet.ListSerialPorts = [] { return QStringList(); };
        Sheet.resize(954, 390);
        Sheet.show();
        Sheet.activateWindow();
        // Type() relies on focus changes, which Qt delivers only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Sheet));
        // The list owns the port; this pointer is only borrowed and dangles once FreeAllPorts()
        // has run.
        Port = static_cast<TTcpPort*>(Ports.Add(std::make_unique<TTcpPort>(Terminal)));
        Box = Sheet.Boxes().at(0);
    }
    void TearDown() override {
        // The terminal disconnects and lets go of the list before the ports are freed.
        Terminal.Disconnect();
        Terminal.SetPorts(nullptr);
        Ports.FreeAllPorts();
    }
    static void Edit(QLineEdit* field, const QString& text) {
        // setText() does not emit editingFinished, so the signal is raised by hand.
        field->setText(text);
        emit field->editingFinished();
    }
    // Types into a bound field as the user does: focus, keys, then focus elsewhere.
    void Type(QLineEdit* field, const QString& keys) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, keys);
        Box->setFocus();
    }

    // The sheet is built from the list and the terminal, so it stands after them and is destroyed
    // first.
    TTerminal Terminal;
    TPortList Ports;
    TInterfaceSheet Sheet{Ports, Terminal, nullptr};
    TTcpPort* Port = nullptr;
    TPortBox* Box = nullptr;
};

TEST_F(TcpPageTest, ThePageSetsUpThePortAndItsFilterAndIsLockedWhileConnected) {
    PortTest::TTcpListener bridge;
    ASSERT_TRUE(bridge.Valid());
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(Sheet.PageTcp->isVisible());
    EXPECT_EQ(Sheet.PageTcp->EditHost->text(), TTcpPort::DefaultHost);
    EXPECT_EQ(Sheet.PageTcp->EditPort->text(), TTcpPort::DefaultPort);

    SetProjectModified(false);
    Edit(Sheet.PageTcp->EditHost, TTcpPort::DefaultHost);
    EXPECT_FALSE(ProjectModified()); // the same value is no change
    Edit(Sheet.PageTcp->EditHost, QStringLiteral(" 127.0.0.1 "));
    Edit(Sheet.PageTcp->EditPort, QString::number(bridge.Port()));
    EXPECT_TRUE(ProjectModified());
    EXPECT_EQ(Port->Host(), "127.0.0.1");
    EXPECT_EQ(Port->Port(), QString::number(bridge.Port()));
    EXPECT_EQ(Box->InfoLabel->text(), QStringLiteral("127.0.0.1 /%1 |").arg(bridge.Port()));

    // The filter rows work as on the other pages, an inverted range included.
    Sheet.CheckBoxTcpFilter->setChecked(true);
    EXPECT_TRUE(Port->FilterActive.load());
    // With 12 in the first field and 1 in the second the bounds are swapped: low 1, high 12, and
    // the first field is rewritten.
    Type(Sheet.EditTcpA, QStringLiteral("12"));
    Type(Sheet.EditTcpB, QStringLiteral("1"));
    EXPECT_EQ(Port->FilterLow.load(), 1);
    EXPECT_EQ(Port->FilterHigh.load(), 12);
    EXPECT_EQ(Sheet.EditTcpA->text(), "#1");
    EXPECT_EQ(Box->FilterLabel->text(), "1 - 12");

    Terminal.SetPorts(&Ports);
    Terminal.Connect();
    PortTest::TTcpPeer device = bridge.Accept();
    ASSERT_TRUE(device.Valid());
    // The connection completes through PollConnection(), so the wait has to keep calling it.
    ASSERT_TRUE(WaitFor([&] {
        Terminal.PollConnection();
        return Terminal.Connected();
    }));
    QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_FALSE(Sheet.PageTcp->isEnabled());
    // Edit() reaches even a disabled field, so this shows the value itself being refused and the
    // old text put back.
    Edit(Sheet.PageTcp->EditPort, QStringLiteral("1"));
    EXPECT_EQ(Port->Port(), QString::number(bridge.Port()));
    EXPECT_EQ(Sheet.PageTcp->EditPort->text(), QString::number(bridge.Port()));
}

} // namespace
