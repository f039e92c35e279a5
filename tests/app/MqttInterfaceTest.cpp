/*
 * Drives the MQTT interface page with simulated clicks and key strokes, then checks the port
 * object, the labels and the saved project text behind it. The first test connects to a broker
 * started for it and is skipped when none can be run; the others work on the page and the port
 * without connecting. A new interface comes from the add button, and its box has to be clicked
 * before the page is used. The last test calls the password store directly and puts the user
 * setting it touches back at the end.
 */
#include "AppFixture.h"
#include "app/RibbonButton.h"
#include "files/ProjectWriter.h"
#include "interface/InterfaceSheet.h"
#include "interface/MqttBox.h"
#include "interface/MqttPage.h"
#include "interface/MqttPasswords.h"
#include "interface/PortBox.h"
#include "ports/MqttBroker.h"
#include "ports/MqttPort.h"
#include "project/LoadSet.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Without an explicit point QTest would click the widget's centre; this keeps the click at a fixed
// spot near the top left corner, whatever the widget's size.
void ClickAt(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5));
}

// Selecting the old text first makes the typed text replace it, and Return finishes the edit so
// that the page can take the value. An empty text types nothing, so it would leave the old content
// standing.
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
    // Setting the index from code does not send activated, which Qt keeps for a choice made by the
    // user, so the signal is emitted by hand.
    page->ComboBoxPayload->setCurrentIndex(1);
    emit page->ComboBoxPayload->activated(1);
    EXPECT_EQ(box->InfoLabel->text(),
              QStringLiteral("127.0.0.1 /%1 | quindra/in/# |").arg(broker.Port));
    const std::string saved = ProjectText(Form->Ports(), LoadSets()).Text;
    // The section name shows that the port was written at all; without it, the absence of the
    // password would prove nothing.
    EXPECT_NE(saved.find("QDMQTTPORT"), std::string::npos);
    EXPECT_EQ(saved.find("secret"), std::string::npos);

    Form->TabBar->SelectPage(0);
    ClickAt(Form->ButtonConnect);
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }, 10000))
        << Form->Ports().At(0)->LastError().toStdString();
    // The client publishes only after the connection stands, because a broker hands a later
    // subscriber nothing but retained messages.
    MqttTest::TClient board(broker.Port, "alice", "secret");
    ASSERT_TRUE(board.Valid());
    // The last topic level names the channel, 21, and the decimal comma is read as a point. The
    // value 4.5 has an exact binary form, so comparing with == is sound.
    board.Publish("quindra/in/21", "4,5");
    EXPECT_TRUE(WaitFor([&] { return Form->Terminal().ChannelValue(21) == 4.5; }));
    ClickAt(Form->ButtonDisconnect);
}

// The MQTT page of a new interface, selected; null if the window offers none.
TMqttPage* AddMqttInterface(TMainForm& form, TPortBox*& box) {
    form.TabBar->SelectPage(4);
    ClickAt(form.BitBtnMqtt);
    auto* sheet = qobject_cast<TInterfaceSheet*>(form.InterfaceView);
    if (sheet == nullptr || sheet->Boxes().empty())
        return nullptr;
    // The newest box is the last one, so this also holds when the sheet already has others.
    box = sheet->Boxes().back();
    ClickAt(box);
    return sheet->PageMqtt;
}

