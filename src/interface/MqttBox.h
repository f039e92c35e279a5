#pragma once

#include "interface/PortBox.h"

class TMqttPasswords;

// The box of an MQTT interface: broker and subscription in one line.
class TPBMqtt final : public TPortBox {
    Q_OBJECT

public:
    TPBMqtt(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent);
    ~TPBMqtt() override;

    // The port's password in the key store; asks for it when connecting without one.
    [[nodiscard]] TMqttPasswords& Passwords() const { return *KeyStore; }

protected:
    [[nodiscard]] QString InfoText() const override;

private:
    TMqttPasswords* KeyStore; // a child of the box
};
