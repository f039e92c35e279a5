/*
 * Builds the form for a TCP port and moves its two texts between fields and port. The page keeps
 * no reference to the port, so the caller passes it to both Fill and Apply.
 */
#include "interface/TcpPage.h"

#include "interface/PageGrid.h"

#include "ports/TcpPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

TTcpPage::TTcpPage(QWidget* parent) : QWidget(parent) {
    Panel = PagePanel(this, tr("TCP-Verbindung"), 0, PanelWidth, PanelHeight);
    PageCaption(Panel, tr("Gegenstelle"), 34, true);
    PageCaption(Panel, tr("Adresse"), 58);
    EditHost = PageField(Panel, 58);
    EditHost->setToolTip(tr("IP-Adresse oder Name des Geräts oder Servers, zum Beispiel "
                            "eines seriellen Netzwerkadapters."));
    PageCaption(Panel, tr("Port"), 88);
    EditPort = PageField(Panel, 88);
    EditPort->setToolTip(tr("TCP-Port, auf dem die Gegenstelle Verbindungen annimmt."));
    for (QLineEdit* edit : {EditHost, EditPort})
        connect(edit, &QLineEdit::editingFinished, this, &TTcpPage::EditingDone);
}

void TTcpPage::Fill(const TTcpPort& port) {
    // Both fields stay silent until the method returns, so filling them is not taken for user
    // input.
    const QSignalBlocker hostBlock(EditHost);
    const QSignalBlocker portBlock(EditPort);
    EditHost->setText(port.Host());
    EditPort->setText(port.Port());
}

bool TTcpPage::Apply(TTcpPort& port) const {
    const QString host = EditHost->text().trimmed();
    const QString number = EditPort->text().trimmed();
    // Compared after trimming, so typing "host " over "host" changes nothing; otherwise both
    // setters run.
    if (host == port.Host() && number == port.Port())
        return false;
    port.SetHost(host);
    port.SetPort(number);
    return true;
}