// What the page takes and what it refuses or forgets.
TEST_F(MqttInterfaceTest, ThePageKeepsPasswordsWithTheirBrokerAndRefusesWildcardTopics) {
    TPortBox* box = nullptr;
    TMqttPage* page = AddMqttInterface(*Form, box);
    ASSERT_NE(page, nullptr);
    // A cast to a reference throws if the port is of another type, so no null check is needed.
    auto& port = dynamic_cast<TMqttPort&>(*box->Port);

    TypeInto(page->EditUser, "alice");
    TypeInto(page->EditPassword, "secret");
    EXPECT_EQ(port.Password, "secret");
    // Another broker, port or user: the password stays behind.
    struct TCase {
        QLineEdit* Edit;
        const char* Text;
    };
    // Each round types the password anew, because the round before has cleared it, and asserts
    // that the port holds it, so that the empty password afterwards is the work of the edit. The
    // edits add up: the user is changed with the new host and port already in place.
    for (const TCase& c : {TCase{page->EditHost, "broker.example"}, TCase{page->EditPort, "8883"},
                           TCase{page->EditUser, "bob"}}) {
        TypeInto(page->EditPassword, "secret");
        ASSERT_EQ(port.Password, "secret");
        TypeInto(c.Edit, c.Text);
        EXPECT_TRUE(port.Password.isEmpty()) << c.Text;
        EXPECT_TRUE(page->EditPassword->text().isEmpty()) << c.Text;
    }
    // Anything else leaves it.
    TypeInto(page->EditPassword, "secret");
    TypeInto(page->EditSubscribe, "sensors/#");
    EXPECT_EQ(port.Password, "secret");

    // The wildcards # and + are for subscribing only, so neither topic is taken: the port keeps
    // "quindra/out" and the tool tip carries the reason until a valid topic is entered.
    for (const char* topic : {"quindra/out/#", "quindra/+/x"}) {
        TypeInto(page->EditPublish, topic);
        EXPECT_EQ(port.PublishTopic, "quindra/out") << topic;
        EXPECT_TRUE(page->EditPublish->toolTip().contains("Senden an")) << topic;
    }
    TypeInto(page->EditPublish, "quindra/aus");
    EXPECT_EQ(port.PublishTopic, "quindra/aus");
    EXPECT_TRUE(page->EditPublish->toolTip().isEmpty());

    // Ticked here, the choice is the user's own.
    EXPECT_FALSE(port.NoVerifyConfirmed);
    page->CheckBoxTls->setChecked(true);
    page->CheckBoxNoVerify->setChecked(true);
    EXPECT_TRUE(port.TlsNoVerify);
    EXPECT_TRUE(port.NoVerifyConfirmed);
    // Consent to skip the certificate check belongs to one broker, so a new host withdraws it.
    TypeInto(page->EditHost, "other.example");
    EXPECT_FALSE(port.NoVerifyConfirmed);
}

// A project's "Zertifikat nicht prüfen" is confirmed once per broker, in the user's settings.
TEST_F(MqttInterfaceTest, SwitchingTheCertificateCheckOffIsConfirmedOncePerBroker) {
    TPortBox* box = nullptr;
    ASSERT_NE(AddMqttInterface(*Form, box), nullptr);
    auto& port = dynamic_cast<TMqttPort&>(*box->Port);
    // Host and port go into the settings key, so they are set before the key is built.
    port.Host = "broker.test.invalid";
    port.BrokerPort = "8883";
    TMqttPasswords& passwords = dynamic_cast<TPBMqtt&>(*box).Passwords();
    const QString key = TMqttPasswords::NoVerifyKey(port);
    QSettings user(QStringLiteral("Quindra"), QStringLiteral("Quindra"));
    // An answer left from earlier would suppress the first question, so it is set aside here and
    // written back at the end.
    const QVariant found = user.value(key);
    user.remove(key);

    int questions = 0;
    // Must be called before the question is asked: the zero timer fires once the message box runs
    // its event loop, and then clicks the wanted button. If no box is open, the timer does nothing
    // and the count stays. The button is captured by value because this call has returned by then.
    const auto answerWith = [&questions](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, [&questions, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++questions;
                box->button(button)->click();
            }
        });
    };
    answerWith(QMessageBox::No);
    // A refusal is not remembered, so the next call asks again; only the Yes is kept.
    EXPECT_FALSE(passwords.ConfirmNoVerify(port));
    answerWith(QMessageBox::Yes);
    EXPECT_TRUE(passwords.ConfirmNoVerify(port));
    EXPECT_EQ(questions, 2);
    answerWith(QMessageBox::No); // not asked again
    EXPECT_TRUE(passwords.ConfirmNoVerify(port));
    // No box ran an event loop this time, so the timer is still pending. It has to run out here,
    // or it would meddle with the next question.
    QCoreApplication::processEvents();
    EXPECT_EQ(questions, 2);
    port.BrokerPort = "8884"; // another broker
    answerWith(QMessageBox::No);
    EXPECT_FALSE(passwords.ConfirmNoVerify(port));
    EXPECT_EQ(questions, 3);

    user.remove(key);
    if (found.isValid())
        user.setValue(key, found);
}

} // namespace
