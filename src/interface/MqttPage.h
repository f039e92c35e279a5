#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QString;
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

signals:
    // A setting was edited (a field left or confirmed, a choice made).
    void Edited();

private:
    void UpdateTlsFields();
    // Marks the publish topic field with why it was not taken; empty clears the mark.
    void ShowPublishRefusal(const QString& refusal) const;
    bool Filling = false;
};
