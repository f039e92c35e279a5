/*
 * Shows the ports as a column of boxes and edits the settings of the selected one on a page that
 * fits its kind. SelectBox sets Edited and has the page filled from the port; when a field is
 * finished, its handler writes to the port, marks the project modified if a value changed and
 * refreshes the box. Filling keeps the filling itself from being taken for an edit, and
 * RefuseWhileLocked drops edits while a connection exists. Boxes follow the port list through its
 * signals, and a timer refreshes counts and lock while the sheet is shown.
 */
#include "interface/InterfaceSheet.h"

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "interface/DataFormatPanel.h"
#include "interface/MqttBox.h"
#include "interface/MqttPage.h"
#include "interface/MqttPasswords.h"
#include "interface/PageGrid.h"
#include "interface/PortBox.h"
#include "interface/PortReason.h"
#include "interface/ReplayBox.h"
#include "interface/ReplayPage.h"
#include "interface/TcpBox.h"
#include "interface/TcpPage.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/PortList.h"
#include "ports/ReplayPort.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"
#include "project/ProjectModified.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSerialPortInfo>
#include <QStackedWidget>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

const char* const BaudRates[] = {"300",   "600",    "1200",   "2400",   "4800",
                                 "7200",  "9600",   "14400",  "19200",  "38400",
                                 "57600", "115200", "230400", "460800", "921600"};
// The order matches the entries of ComboBoxParity, because the combo index is used as the index in
// here and back. 'O' at index 2 is "Ungerade", for example. Change both together.
const char Parities[] = {'N', 'E', 'O', 'M', 'S'};

// Panels start at the height for a filter that is off; CheckBoxFilterChange resizes them when the
// filter is switched.
QWidget* Panel(QWidget* parent, const QString& title, int x, int width) {
    return PagePanel(parent, title, x, width, TInterfaceSheet::FilterOffHeight);
}

QComboBox* Combo(QWidget* parent, int y, bool editable, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setGeometry(PageFieldLeft, y, PageFieldWidth, PageFieldHeight);
    combo->setEditable(editable);
    combo->addItems(items);
    // By default an editable combo box adds typed text to its list on Enter; this keeps the list
    // to the given items.
    if (editable)
        combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

QLineEdit* Field(QWidget* parent, int x, int y, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, PageFieldHeight);
    return edit;
}

// The serial ports present, by the name the port field takes.
QStringList SystemSerialPorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
#ifdef Q_OS_WIN
        // The short name, such as COM3; the other branch gives the full device path, such as
        // /dev/ttyUSB0.
        names << info.portName();
#else
        names << info.systemLocation();
#endif
    }
    return names;
}

// The addresses a socket of this computer can bind to.
QStringList OwnAddresses() {
    QStringList addresses{QStringLiteral("0.0.0.0")};
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol)
            addresses << address.toString();
    return addresses;
}

// Shows a value set by code without raising the combo box's own signals. A text missing from the
// list gives index -1, and setEditText then still displays it, as for a device that is not plugged
// in at the moment.
void SetComboText(QComboBox* combo, const QString& text) {
    const QSignalBlocker block(combo);
    // The list opens on the value in use rather than on its first item.
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

} // namespace

// The scroll area's inner widget is made first, because the Build methods take it as the parent.
// The data format panel, the hint and the minimum height are then each placed by the one before,
// so their order counts. Ports already in the list get their boxes here, later ones through
// PortAdded.
TInterfaceSheet::TInterfaceSheet(TPortList& ports, TTerminal& terminal, QWidget* parent)
    : QWidget(parent), ListSerialPorts(&SystemSerialPorts), Ports(ports), Terminal(terminal) {
    Background = new QScrollArea(this);
    Background->setFrameShape(QFrame::NoFrame);
    Background->setWidgetResizable(true);
    auto* ground = new QWidget;
    Background->setWidget(ground);
    BuildBoxArea();
    Notebook1 = new QStackedWidget(Background->widget());
    Notebook1->setGeometry(BoxAreaWidth + 32, 16, 2 * PanelWidth + 8, FilterOnHeight);
    // Clicks on the settings do not deselect the box they edit.
    Notebook1->setAttribute(Qt::WA_NoMousePropagation);
    BuildComPage();
    BuildUdpPage();
    BuildMqttPage();
    BuildTcpPage();
    PageReplay = new TReplayPage;
    Notebook1->addWidget(PageReplay);
    connect(PageReplay, &TReplayPage::Edited, this, [this] {
        MarkProjectModified();
        if (Edited != nullptr) {
            Edited->HideResult();
            Edited->UpdateInfo();
        }
    });
    Notebook1->hide();
    DataFormat = new TDataFormatPanel(2 * PanelWidth + 8, Background->widget());
    // Placed for the page height with the filter switched on, so the panel need not move when a
    // filter is switched.
    DataFormat->move(BoxAreaWidth + 32, 16 + FilterOnHeight + 8);
    DataFormat->hide();
    connect(DataFormat, &TDataFormatPanel::Edited, this, [this] {
        MarkProjectModified();
        if (Edited != nullptr)
            Edited->UpdateInfo();
    });
    SettingsHint = new QLabel(Background->widget());
    SettingsHint->setTextFormat(Qt::PlainText);
    SettingsHint->setWordWrap(true);
    SettingsHint->setGeometry(BoxAreaWidth + 32,
                              DataFormat->y() + TDataFormatPanel::PanelHeight + 8,
                              2 * PanelWidth + 8, 40);
    SettingsHint->hide();
    // The data format and the hint lie below the page: the sheet scrolls down to them.
    ground->setMinimumHeight(SettingsHint->geometry().bottom() + 16);

    CountRefresh.setInterval(500);
    connect(&CountRefresh, &QTimer::timeout, this, &TInterfaceSheet::RefreshCounts);

    for (int i = 0; i < Ports.Count(); ++i)
        AddBox(*Ports.At(i));
    connect(&Ports, &TPortList::PortAdded, this, [this](TQDPort* port) { AddBox(*port); });
    connect(&Ports, &TPortList::PortsFreed, this, &TInterfaceSheet::ForgetAllBoxes);
    UpdatePorts();
}

