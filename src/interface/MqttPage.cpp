/*
 * Builds the form for an MQTT port and carries settings both ways between its fields and the port.
 * Fill copies the port into the fields with Filling set, so that the signals this causes are not
 * taken for user input. Outside of that, an edit emits Edited, and nothing reaches the port until
 * Apply is called. Apply reads every field, keeps the port's old value for a topic or channel list
 * that is refused, and reports separately whether project settings or the stored login changed.
 */
#include "interface/MqttPage.h"

#include "interface/PageGrid.h"

#include "ports/MqttPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolTip>

#include <tuple>

namespace {

QLineEdit* MqttField(QWidget* parent, const QString& caption, int y) {
    PageCaption(parent, caption, y);
    return PageField(parent, y);
}

QComboBox* MqttChoice(QWidget* parent, const QString& caption, int y, const QStringList& items) {
    PageCaption(parent, caption, y);
    auto* combo = new QComboBox(parent);
    combo->setGeometry(PageFieldLeft, y, PageFieldWidth, PageFieldHeight);
    combo->addItems(items);
    return combo;
}

} // namespace

TMqttPage::TMqttPage(int panelWidth, int topicHeight, QWidget* parent) : QWidget(parent) {
    BrokerPanel = PagePanel(this, tr("MQTT-Broker"), 0, panelWidth, 290);
    EditHost = MqttField(BrokerPanel, tr("Rechner"), 34);
    EditPort = MqttField(BrokerPanel, tr("Port"), 64);
    EditClientId = MqttField(BrokerPanel, tr("Client-ID"), 94);
    EditClientId->setToolTip(tr("Leer: automatisch, für jedes Fenster eine eigene."));
    EditUser = MqttField(BrokerPanel, tr("Benutzer"), 124);
    EditPassword = MqttField(BrokerPanel, tr("Passwort"), 154);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setToolTip(tr("Wird nicht in der Projektdatei gespeichert."));
    CheckBoxTls = new QCheckBox(tr("TLS verschlüsselt"), BrokerPanel);
    CheckBoxTls->move(PageFieldLeft, 188);
    CheckBoxTls->adjustSize();
    EditCaFile = MqttField(BrokerPanel, tr("CA-Datei"), 214);
    EditCaFile->setPlaceholderText(tr("Zertifikate des Systems"));
    CheckBoxNoVerify = new QCheckBox(tr("Zertifikat nicht prüfen"), BrokerPanel);
    CheckBoxNoVerify->move(PageFieldLeft, 248);
    CheckBoxNoVerify->adjustSize();
    CheckBoxNoVerify->setToolTip(
        tr("Unsicher: ohne Prüfung des Zertifikats kann jeder zwischen Programm und Broker "
           "die Verbindung mitlesen und Werte fälschen."));

    TopicPanel = PagePanel(this, tr("Themen"), panelWidth + 8, panelWidth, topicHeight);
    EditSubscribe = MqttField(TopicPanel, tr("Abonnieren"), 34);
    EditPublish = MqttField(TopicPanel, tr("Senden an"), 64);
    ComboBoxQos = MqttChoice(TopicPanel, tr("QoS"), 94, {QStringLiteral("0"), QStringLiteral("1")});
    ComboBoxPayload =
        MqttChoice(TopicPanel, tr("Inhalt"), 124, {tr("Befehle (#…;)"), tr("Ein Kanal pro Thema")});
    ComboBoxPayload->setToolTip(
        tr("Befehle: jede Nachricht enthält Befehle wie #12F3,5;. Ein Kanal pro Thema: "
           "\"<Thema>/12\" mit dem Wert 3,5 setzt Kanal 12."));
    EditPublishChannels = MqttField(TopicPanel, tr("Kanäle veröffentlichen"), 158);
    EditPublishChannels->setPlaceholderText(tr("keine"));
    PublishChannelsHint =
        tr("Kanäle und Bereiche wie 1-8,20: jeder Wert geht auf \"<Thema der Kanäle>/<N>\", "
           "höchstens alle 50 ms und vom Broker für später Kommende aufbewahrt.");
    EditPublishChannels->setToolTip(PublishChannelsHint);
    EditChannelTopic = MqttField(TopicPanel, tr("Thema der Kanäle"), 188);

    // editingFinished can also come when a field is confirmed without a change, so Edited means
    // "look again"; Apply finds out by comparison whether anything differs.
    for (QLineEdit* edit : {EditHost, EditPort, EditClientId, EditUser, EditPassword, EditCaFile,
                            EditSubscribe, EditPublish, EditPublishChannels, EditChannelTopic})
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            if (!Filling)
                emit Edited();
        });
    // toggled also fires when Fill calls setChecked, hence the Filling test. The dependent TLS
    // fields are updated before that test, as they must follow the box in both cases.
    for (QCheckBox* check : {CheckBoxTls, CheckBoxNoVerify})
        connect(check, &QCheckBox::toggled, this, [this] {
            UpdateTlsFields();
            if (!Filling)
                emit Edited();
        });
    // activated comes from a choice by the user, not from setCurrentIndex, and also when the same
    // entry is chosen again.
    for (QComboBox* combo : {ComboBoxQos, ComboBoxPayload})
        connect(combo, &QComboBox::activated, this, [this] {
            if (!Filling)
                emit Edited();
        });
    // No toggled signal has come yet, so the fields that depend on TLS get their first state here.
    UpdateTlsFields();
}

