#include "interface/TcpPage.h"

#include "interface/PortBox.h"
#include "ports/TcpPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The same grid as the other ports' pages.
constexpr int TcpRowLeft = 12;
constexpr int TcpFieldLeft = 110;
constexpr int TcpFieldWidth = 148;
constexpr int TcpFieldHeight = 24;

QLabel* TcpCaption(QWidget* parent, const QString& text, int y, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(TcpRowLeft, y + 4);
    label->adjustSize();
    return label;
}

QLineEdit* TcpField(QWidget* parent, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(TcpFieldLeft, y, TcpFieldWidth, TcpFieldHeight);
    return edit;
}

} // namespace

TTcpPage::TTcpPage(QWidget* parent) : QWidget(parent) {
    Panel = new QWidget(this);
    Panel->setGeometry(0, 0, PanelWidth, PanelHeight);
    SetBackground(Panel, QColor(0xF7, 0xF7, 0xF7));
    TcpCaption(Panel, tr("TCP-Verbindung"), 6, true);
    TcpCaption(Panel, tr("Gegenstelle"), 34, true);
    TcpCaption(Panel, tr("Adresse"), 58);
    EditHost = TcpField(Panel, 58);
    EditHost->setToolTip(tr("IP-Adresse oder Name des Geräts oder Servers, zum Beispiel "
                            "eines seriellen Netzwerkadapters."));
    TcpCaption(Panel, tr("Port"), 88);
    EditPort = TcpField(Panel, 88);
    EditPort->setToolTip(tr("TCP-Port, auf dem die Gegenstelle Verbindungen annimmt."));
    for (QLineEdit* edit : {EditHost, EditPort})
        connect(edit, &QLineEdit::editingFinished, this, &TTcpPage::EditingDone);
}

void TTcpPage::Fill(const TTcpPort& port) {
    const QSignalBlocker hostBlock(EditHost);
    const QSignalBlocker portBlock(EditPort);
    EditHost->setText(port.Host());
    EditPort->setText(port.Port());
}

bool TTcpPage::Apply(TTcpPort& port) const {
    const QString host = EditHost->text().trimmed();
    const QString number = EditPort->text().trimmed();
    if (host == port.Host() && number == port.Port())
        return false;
    port.SetHost(host);
    port.SetPort(number);
    return true;
}