// Puts a control under the hint and extends the scrolled ground if it does not reach far enough;
// std::max keeps it from getting shorter. The control needs its final height before the call,
// since its bottom edge decides the new minimum.
void TInterfaceSheet::PlaceBelowSettings(QWidget* control) {
    control->move(BoxAreaWidth + 32, SettingsHint->geometry().bottom() + 8);
    QWidget* ground = Background->widget();
    ground->setMinimumHeight(std::max(ground->minimumHeight(), control->geometry().bottom() + 16));
}

TInterfaceSheet::~TInterfaceSheet() {
    // The port list may be gone already (it dies before the window's children): the boxes only
    // forget the ports they still show.
    for (TPortBox* box : BoxList)
        box->Port = nullptr;
}

void TInterfaceSheet::BuildBoxArea() {
    QWidget* ground = Background->widget();
    PanelPB = new QWidget(ground);
    PanelPB->setGeometry(16, 16, BoxAreaWidth, 300);
    ScrollBoxPB = new QScrollArea(PanelPB);
    ScrollBoxPB->setFrameShape(QFrame::NoFrame);
    ScrollBoxPB->setGeometry(PanelPB->rect());
    ScrollBoxPB->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    BoxArea = new QWidget;
    BoxArea->resize(BoxAreaWidth, 1);
    ScrollBoxPB->setWidget(BoxArea);
    Frame = new QWidget(BoxArea);
    SetBackground(Frame, QColor(0x80, 0x80, 0x80));
    Frame->setGeometry(0, 0, BoxAreaWidth, 1);
    // Clicks in the gray gaps pass through the frame to the box area, so they deselect like any
    // click on the background.
    Frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    StatusLine = new QLabel(ground);
    StatusLine->setTextFormat(Qt::PlainText);
    StatusLine->setWordWrap(true);
    QPalette palette = StatusLine->palette();
    palette.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    StatusLine->setPalette(palette);
    StatusLine->hide();
}

// Builds the filter block that four pages share and hands the new widgets back through the
// reference parameters. Range 1, #0 to #49, is disabled and only displayed; range 2 is the one
// stored in the port's FilterLow and FilterHigh. With top at 226 the two ranges lie at 270 and
// 304.
QWidget* TInterfaceSheet::BuildFilterRows(QWidget* panel, int top, QCheckBox*& check,
                                          QLineEdit*& low, QLineEdit*& high) {
    PageCaption(panel, tr("Kanalfilter"), top, true);
    check = new QCheckBox(tr("aktiv"), panel);
    check->move(PageFieldLeft, top + 2);
    check->adjustSize();
    const int row1 = top + 44;
    const int row2 = row1 + 34;
    PageCaption(panel, tr("Bereich 1"), row1);
    QLineEdit* fixedLow = Field(panel, PageFieldLeft, row1, 50);
    fixedLow->setText(QStringLiteral("#0"));
    fixedLow->setEnabled(false);
    PageCaption(panel, tr("bis"), row1, false, PageFieldLeft + 58);
    QLineEdit* fixedHigh = Field(panel, PageFieldLeft + 88, row1, 50);
    fixedHigh->setText(QStringLiteral("#49"));
    fixedHigh->setEnabled(false);
    PageCaption(panel, tr("Bereich 2"), row2);
    low = Field(panel, PageFieldLeft, row2, 50);
    PageCaption(panel, tr("bis"), row2, false, PageFieldLeft + 58);
    high = Field(panel, PageFieldLeft + 88, row2, 50);
    for (QLineEdit* bound : {low, high}) {
        bound->installEventFilter(this);
        // Typing is filtered key by key; this keeps pasted text to the same digits.
        bound->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("#?[0-9]*")), bound));
        // Enter applies the value while the cursor stays in the field, so leaving is false and no
        // # is put in front.
        connect(bound, &QLineEdit::returnPressed, this,
                [this, bound] { EditEditingDone(bound, false); });
    }
    connect(check, &QCheckBox::toggled, this, [this, check] { CheckBoxFilterChange(check); });
    return panel;
}

