/*
 * Dresses a port box for TCP and builds its info line from the port's current host and port.
 */
#include "interface/TcpBox.h"

#include "ports/TcpPort.h"

#include <QLabel>
#include <QPixmap>

TPBTcp::TPBTcp(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindTcp, parent) {
    BoxPicture->setPixmap(QPixmap(QStringLiteral(":/interfaces/44x12_TCP.png")));
    TitleLabel->setText(tr("TCP-Verbindung"));
    TitleLabel->adjustSize();
}

QString TPBTcp::InfoText() const {
    const auto* tcp = dynamic_cast<const TTcpPort*>(Port);
    if (tcp == nullptr)
        return Port->Description();
    // Host "bridge" and port "4000" give "bridge /4000 |".
    return tcp->Host() + QStringLiteral(" /") + tcp->Port() + QStringLiteral(" |");
}
