// A TCP interface as a user sets it up: the ribbon button adds it, its page takes the bridge's
// address, and connecting shows what the bridge sends.
#include "AppFixture.h"
#include "app/RibbonButton.h"
#include "interface/InterfaceSheet.h"
#include "interface/PortBox.h"
#include "interface/TcpPage.h"
#include "ports/TcpPort.h"
#include "ports/TcpTestSupport.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

using TcpInterfaceTest = AppTest;

TEST_F(TcpInterfaceTest, AddedByTheButtonSetUpOnItsPageAndConnected) {
    PortTest::TTcpListener bridge;
    ASSERT_TRUE(bridge.Valid());
    Form->TabBar->SelectPage(4);
    QTest::mouseClick(Form->BitBtnTCP, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(Form->Ports().Count(), 1);
    auto* port = dynamic_cast<TTcpPort*>(Form->Ports().At(0));
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(ProjectModified());

    auto* sheet = qobject_cast<TInterfaceSheet*>(Form->InterfaceView);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Boxes().size(), 1u);
    TPortBox* box = sheet->Boxes().front();
    EXPECT_EQ(box->TitleLabel->text(), "TCP-Verbindung");
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_EQ(sheet->SelectedBox(), box);
    ASSERT_TRUE(sheet->PageTcp->isVisible());
    EXPECT_EQ(sheet->PageTcp->EditHost->text(), TTcpPort::DefaultHost);
    for (const auto& [edit, text] :
         {std::pair{sheet->PageTcp->EditHost, QStringLiteral("127.0.0.1")},
          std::pair{sheet->PageTcp->EditPort, QString::number(bridge.Port())}}) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    EXPECT_EQ(port->Host(), "127.0.0.1");
    EXPECT_EQ(port->Port(), QString::number(bridge.Port()));
    EXPECT_EQ(box->InfoLabel->text(), QStringLiteral("127.0.0.1 /%1 |").arg(bridge.Port()));

    Form->TabBar->SelectPage(0);
    QTest::mouseClick(Form->ButtonConnect, Qt::LeftButton, {}, QPoint(5, 5));
    PortTest::TTcpPeer device = bridge.Accept();
    ASSERT_TRUE(device.Valid());
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }));
    ASSERT_TRUE(device.Write("#7F12,5;"));
    EXPECT_TRUE(WaitFor([&] { return Form->Terminal().ChannelValue(7) == 12.5; }));

    // The bridge going away is this interface's loss alone: the program stays connected, the
    // box says why and when it tries again, the status counts the interfaces up, and a change
    // of page keeps the red mark.
    device.Close();
    ASSERT_TRUE(WaitFor([&] { return port->LinkDown.load(); }));
    EXPECT_TRUE(Form->Terminal().Connected());
    EXPECT_EQ(Form->StatusLabel->text(), "0 von 1 Schnittstellen verbunden");
    EXPECT_TRUE(box->ResultShown());
    EXPECT_FALSE(box->ResultGood());
    EXPECT_EQ(box->toolTip(),
              "Verbindung verloren: Verbindung von der Gegenstelle beendet – neuer Versuch in 1 s");
    Form->TabBar->SelectPage(3);
    EXPECT_TRUE(box->ResultShown());
    Form->TabBar->SelectPage(0);

    // The bridge still listens: the next attempt connects, without a click.
    ASSERT_TRUE(WaitFor([&] {
        device = bridge.Accept(std::chrono::milliseconds(1));
        return device.Valid();
    }));
    ASSERT_TRUE(WaitFor([&] { return port->Connected(); }));
    EXPECT_TRUE(WaitFor([&] { return Form->StatusLabel->text() == "Verbunden"; }));
    EXPECT_TRUE(box->ResultGood());
    EXPECT_EQ(box->toolTip(), "");
    ASSERT_TRUE(device.Write("#7F13;"));
    EXPECT_TRUE(WaitFor([&] { return Form->Terminal().ChannelValue(7) == 13; }));
    QTest::mouseClick(Form->ButtonDisconnect, Qt::LeftButton, {}, QPoint(5, 5));
}

// Editing disconnects and says so; the run page connects again what editing disconnected, and
// only that.
TEST_F(TcpInterfaceTest, EditModeDisconnectsAndTheRunPageReconnects) {
    Form->TabBar->SelectPage(0);
    QTest::mouseClick(Form->ButtonConnect, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }));
    Form->TabBar->SelectPage(1);
    EXPECT_FALSE(Form->Terminal().Connected());
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt zum Bearbeiten");
    Form->TabBar->SelectPage(4);
    Form->TabBar->SelectPage(0);
    EXPECT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }));
    EXPECT_EQ(Form->StatusLabel->text(), "Verbunden");

    // Not connected when editing began: the run page leaves it so.
    QTest::mouseClick(Form->ButtonDisconnect, Qt::LeftButton, {}, QPoint(5, 5));
    Form->TabBar->SelectPage(1);
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt");
    Form->TabBar->SelectPage(0);
    EXPECT_FALSE(Form->Terminal().Connected());
}

} // namespace