void TInterfaceSheet::BuildComPage() {
    PageComPort = new QWidget;
    Notebook1->addWidget(PageComPort);
    PanelCOM = Panel(PageComPort, tr("Serielle Schnittstelle"), 0, PanelWidth);
    PageCaption(PanelCOM, tr("Port"), 40);
    QStringList names;
#ifdef Q_OS_WIN
    // A fixed offer of COM1 to COM20; a higher number can be typed, as the field is editable. On
    // other systems UpdatePorts fills the list with the ports present.
    for (int i = 1; i <= 20; ++i)
        names << QStringLiteral("COM%1").arg(i);
#endif
    ComboBoxPort = Combo(PanelCOM, 40, true, names);
    PageCaption(PanelCOM, tr("Baudrate"), 72);
    QStringList rates;
    for (const char* rate : BaudRates)
        rates << QString::fromLatin1(rate);
    ComboBoxBaudrate = Combo(PanelCOM, 72, true, rates);
    PageCaption(PanelCOM, tr("Datenbit"), 104);
    ComboBoxDatenbit = Combo(PanelCOM, 104, false, {QStringLiteral("7"), QStringLiteral("8")});
    PageCaption(PanelCOM, tr("Parität"), 136);
    ComboBoxParity =
        Combo(PanelCOM, 136, false,
              {tr("Keine"), tr("Gerade"), tr("Ungerade"), tr("Markierung"), tr("Leerzeichen")});
    PageCaption(PanelCOM, tr("Stoppbit"), 168);
    ComboBoxStoppbit = Combo(PanelCOM, 168, false, {QStringLiteral("1"), QStringLiteral("2")});
    // Typed text arrives through editingFinished, a choice from the list through activated. A
    // second call with the same values does no harm, because the handler compares before and
    // after.
    for (QComboBox* combo : {ComboBoxPort, ComboBoxBaudrate}) {
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                &TInterfaceSheet::ComboBoxEditingDone);
        connect(combo, &QComboBox::activated, this, &TInterfaceSheet::ComboBoxEditingDone);
    }
    for (QComboBox* combo : {ComboBoxDatenbit, ComboBoxParity, ComboBoxStoppbit})
        connect(combo, &QComboBox::activated, this, &TInterfaceSheet::ComboBoxEditingDone);
    BuildFilterRows(PanelCOM, 226, CheckBoxComFilter, EditComA, EditComB);

    PanelPorts = Panel(PageComPort, tr("Verfügbare Schnittstellen"), PanelWidth + 8, PanelWidth);
    Memo1 = new QPlainTextEdit(PanelPorts);
    Memo1->setReadOnly(true);
    Memo1->setGeometry(PageRowLeft, 40, PanelWidth - 2 * PageRowLeft, FilterOffHeight - 40 - 48);
    ButtonRefresh = new QPushButton(tr("Aktualisieren"), PanelPorts);
    ButtonRefresh->setGeometry(PageRowLeft, FilterOffHeight - 40, 120, 28);
    connect(ButtonRefresh, &QPushButton::clicked, this, &TInterfaceSheet::UpdatePorts);
}

void TInterfaceSheet::BuildUdpPage() {
    PageUDPPort = new QWidget;
    Notebook1->addWidget(PageUDPPort);
    UDPPanel = Panel(PageUDPPort, tr("UDP Socket"), 0, PanelWidth);
    PageCaption(UDPPanel, tr("Eigene Adresse"), 34, true);
    PageCaption(UDPPanel, tr("IP-Adresse"), 58);
    ComboBoxUDPLocalIP = Combo(UDPPanel, 58, true, OwnAddresses());
    PageCaption(UDPPanel, tr("Port"), 88);
    EditUDPLocalPort = Field(UDPPanel, PageFieldLeft, 88, PageFieldWidth);
    PageCaption(UDPPanel, tr("Gegenstelle"), 122, true);
    PageCaption(UDPPanel, tr("IP-Adresse"), 146);
    // No addresses are offered for the other side; this field is for typing.
    ComboBoxUDPClientIP = Combo(UDPPanel, 146, true, {});
    PageCaption(UDPPanel, tr("Port"), 176);
    EditUDPClientPort = Field(UDPPanel, PageFieldLeft, 176, PageFieldWidth);
    for (QComboBox* combo : {ComboBoxUDPLocalIP, ComboBoxUDPClientIP}) {
        connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                &TInterfaceSheet::ParamsUDPPortEditingDone);
        connect(combo, &QComboBox::activated, this, &TInterfaceSheet::ParamsUDPPortEditingDone);
    }
    for (QLineEdit* edit : {EditUDPLocalPort, EditUDPClientPort})
        connect(edit, &QLineEdit::editingFinished, this,
                &TInterfaceSheet::ParamsUDPPortEditingDone);
    BuildFilterRows(UDPPanel, 226, CheckBoxUDPFilter, EditUDPA, EditUDPB);
}

void TInterfaceSheet::BuildMqttPage() {
    PageMqtt = new TMqttPage(PanelWidth, FilterOffHeight);
    Notebook1->addWidget(PageMqtt);
    // The page brings its own fields, but its filter rows are built here, so that they use the
    // same handlers as on the other pages.
    BuildFilterRows(PageMqtt->TopicPanel, 226, CheckBoxMqttFilter, EditMqttA, EditMqttB);
    connect(PageMqtt, &TMqttPage::Edited, this, &TInterfaceSheet::ParamsMqttEditingDone);
}

