#include "AppFixture.h"
#include "app/RibbonButton.h"
#include "files/ProjectWriter.h"
#include "interface/InterfaceSheet.h"
#include "interface/MqttPage.h"
#include "interface/PortBox.h"
#include "ports/MqttBroker.h"
#include "ports/MqttPort.h"
#include "project/LoadSet.h"
#include "support/WaitFor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

void ClickAt(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

void TypeInto(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

using MqttInterfaceTest = AppTest;

// A new user adds an MQTT interface, sets it up on the page, connects and sees values arrive;
// the password never reaches the project file.
TEST_F(MqttInterfaceTest, AddedThroughTheButtonItConnectsAndReceives) {
    if (!MqttTest::BrokerAvailable())
        GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
    MqttTest::TBroker broker(true);
    ASSERT_TRUE(broker.Start());

    Form->TabBar->SelectPage(4);
    ClickAt(Form->BitBtnMqtt);
    ASSERT_EQ(Form->Ports().Count(), 1);
    auto* sheet = qobject_cast<TInterfaceSheet*>(Form->InterfaceView);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Boxes().size(), 1u);
    TPortBox* box = sheet->Boxes().front();
    EXPECT_EQ(box->TitleLabel->text(), "MQTT-Broker");
    ClickAt(box);
    TMqttPage* page = sheet->PageMqtt;
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->EditPort->text(), "1883");
    EXPECT_TRUE(page->EditClientId->placeholderText().startsWith("quindra-"));
    EXPECT_FALSE(page->CheckBoxNoVerify->isChecked());

    TypeInto(page->EditPort, QString::number(broker.Port));
    TypeInto(page->EditUser, "alice");
    TypeInto(page->EditPassword, "secret");
    page->ComboBoxPayload->setCurrentIndex(1);
    emit page->ComboBoxPayload->activated(1);
    EXPECT_EQ(box->InfoLabel->text(),
              QStringLiteral("127.0.0.1 /%1 | quindra/in/# |").arg(broker.Port));
    const std::string saved = ProjectText(Form->Ports(), LoadSets()).Text;
    EXPECT_NE(saved.find("QDMQTTPORT"), std::string::npos);
    EXPECT_EQ(saved.find("secret"), std::string::npos);

    Form->TabBar->SelectPage(0);
    ClickAt(Form->ButtonConnect);
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }, 10000))
        << Form->Ports().At(0)->LastError().toStdString();
    MqttTest::TClient board(broker.Port, "alice", "secret");
    ASSERT_TRUE(board.Valid());
    board.Publish("quindra/in/21", "4,5");
    EXPECT_TRUE(WaitFor([&] { return Form->Terminal().ChannelValue(21) == 4.5; }));
    ClickAt(Form->ButtonDisconnect);
}

} // namespace
