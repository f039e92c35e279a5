#include "interface/MqttBox.h"

#include "ports/MqttPort.h"

#include <QLabel>
#include <QPixmap>

TPBMqtt::TPBMqtt(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindMqtt, parent) {
    BoxPicture->setPixmap(QPixmap(QStringLiteral(":/interfaces/44x12_MQTT.svg")));
    TitleLabel->setText(tr("MQTT-Broker"));
    TitleLabel->adjustSize();
}

QString TPBMqtt::InfoText() const {
    const auto* mqtt = dynamic_cast<const TMqttPort*>(Port);
    if (mqtt == nullptr)
        return Port->Description();
    return mqtt->Host + QStringLiteral(" /") + mqtt->BrokerPort + QStringLiteral(" | ") +
           mqtt->SubscribeTopic + QStringLiteral(" |");
}