void TInterfaceSheet::BuildTcpPage() {
    PageTcp = new TTcpPage;
    Notebook1->addWidget(PageTcp);
    connect(PageTcp, &TTcpPage::EditingDone, this, &TInterfaceSheet::ParamsTcpEditingDone);
    BuildFilterRows(PageTcp->Panel, TTcpPage::FilterTop, CheckBoxTcpFilter, EditTcpA, EditTcpB);
}

// The box column gives up 40 pixels while the status line is shown: at a height of 500 it gets 468
// without the line and 428 with it. It never gets less than 60, even in a very low window.
void TInterfaceSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Background->setGeometry(rect());
    const int statusHeight = StatusLine->isHidden() ? 0 : 40;
    const int areaHeight = std::max(height() - 32 - statusHeight, 60);
    PanelPB->setGeometry(16, 16, BoxAreaWidth, areaHeight);
    ScrollBoxPB->setGeometry(PanelPB->rect());
    StatusLine->setGeometry(16, 16 + areaHeight + 4, std::max(width() - 32, 100), 36);
}

// The refresh timer runs only between showEvent and hideEvent, so a hidden sheet costs nothing.
void TInterfaceSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    CountRefresh.start();
}

void TInterfaceSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    CountRefresh.stop();
}

void TInterfaceSheet::mousePressEvent(QMouseEvent* event) {
    // The background and the box area: every click that no box or field took.
    QWidget::mousePressEvent(event);
    Deselect();
}

// Picks the box class by the port's real type. Serial is the fallback, so a new kind of port
// without a branch here would get a serial box. SelectBox needs a branch for it too; there the
// fallback is the UDP page.
void TInterfaceSheet::AddBox(TQDPort& port) {
    TPortBox* box = nullptr;
    if (dynamic_cast<TUDPPort*>(&port) != nullptr)
        box = new TPBUDP(*this, port, BoxArea);
    else if (dynamic_cast<TMqttPort*>(&port) != nullptr)
        box = new TPBMqtt(*this, port, BoxArea);
    else if (dynamic_cast<TTcpPort*>(&port) != nullptr)
        box = new TPBTcp(*this, port, BoxArea);
    else if (auto* replay = dynamic_cast<TReplayPort*>(&port))
        box = new TPBReplay(*this, *replay, BoxArea);
    else
        box = new TPBCom(*this, port, BoxArea);
    BoxList.push_back(box);
    box->UpdateInfo();
    box->show();
    RestackBoxes();
}

void TInterfaceSheet::ForgetAllBoxes() {
    // The ports are freed already: nothing may reach them, not even the field that loses
    // the focus when the page is hidden.
    Selected = nullptr;
    Edited = nullptr;
    PageReplay->SetPort(nullptr);
    DataFormat->SetPort(nullptr);
    DataFormat->hide();
    for (TPortBox* box : BoxList)
        box->Port = nullptr;
    Notebook1->hide();
    for (TPortBox* box : BoxList)
        delete box;
    BoxList.clear();
    RestackBoxes();
    ResultsChanged();
}

// Stacks the boxes in list order with one pixel between them, so box i, counted from 0, starts at
// i * (BoxHeight + 1). It has to run after each change of BoxList. An empty list still gives the
// area a height of 1.
void TInterfaceSheet::RestackBoxes() {
    int top = 0;
    for (TPortBox* box : BoxList) {
        box->setGeometry(0, top, BoxAreaWidth, TPortBox::BoxHeight);
        top += TPortBox::BoxHeight + 1;
    }
    // The frame behind the boxes shows gray in the gaps and one line below the last box.
    Frame->setGeometry(0, 0, BoxAreaWidth, BoxList.empty() ? 1 : top);
    Frame->lower();
    BoxArea->resize(BoxAreaWidth, std::max(top, 1));
}

// Selected is the box marked on screen, Edited the one the fields write to. Both are set before
// the page is filled, because the SettingUpdate methods read Edited. UpdateLock comes after
// ShowHint({}), which would otherwise clear the hint that the settings are locked.
void TInterfaceSheet::SelectBox(TPortBox* box) {
    if (box == nullptr)
        return;
    if (Selected && Selected != box)
        Selected->SetSelected(false);
    Selected = box;
    Edited = box;
    box->SetSelected(true);
    box->UpdateInfo();
    box->setFocus();
    if (box->BoxKind == TPortBox::KindSerial) {
        Notebook1->setCurrentWidget(PageComPort);
        ComPortSettingUpdate();
    } else if (box->BoxKind == TPortBox::KindMqtt) {
        Notebook1->setCurrentWidget(PageMqtt);
        MqttSettingUpdate();
    } else if (box->BoxKind == TPortBox::KindTcp) {
        Notebook1->setCurrentWidget(PageTcp);
        TcpSettingUpdate();
    } else if (box->BoxKind == TPortBox::KindReplay) {
        Notebook1->setCurrentWidget(PageReplay);
        PageReplay->SetPort(dynamic_cast<TReplayPort*>(box->Port));
    } else {
        Notebook1->setCurrentWidget(PageUDPPort);
        UDPSettingUpdate();
    }
    Notebook1->show();
    DataFormat->SetPort(box->Port);
    DataFormat->show();
    ShowHint({});
    UpdateLock();
}

