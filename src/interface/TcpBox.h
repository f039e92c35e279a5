#pragma once

#include "interface/PortBox.h"

// The box of a TCP interface: the bridge's address and port.
class TPBTcp final : public TPortBox {
    Q_OBJECT

public:
    TPBTcp(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent);

protected:
    [[nodiscard]] QString InfoText() const override;
};