void TMqttPage::ShowRefusal(QLineEdit* field, const QString& refusal, const QString& hint) {
    // The port keeps its last good setting; the field keeps what was typed, marked, until
    // fixed.
    field->setStyleSheet(refusal.isEmpty() ? QString()
                                           : QStringLiteral("background-color: #F4C7C3;"));
    // The tooltip carries the refusal as long as the mark stands; the field's normal hint has to
    // be handed in again to come back afterwards.
    field->setToolTip(refusal.isEmpty() ? hint : refusal);
    // Fill may run while the page is hidden; the popup at the field's lower left corner appears
    // just for a field that can be seen.
    if (!refusal.isEmpty() && field->isVisible())
        QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), refusal, field);
}

// Disabling leaves the contents alone, and Apply reads them even without TLS, so the CA file and
// the check box survive switching TLS off and on again.
void TMqttPage::UpdateTlsFields() {
    EditCaFile->setEnabled(CheckBoxTls->isChecked());
    CheckBoxNoVerify->setEnabled(CheckBoxTls->isChecked());
}

// Filling must stay set until the last field is written: a check box that flips halfway would
// otherwise emit Edited, and an Apply at that moment would write fields of the previous state into
// the port.
void TMqttPage::Fill(const TMqttPort& port) {
    Filling = true;
    EditHost->setText(port.Host);
    EditPort->setText(port.BrokerPort);
    EditClientId->setText(port.ClientId);
    // Visible while the client ID is empty, so the user sees the automatic one without it becoming
    // a setting.
    EditClientId->setPlaceholderText(port.AutoClientId);
    EditUser->setText(port.User);
    EditPassword->setText(port.Password);
    CheckBoxTls->setChecked(port.Tls);
    EditCaFile->setText(port.CaFile);
    CheckBoxNoVerify->setChecked(port.TlsNoVerify);
    EditSubscribe->setText(port.SubscribeTopic);
    EditPublish->setText(port.PublishTopic);
    // Checked anew on each fill, which also removes a mark left by text that was typed and refused
    // earlier.
    ShowRefusal(EditPublish, TMqttPort::PublishTopicError(port.PublishTopic));
    EditPublishChannels->setText(port.PublishChannels);
    ShowRefusal(EditPublishChannels, TMqttPort::PublishChannelsError(port.PublishChannels),
                PublishChannelsHint);
    EditChannelTopic->setText(port.ChannelTopic);
    ShowRefusal(EditChannelTopic, TMqttPort::ChannelTopicError(port.ChannelTopic));
    // A value other than 1 is shown as 0, matching the two entries of the list.
    ComboBoxQos->setCurrentIndex(port.Qos == 1 ? 1 : 0);
    ComboBoxPayload->setCurrentIndex(port.Mode == TMqttPort::TPayloadMode::TopicPerChannel ? 1 : 0);
    UpdateTlsFields();
    Filling = false;
}