// Refills the panel when the format of the port on show was changed elsewhere. Other boxes need
// nothing, since SelectBox fills the panel from the port anyway.
void TInterfaceSheet::DataFormatSwitched(TPortBox* box) {
    if (box == Edited && DataFormat->isVisible())
        DataFormat->Fill();
}

// Edited is left set on purpose for the fields: hiding the page takes the focus from the one in
// use, and its handler still needs the port to store the last value.
void TInterfaceSheet::Deselect() {
    if (Selected)
        Selected->SetSelected(false);
    Selected = nullptr;
    Notebook1->hide();
    DataFormat->hide();
    ShowHint({});
}

// Removes the selected box together with its port. All ports are asked whether they are opening,
// not just the one to go, because all of them are disconnected below.
void TInterfaceSheet::DeleteSelected() {
    if (Selected == nullptr)
        return;
    for (int i = 0; i < Ports.Count(); ++i) {
        if (Ports.At(i)->PollConnect() == TQDPort::TConnectState::Opening) {
            // Its reader would have to be waited for while the device opens.
            emit MessageRequested(tr("Die Schnittstellen werden gerade geöffnet. "
                                     "Bitte danach erneut entfernen."));
            return;
        }
    }
    // Every reader ends before its port goes, as a disconnect does for all of them.
    if (Terminal.Connected())
        Terminal.Disconnect();
    Ports.DisconnectAll();
    // Hidden while Edited and the port still exist, so that a field losing the focus can finish
    // its edit. After this the pages let go of the port.
    Notebook1->hide();
    DataFormat->hide();
    TPortBox* box = Selected;
    TQDPort* port = box->Port;
    PageReplay->SetPort(nullptr);
    DataFormat->SetPort(nullptr);
    Selected = nullptr;
    if (Edited == box)
        Edited = nullptr;
    // The order matters: the box leaves the list first, so that no loop meets a deleted one, then
    // the box goes, which refers to the port, and the port goes last.
    BoxList.erase(std::find(BoxList.begin(), BoxList.end(), box));
    delete box;
    Ports.Remove(port);
    RestackBoxes();
    ResultsChanged();
    emit PortListChanged();
}

// Lists the serial ports in the memo, at most MaxListedPorts of them. ListSerialPorts is a
// replaceable function; left empty, it counts as no ports.
void TInterfaceSheet::UpdatePorts() {
    const QStringList names = ListSerialPorts ? ListSerialPorts() : QStringList();
    Memo1->clear();
    if (names.isEmpty())
        Memo1->appendPlainText(tr("Keine Schnittstellen verfügbar"));
    for (int i = 0; i < names.size() && i < MaxListedPorts; ++i)
        Memo1->appendPlainText(names[i]);
#ifndef Q_OS_WIN
    // The port field offers the ports present; any other device path may still be typed.
    const QString typed = ComboBoxPort->currentText();
    // clear() also wipes the text in the field, so the typed text is put back afterwards, all with
    // the combo box's signals blocked.
    const QSignalBlocker block(ComboBoxPort);
    ComboBoxPort->clear();
    ComboBoxPort->addItems(names.mid(0, MaxListedPorts));
    ComboBoxPort->setEditText(typed);
#endif
}

void TInterfaceSheet::PrepareView() {
    Deselect();
    for (TPortBox* box : BoxList)
        box->UpdateInfo();
    ResultsChanged();
}

// Builds the red status line from the boxes that show a bad result. An entry starts with the box's
// position counted from 1, so a lost second port reads "Verbindung verloren: 2: ..." with its
// description and reason. Losses come before failures. Deleting a box shifts the positions, which
// is why DeleteSelected calls this too.
void TInterfaceSheet::ResultsChanged() {
    // A link lost while connected is not a failed connect: it is being tried again.
    QStringList failures;
    QStringList losses;
    for (std::size_t i = 0; i < BoxList.size(); ++i) {
        const TPortBox* box = BoxList[i];
        if (box->Port == nullptr || !box->ResultShown() || box->ResultGood())
            continue;
        const bool lost = box->Port->LinkDown.load(std::memory_order_acquire);
        // While the link is down, the reason for the loss counts; otherwise the last error does,
        // with the loss reason as a substitute if there is none.
        QString reason = lost ? box->Port->LossReason() : box->Port->LastError();
        if (reason.isEmpty())
            reason = box->Port->LossReason(); // lost, then "Trennen" while it was away
        (lost ? losses : failures) << QStringLiteral("%1: %2 (%3)")
                                          .arg(i + 1)
                                          .arg(box->Port->Description(), GermanPortReason(reason));
    }
    QStringList parts;
    if (!losses.isEmpty())
        parts << tr("Verbindung verloren: %1").arg(losses.join(QStringLiteral("; ")));
    if (!failures.isEmpty())
        parts << tr("Verbindung fehlgeschlagen: %1").arg(failures.join(QStringLiteral("; ")));
    const bool wasHidden = StatusLine->isHidden();
    if (parts.isEmpty()) {
        StatusLine->clear();
        StatusLine->hide();
    } else {
        StatusLine->setText(parts.join(QStringLiteral("; ")));
        StatusLine->show();
    }
    // Showing or hiding the line changes the room left for the boxes, but the sheet keeps its size
    // and Qt sends no resize event. The layout is therefore run by hand, and only when the
    // visibility flipped.
    if (wasHidden != StatusLine->isHidden()) {
        QResizeEvent resize(size(), size());
        resizeEvent(&resize);
    }
    UpdateLock();
}

