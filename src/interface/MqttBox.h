#pragma once

#include "interface/PortBox.h"

// The box of an MQTT interface: broker and subscription in one line.
class TPBMqtt final : public TPortBox {
    Q_OBJECT

public:
    TPBMqtt(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent);

protected:
    [[nodiscard]] QString InfoText() const override;
};
