#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class TMqttPort;

// The settings page of an MQTT interface: the broker and its login on the left, the topics
// on the right (where the sheet adds the channel filter).
class TMqttPage : public QWidget {
    Q_OBJECT

public:
    // The topic panel starts `topicHeight` high; the sheet's filter rows change it.
    TMqttPage(int panelWidth, int topicHeight, QWidget* parent = nullptr);

    // Shows the port's settings.
    void Fill(const TMqttPort& port);
    struct TApplied {
        // A setting that goes into the project file changed.
        bool Saved = false;
        // What the key store keeps changed: the password, or whose password it is.
        bool Password = false;
    };
    // Takes the page's settings into the port.
    TApplied Apply(TMqttPort& port) const;

    QWidget* BrokerPanel = nullptr;
    QWidget* TopicPanel = nullptr;
    QLineEdit* EditHost = nullptr;
    QLineEdit* EditPort = nullptr;
    QLineEdit* EditClientId = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPassword = nullptr;
    QCheckBox* CheckBoxTls = nullptr;
    QLineEdit* EditCaFile = nullptr;
    QCheckBox* CheckBoxNoVerify = nullptr;
    QLineEdit* EditSubscribe = nullptr;
    QLineEdit* EditPublish = nullptr;
    QComboBox* ComboBoxQos = nullptr;
    QComboBox* ComboBoxPayload = nullptr;
    QLineEdit* EditPublishChannels = nullptr;
    QLineEdit* EditChannelTopic = nullptr;

signals:
    // A setting was edited (a field left or confirmed, a choice made).
    void Edited();

private:
    void UpdateTlsFields();
    // Marks a field with why its text was not taken; empty clears the mark and shows `hint`.
    static void ShowRefusal(QLineEdit* field, const QString& refusal, const QString& hint = {});
    bool Filling = false;
    QString PublishChannelsHint;
};