// Called by the timer every 500 ms. New labels can turn up in the table without any action of the
// user, so it is refreshed here as well.
void TInterfaceSheet::RefreshCounts() {
    for (TPortBox* box : BoxList)
        if (box->Port)
            box->UpdateInfo();
    if (DataFormat->isVisible())
        DataFormat->RefreshLabels();
    UpdateLock(); // the connection may have ended since
}

// A change while connected would show one address while the traffic still goes to the old
// one. Applying it by reconnecting would reset boards that restart when their line opens, and
// a half-typed name would break the whole connection.
bool TInterfaceSheet::SettingsLocked() const {
    if (Terminal.Connected() || Terminal.Connecting())
        return true;
    // The edited port is asked too, in case it is connected while the terminal is not.
    return Edited != nullptr && Edited->Port != nullptr && Edited->Port->Connected();
}

// The enabled state of PageComPort serves as the memory of the last call. The hint is cleared only
// on the change from locked to free: this runs twice a second, and clearing it each time would
// wipe the hint about a swapped range almost at once.
void TInterfaceSheet::UpdateLock() {
    const bool locked = SettingsLocked();
    const bool wasLocked = !PageComPort->isEnabled();
    PageComPort->setEnabled(!locked);
    PageUDPPort->setEnabled(!locked);
    PageMqtt->setEnabled(!locked);
    PageTcp->setEnabled(!locked);
    PageReplay->setEnabled(!locked);
    DataFormat->setEnabled(!locked);
    if (locked)
        ShowHint(tr("Während die Verbindung besteht, sind die Einstellungen "
                    "gesperrt. Zum Ändern bitte zuerst trennen."));
    else if (wasLocked)
        ShowHint({});
}

// Returns true if the edit must be dropped. The fields are then filled from the port again, so
// that they do not go on showing a value that was not taken. The last branch can call both
// updates, because each checks the port's type and returns if it does not fit.
bool TInterfaceSheet::RefuseWhileLocked() {
    if (!SettingsLocked())
        return false;
    if (Edited != nullptr && Edited->BoxKind == TPortBox::KindSerial)
        ComPortSettingUpdate();
    else if (Edited != nullptr && Edited->BoxKind == TPortBox::KindTcp)
        TcpSettingUpdate();
    else {
        UDPSettingUpdate();
        MqttSettingUpdate();
    }
    UpdateLock();
    return true;
}

// The hint belongs to the page: while no page is visible, the text is set but stays hidden.
void TInterfaceSheet::ShowHint(const QString& text) {
    SettingsHint->setText(text);
    SettingsHint->setVisible(!text.isEmpty() && Notebook1->isVisible());
}

// ---- settings pages

void TInterfaceSheet::FillFilterFields(QCheckBox* check, QLineEdit* low, QLineEdit* high) {
    // Edited and its port must exist and Filling must be set, which the four callers see to.
    // Without Filling, setting the check box would be handled as an edit by the user.
    TQDPort* port = Edited->Port;
    check->setChecked(port->FilterActive.load());
    CheckBoxFilterChange(check); // also when the state was already the same
    low->setText(QStringLiteral("#%1").arg(port->FilterLow.load()));
    high->setText(QStringLiteral("#%1").arg(port->FilterHigh.load()));
}

// Copies the port's settings into the fields. Filling is set throughout, so that signals raised on
// the way do not write half-filled fields back to the port. With no box edited, or a port of
// another type, the cast gives null and nothing happens.
void TInterfaceSheet::ComPortSettingUpdate() {
    auto* port = Edited ? dynamic_cast<TComPort*>(Edited->Port) : nullptr;
    if (port == nullptr)
        return;
    Filling = true;
    SetComboText(ComboBoxPort, port->PortName());
    SetComboText(ComboBoxBaudrate, QString::number(port->BaudRate()));
    ComboBoxDatenbit->setCurrentIndex(port->DataBits() == 7 ? 0 : 1);
    // A letter not in the table shows as the first entry, "Keine". In the same way data bits other
    // than 7 show as 8, and anything but TwoStopBits shows as 1.
    const auto parity = std::find(std::begin(Parities), std::end(Parities), port->Parity());
    ComboBoxParity->setCurrentIndex(
        parity == std::end(Parities) ? 0 : static_cast<int>(parity - std::begin(Parities)));
    ComboBoxStoppbit->setCurrentIndex(port->StopBits() == TComPort::TwoStopBits ? 1 : 0);
    FillFilterFields(CheckBoxComFilter, EditComA, EditComB);
    Filling = false;
}