// Works by comparing copies: each lambda reads the port through its reference when called and
// returns the values as a tuple, so calling it before and after the assignments shows what
// changed. The password is left out of the first tuple, because it does not belong to the project
// file.
TMqttPage::TApplied TMqttPage::Apply(TMqttPort& port) const {
    auto saved = [&port] {
        return std::tuple(port.Host, port.BrokerPort, port.ClientId, port.User, port.Tls,
                          port.CaFile, port.TlsNoVerify, port.SubscribeTopic, port.PublishTopic,
                          port.Qos, port.Mode, port.PublishChannels, port.ChannelTopic);
    };
    const auto before = saved();
    const auto login = [&port] {
        return std::tuple(port.Host, port.BrokerPort, port.User, port.Password);
    };
    const auto loginBefore = login();
    const auto broker = [&port] { return std::tuple(port.Host, port.BrokerPort, port.User); };
    const auto brokerBefore = broker();
    const QString passwordBefore = port.Password;
    port.Host = EditHost->text().trimmed();
    port.BrokerPort = EditPort->text().trimmed();
    port.ClientId = EditClientId->text().trimmed();
    // User and password are taken exactly as typed, while the text fields around them are trimmed.
    port.User = EditUser->text();
    port.Password = EditPassword->text();
    // Changing the host from "a" to "b" with the password untouched empties it, so the password
    // for "a" is not sent to "b". A different password typed along with the new host is kept. The
    // field is cleared too, or the next Apply would bring the old password back.
    if (broker() != brokerBefore && port.Password == passwordBefore) {
        // The password belongs to the old broker and user; the new one has its own.
        port.Password.clear();
        EditPassword->clear();
    }
    port.Tls = CheckBoxTls->isChecked();
    port.CaFile = EditCaFile->text().trimmed();
    // Compares host and port but not the user: another user at the same broker keeps the
    // confirmation. This has to run before the next test, which may set it again for the new
    // broker.
    if (std::get<0>(broker()) != std::get<0>(brokerBefore) ||
        std::get<1>(broker()) != std::get<1>(brokerBefore))
        port.NoVerifyConfirmed = false; // a yes for one broker is none for another
    // Counts just the step from off to on, so port.TlsNoVerify must still hold the old value here.
    // If the box was already ticked and the host changes, the setting stays on but the
    // confirmation is gone.
    if (CheckBoxNoVerify->isChecked() && !port.TlsNoVerify)
        port.NoVerifyConfirmed = true; // the user's own choice, made here
    port.TlsNoVerify = CheckBoxNoVerify->isChecked();
    port.SubscribeTopic = EditSubscribe->text().trimmed();
    const QString publish = EditPublish->text().trimmed();
    // A refused text stays in the field while the port keeps its previous topic, so page and port
    // can differ until the text is accepted or the page is filled again. The two checks below work
    // the same way.
    const QString refusal = TMqttPort::PublishTopicError(publish);
    ShowRefusal(EditPublish, refusal);
    if (refusal.isEmpty())
        port.PublishTopic = publish;
    const QString channels = EditPublishChannels->text().trimmed();
    const QString channelsRefusal = TMqttPort::PublishChannelsError(channels);
    ShowRefusal(EditPublishChannels, channelsRefusal, PublishChannelsHint);
    if (channelsRefusal.isEmpty())
        port.PublishChannels = channels;
    const QString channelTopic = EditChannelTopic->text().trimmed();
    const QString topicRefusal = TMqttPort::ChannelTopicError(channelTopic);
    ShowRefusal(EditChannelTopic, topicRefusal);
    if (topicRefusal.isEmpty())
        port.ChannelTopic = channelTopic;
    port.Qos = ComboBoxQos->currentIndex() == 1 ? 1 : 0;
    port.Mode = ComboBoxPayload->currentIndex() == 1 ? TMqttPort::TPayloadMode::TopicPerChannel
                                                     : TMqttPort::TPayloadMode::Frames;
    // A refused text alone leaves both results false, since the port did not change. A new host
    // sets both, as it is part of the project and of the password's key.
    return {saved() != before, login() != loginBefore};
}
