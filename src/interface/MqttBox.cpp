/*
 * Shows an MQTT port as a box and lends that port a password store the box owns: attached on
 * construction, where the look-up also starts, and detached on destruction.
 */
#include "interface/MqttBox.h"

#include "interface/MqttPasswords.h"
#include "ports/MqttPort.h"

#include <QLabel>
#include <QPixmap>

TPBMqtt::TPBMqtt(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindMqtt, parent) {
    BoxPicture->setPixmap(QPixmap(QStringLiteral(":/interfaces/44x12_MQTT.svg")));
    TitleLabel->setText(tr("MQTT-Broker"));
    TitleLabel->adjustSize();
    KeyStore = new TMqttPasswords(*this);
    if (auto* mqtt = dynamic_cast<TMqttPort*>(&port)) {
        mqtt->Passwords = KeyStore;
        KeyStore->Load();
    }
}

TPBMqtt::~TPBMqtt() {
    // The store is a child and dies with the box, so the port must lose its pointer here, unless
    // it already points to another store.
    if (auto* mqtt = dynamic_cast<TMqttPort*>(Port); mqtt && mqtt->Passwords == KeyStore)
        mqtt->Passwords = nullptr;
}

QString TPBMqtt::InfoText() const {
    const auto* mqtt = dynamic_cast<const TMqttPort*>(Port);
    if (mqtt == nullptr)
        return Port->Description();
    return mqtt->Host + QStringLiteral(" /") + mqtt->BrokerPort + QStringLiteral(" | ") +
           mqtt->SubscribeTopic + QStringLiteral(" |");
}