// Writes all serial fields to the port, whichever one was finished. Filling is tested before
// RefuseWhileLocked, because that refills the page and would start over for signals raised by its
// own filling.
void TInterfaceSheet::ComboBoxEditingDone() {
    auto* port = Edited ? dynamic_cast<TComPort*>(Edited->Port) : nullptr;
    if (Filling || port == nullptr || RefuseWhileLocked())
        return;
    Edited->HideResult();
    // Both tuples are read from the port, so the comparison sees what it kept rather than what was
    // typed. Leaving a field without a change does not mark the project.
    const auto before = std::tuple(port->PortName(), port->BaudRate(), port->DataBits(),
                                   port->Parity(), port->StopBits());
    port->SetPortName(ComboBoxPort->currentText());
    bool ok = false;
    // A text that cannot be read as a number leaves the port's rate as it was.
    const int rate = TextToChannel(ComboBoxBaudrate->currentText().toStdString(), ok);
    if (ok)
        port->SetBaudRate(rate);
    port->SetDataBits(ComboBoxDatenbit->currentIndex() == 0 ? 7 : 8);
    // With no entry chosen the index is -1; clamped to 0 it gives 'N' instead of a read before the
    // start of the array.
    const int parity = std::clamp(ComboBoxParity->currentIndex(), 0, 4);
    port->SetParity(Parities[parity]);
    port->SetStopBits(ComboBoxStoppbit->currentIndex() == 1 ? TComPort::TwoStopBits
                                                            : TComPort::OneStopBit);
    if (before != std::tuple(port->PortName(), port->BaudRate(), port->DataBits(), port->Parity(),
                             port->StopBits()))
        MarkProjectModified();
    Edited->UpdateInfo();
}

void TInterfaceSheet::UDPSettingUpdate() {
    auto* port = Edited ? dynamic_cast<TUDPPort*>(Edited->Port) : nullptr;
    if (port == nullptr)
        return;
    Filling = true;
    SetComboText(ComboBoxUDPLocalIP, port->LocalIp());
    EditUDPLocalPort->setText(port->LocalPort());
    SetComboText(ComboBoxUDPClientIP, port->ClientIp());
    EditUDPClientPort->setText(port->ClientPort());
    FillFilterFields(CheckBoxUDPFilter, EditUDPA, EditUDPB);
    Filling = false;
}

// Takes the four address fields together, in the same steps as ComboBoxEditingDone: guards, values
// before, setters, values after.
void TInterfaceSheet::ParamsUDPPortEditingDone() {
    auto* port = Edited ? dynamic_cast<TUDPPort*>(Edited->Port) : nullptr;
    if (Filling || port == nullptr || RefuseWhileLocked())
        return;
    Edited->HideResult();
    const auto before =
        std::tuple(port->LocalIp(), port->LocalPort(), port->ClientIp(), port->ClientPort());
    port->SetLocalIp(ComboBoxUDPLocalIP->currentText());
    port->SetLocalPort(EditUDPLocalPort->text());
    port->SetClientIp(ComboBoxUDPClientIP->currentText());
    port->SetClientPort(EditUDPClientPort->text());
    if (before !=
        std::tuple(port->LocalIp(), port->LocalPort(), port->ClientIp(), port->ClientPort()))
        MarkProjectModified();
    Edited->UpdateInfo();
}

void TInterfaceSheet::MqttSettingUpdate() {
    auto* port = Edited ? dynamic_cast<TMqttPort*>(Edited->Port) : nullptr;
    if (port == nullptr)
        return;
    // The page fills its own fields, while the filter rows belong to the sheet. Filling covers
    // both, so an Edited signal from the page is ignored meanwhile.
    Filling = true;
    PageMqtt->Fill(*port);
    FillFilterFields(CheckBoxMqttFilter, EditMqttA, EditMqttB);
    Filling = false;
}

void TInterfaceSheet::ParamsMqttEditingDone() {
    auto* port = Edited ? dynamic_cast<TMqttPort*>(Edited->Port) : nullptr;
    if (Filling || port == nullptr || RefuseWhileLocked())
        return;
    Edited->HideResult();
    // Apply reports two things that are handled apart: Saved marks the project as modified,
    // Password leads to the kept passwords. A change that sets only Password therefore leaves the
    // project unmarked.
    const TMqttPage::TApplied applied = PageMqtt->Apply(*port);
    if (applied.Saved)
        MarkProjectModified();
    if (auto* box = dynamic_cast<TPBMqtt*>(Edited); box && applied.Password) {
        if (port->Password.isEmpty())
            box->Passwords().Load(); // another broker or user: its own password, if kept
        else
            box->Passwords().Store();
    }
    Edited->UpdateInfo();
}

void TInterfaceSheet::TcpSettingUpdate() {
    auto* port = Edited ? dynamic_cast<TTcpPort*>(Edited->Port) : nullptr;
    if (port == nullptr)
        return;
    Filling = true;
    PageTcp->Fill(*port);
    FillFilterFields(CheckBoxTcpFilter, EditTcpA, EditTcpB);
    Filling = false;
}

// Apply tells whether the project has to be marked. The range fields are not read here; they are
// stored through EditEditingDone.
void TInterfaceSheet::ParamsTcpEditingDone() {
    auto* port = Edited ? dynamic_cast<TTcpPort*>(Edited->Port) : nullptr;
    if (Filling || port == nullptr || RefuseWhileLocked())
        return;
    Edited->HideResult();
    if (PageTcp->Apply(*port))
        MarkProjectModified();
    Edited->UpdateInfo();
}

// The panel is resized before the guards, because FillFilterFields calls this with Filling set
// just to get the height right. When a change is refused, the refill sets the check box back and
// the height with it.
void TInterfaceSheet::CheckBoxFilterChange(QCheckBox* check) {
    QWidget* panel = check->parentWidget();
    panel->resize(panel->width(), check->isChecked() ? FilterOnHeight : FilterOffHeight);
    // The list of available ports stands beside the serial panel and keeps the same height.
    if (panel == PanelCOM)
        PanelPorts->resize(PanelPorts->width(), PanelCOM->height());
    if (Edited == nullptr || Edited->Port == nullptr || Filling)
        return;
    if (RefuseWhileLocked())
        return;
    // exchange returns the old state, so the project is marked only if the check box really
    // changed it.
    if (Edited->Port->FilterActive.exchange(check->isChecked()) != check->isChecked())
        MarkProjectModified();
    Edited->UpdateInfo();
}

// The # is there for display only: on entering the field, #120 becomes 120, and EditEditingDone
// puts it back on leaving.
void TInterfaceSheet::EditEnter(QLineEdit* edit) {
    if (edit->text().startsWith(QLatin1Char('#')))
        edit->setText(edit->text().mid(1));
}

// Brings a typed bound into the range 1 to MaxBound, shows it and stores it in the port. "#0"
// becomes 1, a number above MaxBound becomes MaxBound, and a text that is no number becomes 1. The
// field is tidied before the guards, so this happens even when nothing is stored.
void TInterfaceSheet::EditEditingDone(QLineEdit* edit, bool leaving) {
    QString digits = edit->text();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    bool ok = false;
    int bound = TextToChannel(digits.toStdString(), ok);
    if (!ok) // all digits but too long for a number is as much as "1000 or more"
        bound = !digits.isEmpty() &&
                        digits.toStdString().find_first_not_of("0123456789") == std::string::npos
                    ? MaxBound
                    : 1;
    if (bound == 0)
        bound = 1;
    if (bound > MaxBound)
        bound = MaxBound;
    // The # returns only when the focus leaves; after Enter the user goes on editing plain digits.
    edit->setText(leaving ? QStringLiteral("#%1").arg(bound) : QString::number(bound));
    if (Edited == nullptr || Edited->Port == nullptr || Filling || RefuseWhileLocked())
        return;
    TQDPort& port = *Edited->Port;
    // Every settings page's range fields, low bound first.
    const std::pair<QLineEdit*, QLineEdit*> ranges[] = {
        {EditComA, EditComB}, {EditUDPA, EditUDPB}, {EditMqttA, EditMqttB}, {EditTcpA, EditTcpB}};
    // The field's place in the table tells which bound it is and which field is its partner. A new
    // page with filter rows needs an entry, or its low field would be stored as FilterHigh.
    QLineEdit* other = nullptr;
    bool isLow = false;
    for (const auto& [lowEdit, highEdit] : ranges) {
        if (edit == lowEdit || edit == highEdit) {
            isLow = edit == lowEdit;
            other = isLow ? highEdit : lowEdit;
        }
    }
    auto& field = isLow ? port.FilterLow : port.FilterHigh;
    if (field.exchange(bound) != bound)
        MarkProjectModified();
    // Swaps the bounds if they are the wrong way round. With 200 to 300 stored and 400 typed as
    // the low bound, the port gets 300 to 400; the field being edited then shows 300 and its
    // partner #400.
    if (port.FilterLow.load() > port.FilterHigh.load()) {
        // Kept as typed, the range would let no channel pass.
        const int low = port.FilterHigh.load();
        const int high = port.FilterLow.load();
        port.FilterLow = low;
        port.FilterHigh = high;
        const int own = isLow ? low : high;
        edit->setText(leaving ? QStringLiteral("#%1").arg(own) : QString::number(own));
        if (other != nullptr)
            other->setText(QStringLiteral("#%1").arg(isLow ? high : low));
        ShowHint(tr("Bereich getauscht: die obere Grenze lag unter der unteren, "
                    "jetzt %1 bis %2.")
                     .arg(low)
                     .arg(high));
    }
    Edited->UpdateInfo();
}

// Watches the range fields set up by BuildFilterRows. Focus events do their extra work here and
// still go on to the field; returning true is kept for keys that the field must not see.
bool TInterfaceSheet::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit == nullptr)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        EditEnter(edit);
        break;
    case QEvent::FocusOut:
        EditEditingDone(edit, true);
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // A 7 passes, while a letter or a # is swallowed. Backspace carries a control character as
        // its text, which is not printable, so it gets through.
        const bool character = !text.isEmpty() && text.at(0).isPrint();
        // Only digits are typed; keys without a character (backspace, arrows, Enter) work.
        if (character &&
            !(text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
