/*
 * Runs the main window: it ties the controls to the terminal, the ports, the sheets and the
 * settings. The constructor builds the controls, gives the terminal its ports and its view, and
 * then connects the handlers. Clicks go to the terminal or leave as signals for other views, and
 * the terminal reports back through the TTerminalView overrides, which set status text, colours
 * and timers. Decoding threads read sheet numbers from two atomics that PublishSheets fills on the
 * GUI thread, and their sheet requests are queued to that thread. The destructor disconnects
 * before it frees ports and sheets.
 */
#include "MainForm.h"

#include "Anchors.h"
#include "IconButton.h"
#include "ProjectFiles.h"
#include "RibbonButton.h"
#include "SettingsDialog.h"
#include "Shape.h"
#include "SheetSelect.h"
#include "TabBar.h"
#include "ViewMode.h"
#include "core/ValueText.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InstrumentNotice.h"
#include "instruments/base/QDElement.h"
#include "interface/PortHints.h"
#include "monitor/SendAnim.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/ReplayPort.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"
#include "project/ProjectModified.h"
#include "project/Settings.h"
#include "sheets/EditMode.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/SheetNotifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <chrono>

namespace {

// The view fills its parent and is anchored on all four sides against the parent's size at this
// moment, so the parent must already have the size the anchors are meant for. It starts hidden.
QWidget* PlaceholderView(QWidget* parent, TAnchors* anchors) {
    auto* view = new QWidget(parent);
    view->setGeometry(parent->rect());
    anchors->Anchor(view, akLeft | akTop | akRight | akBottom, parent->size());
    view->hide();
    return view;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Quindra"));
    Anchors = new TAnchors(this);
    Client = new QWidget(this);
    setCentralWidget(Client);
    // Set before the areas are built, because their positions are given for this size.
    Client->resize(DesignWidth, DesignHeight);

    BuildClientArea();
    BuildRibbonArea();
    BuildFloatingBars();
    // Dereferences StatusLabel, so it has to come after the build calls that create the label.
    PortHint = new TStatusHint(ThePorts, *StatusLabel, this);
    // Stacking: the views at the bottom, the side panels over them, the bars on top.
    PanelProperties->raise();
    PanelChannelArea->raise();
    Menue->raise();
    FullWindowMenu->raise();
    FullScreenMenu->raise();

    InterfaceView = PlaceholderView(Panel1, Anchors);
    TerminalView = PlaceholderView(Panel1, Anchors);
    ConsoleView = PlaceholderView(Panel1, Anchors);

    // The combo box shows the setting; a change from either side applies at once (an active
    // timer restarts with the new interval).
    const auto refreshEvery = [this](int ms) {
        RefreshTimer.setInterval(ms);
        TheTerminal.SetRefreshInterval(ms);
        ComboRefresh->setCurrentIndex(ComboRefresh->findData(ms));
    };
    // The first call is made before either connection exists, so start-up shows the setting
    // without writing it back. Later a changed setting moves the combo box, which writes the same
    // value once more; the round ends there, since a combo box sends no signal when its index
    // stays the same.
    refreshEvery(Settings().RefreshInterval());
    connect(&Settings(), &TSettings::RefreshIntervalChanged, this, refreshEvery);
    connect(ComboRefresh, &QComboBox::currentIndexChanged, this,
            [this] { Settings().SetRefreshInterval(ComboRefresh->currentData().toInt()); });
    const auto staleAfter = [this](int seconds) {
        TheTerminal.SetStaleAfter(std::chrono::seconds(seconds));
        ShowStaleAfter(seconds);
    };
    staleAfter(Settings().StaleAfter());
    connect(&Settings(), &TSettings::StaleAfterChanged, this, staleAfter);
    connect(ComboStale, &QComboBox::currentIndexChanged, this,
            [this] { Settings().SetStaleAfter(ComboStale->currentData().toInt()); });
    PollTimer.setInterval(TTerminal::PollIntervalMs);
    connect(&RefreshTimer, &QTimer::timeout, this, [this] { TheTerminal.RefreshTick(); });
    connect(&PollTimer, &QTimer::timeout, this, [this] {
        TheTerminal.PollConnection();
        ShowSystemLosses();
        PortHint->Tick(std::chrono::steady_clock::now());
        // Comes last in the tick, because the steps before it can put a new text into the status
        // label. With an unchanged text it returns at once.
        FitStatusToText();
    });

    TheTerminal.SetPorts(&ThePorts);
    TheTerminal.SetView(this);
    // Must exist before a handler can run: the full window and full screen clicks use it without a
    // check.
    TheViewMode = std::make_unique<TViewMode>(*this);
    ConnectHandlers();
    // Queued: a notice from starting the streams comes before the connect state is shown.
    connect(
        &InstrumentNotifier(), &TInstrumentNotifier::Notice, this,
        [this](const QString& shortText, const QString& detail) {
            StatusLabel->setText(shortText);
            StatusLabel->setToolTip(detail);
            ConnectStatus3->SetBrushColor(clRed);
            FitStatusToText();
        },
        Qt::QueuedConnection);
    resize(DesignWidth, DesignHeight);
}

QSize TMainForm::RibbonMinimumSize() const {
    int width = 0;
    for (int i = 0; i < MenueBar->count(); ++i)
        width = std::max(width, MenueBar->widget(i)->childrenRect().right() + 1);
    // The tab bar shrinks with the window while the status box beside it keeps its width; the
    // active tab is 2 px wider on each side.
    if (TabBar == nullptr || TabBar->Count() == 0)
        return {width, MenueHeight + 200};
    const TTabElement* last = TabBar->Element(TabBar->Count() - 1);
    const int tabsRight = TabBar->x() + last->x() + last->width() + 3;
    // The part right of the tab bar is taken at the design size, so this uses DesignWidth and not
    // the window's present width. With a bar at x 10, 600 wide, and a last tab ending at 400, the
    // tabs need 10 + 400 + 3 = 413, the rest 954 - 610 = 344, and the minimum becomes 757 unless a
    // ribbon page is wider.
    const int besideTabs = DesignWidth - (TabBar->x() + TabBar->width());
    width = std::max(width, tabsRight + besideTabs);
    return {width, MenueHeight + 200};
}

QSize TMainForm::FittingSize(QSize wanted, QSize available, QSize minimum) {
    // The minimum is applied last and so wins over the screen: wanted 1200 x 800, available 1000 x
    // 700 and minimum 1100 x 320 give 1100 x 700.
    return wanted.boundedTo(available).expandedTo(minimum);
}

void TMainForm::ResizeToFit(QSize wanted) {
    // Before the first show the frame is unknown; leave room for a typical title bar and border.
    const QSize decoration(16, 48);
    // Without a screen the wanted size counts as available, and only the minimum can still change
    // it.
    QSize available = wanted;
    if (const QScreen* where = screen())
        available = where->availableGeometry().size() - decoration;
    resize(FittingSize(wanted, available, minimumSize()));
}

TMainForm::~TMainForm() {
    // Has to come first, while the ports and the controls that show the connection state still
    // exist.
    TheTerminal.Disconnect();
    TheProjectFiles.reset();
    ThePorts.FreeAllPorts();
    // Each global is cleared only while it still points to this window's own object, so a
    // registration made since by someone else stays in force.
    if (ChannelCore() == &TheTerminal) {
        if (TInterpreter* interpreter = ElementInterpreter())
            interpreter->SetSheetSwitch(nullptr);
        SetChannelCore(nullptr);
    }
    if (ProgramPorts() == &ThePorts)
        SetProgramPorts(nullptr);
    if (RunSheetWidget() == RunSheet && RunSheet != nullptr) {
        // The sheets go without asking this window's views about it.
        QObject::disconnect(&SheetNotifier(), nullptr, this, nullptr);
        // The leading :: matters: the member SheetCount returns the published number, which is at
        // least 1, and the loop would not end with it. Deleting from the back leaves the indexes
        // of the remaining sheets as they are.
        while (::SheetCount() > 0)
            SheetDelete(::SheetCount() - 1);
        SetSheetEnvironment(nullptr, nullptr);
        SetCurrentHost(nullptr);
    }
    // The terminal is destroyed with the members after this body; without a view it has no window
    // left to call into.
    TheTerminal.SetView(nullptr);
}

void TMainForm::SetProjectFiles(std::unique_ptr<TProjectFiles> files) {
    TheProjectFiles = std::move(files);
}

void TMainForm::SetSheetSelect(std::unique_ptr<TSheetSelect> select) {
    TheSheetSelect = std::move(select);
}

void TMainForm::ConnectHandlers() {
    connect(IconButton1, &TIconButton::Clicked, this, &TMainForm::NewClick);
    connect(IconButton2, &TIconButton::Clicked, this, &TMainForm::OpenClick);
    connect(IconButton3, &TIconButton::Clicked, this, &TMainForm::SaveAsClick);
    connect(IconButton4, &TIconButton::Clicked, this, &TMainForm::SaveClick);
    connect(IconButton5, &TIconButton::Clicked, this, &TMainForm::IconButton5Click);
    connect(SettingsButton, &TIconButton::Clicked, this, &TMainForm::SettingsClick);
    for (TRibbonButton* button : {ButtonConnect, ButtonConnect2, ButtonConnect3})
        connect(button, &TRibbonButton::Clicked, this, &TMainForm::ButtonConnectClick);
    for (TRibbonButton* button : {ButtonDisconnect, ButtonDisconnect2, ButtonDisconnect3})
        connect(button, &TRibbonButton::Clicked, this, &TMainForm::ButtonDisconnectClick);
    for (TIconButton* button : {ButtonFWConnect, ButtonFSConnect})
        connect(button, &TIconButton::Clicked, this, &TMainForm::ButtonFWConnectClick);
    for (TIconButton* button : {ButtonFWDisconnect, ButtonFSDisconnect})
        connect(button, &TIconButton::Clicked, this, &TMainForm::ButtonFWDisconnectClick);
    connect(ButtonValReset, &TRibbonButton::Clicked, this, &TMainForm::ButtonValResetClick);
    // Enter runs the button's action; the line edit swallows the key.
    connect(EditSimulateRecv, &QLineEdit::returnPressed, this, &TMainForm::BitBtnRecvSimuClick);
    connect(BitBtnRecvSimu, &QToolButton::clicked, this, &TMainForm::BitBtnRecvSimuClick);
    connect(EditSimulateSend, &QLineEdit::returnPressed, this, &TMainForm::BitBtnSendSimuClick);
    connect(BitBtnSendSimu, &QToolButton::clicked, this, &TMainForm::BitBtnSendSimuClick);
    connect(CheckBoxCompileState, &QCheckBox::toggled, this,
            &TMainForm::CheckBoxCompileStateChange);
    connect(ButtonFullWindow, &TRibbonButton::Clicked, this, &TMainForm::ButtonFullWindowClick);
    connect(ButtonFullScreen, &TRibbonButton::Clicked, this, &TMainForm::ButtonFullScreenClick);
    connect(ButtonStopFullWindow, &TIconButton::Clicked, this,
            &TMainForm::ButtonStopFullWindowClick);
    connect(ButtonStopFullScreen, &TIconButton::Clicked, this,
            &TMainForm::ButtonStopFullScreenClick);
    connect(ButtonFSClose, &TIconButton::Clicked, this, &TMainForm::ButtonFSCloseClick);
    connect(ButtonDelete, &TRibbonButton::Clicked, this, &TMainForm::ButtonDeleteClick);
    const std::pair<TRibbonButton*, QMenu*> popups[] = {
        {RibbonButton1, Popup_AnalogDigital}, {RibbonButton2, Popup_Diagramme},
        {RibbonButton3, Popup_Textinstrum},   {RibbonButton4, Popup_Schaltinstrum},
        {RibbonButton5, Popup_Optische},      {RibbonButton6, Popup_Erweitert}};
    // The pointers are copied into each lambda under their own names, because the table is local
    // and gone when a button is clicked, and because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto& [button, popup] : popups)
        connect(button, &TRibbonButton::Clicked, this,
                [this, button = button, popup = popup] { OpenPopup(button, popup); });
    connect(ButtonKanalliste, &TRibbonButton::Clicked, this, &TMainForm::ButtonKanallisteClick);
    connect(ButtonHintergrund, &TRibbonButton::Clicked, this, &TMainForm::ButtonHintergrundClick);
    connect(CheckBox2, &QCheckBox::toggled, this, &TMainForm::CheckBox2Change);
    // Signal to signal: the window does nothing about clearing itself and only passes the click on
    // to whichever view listens.
    connect(ButtonClear1, &TRibbonButton::Clicked, this, &TMainForm::ConsoleClearRequested);
    connect(CheckBox1, &QCheckBox::toggled, this, &TMainForm::CheckBox1Change);
    connect(ButtonClear, &TRibbonButton::Clicked, this, &TMainForm::TerminalClearRequested);
    connect(ComboPortChoice, &QComboBox::activated, this, &TMainForm::TerminalPortChosen);
    connect(this, &TMainForm::PortChoiceFillRequested, this, &TMainForm::ListPortsInChoice);
    connect(BitBtnEntf, &TRibbonButton::Clicked, this, [this] {
        // A directly connected view has finished deleting when emit returns, so comparing the
        // counts shows whether a port went. A click with nothing marked then leaves the project
        // unmodified.
        const int before = ThePorts.Count();
        emit MarkedPortsDeleteRequested();
        if (ThePorts.Count() != before)
            MarkProjectModified();
    });
    connect(BitBtnCom, &TRibbonButton::Clicked, this, &TMainForm::BitBtnComClick);
    connect(BitBtnUDP, &TRibbonButton::Clicked, this, &TMainForm::BitBtnUDPClick);
    connect(BitBtnMqtt, &TRibbonButton::Clicked, this, &TMainForm::BitBtnMqttClick);
    connect(BitBtnTCP, &TRibbonButton::Clicked, this, &TMainForm::BitBtnTcpClick);
    connect(BitBtnReplay, &TRibbonButton::Clicked, this, &TMainForm::BitBtnReplayClick);
    connect(ButtonTest, &TRibbonButton::Clicked, this, &TMainForm::ButtonTestClick);

    // Wherever the focus is in the window (a ribbon page tab, a property field), though not
    // while a modal dialog is open: an application-wide shortcut also fires inside the dialog,
    // and would open a second dialog within the first.
    const auto unlessModal = [this](void (TMainForm::*click)()) {
        return [this, click] {
            if (QApplication::activeModalWidget() == nullptr)
                (this->*click)();
        };
    };
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this, unlessModal(&TMainForm::SaveClick),
                  Qt::ApplicationShortcut);
    new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this, unlessModal(&TMainForm::OpenClick),
                  Qt::ApplicationShortcut);
}

// ---- the connected state

void TMainForm::ShowConnectState(const std::string& caption, TColor colour) {
    // The caption is the source text and serves as the key in the context "CoreMessage". A caption
    // without an entry there is shown untranslated, so rewording one in the core also calls for a
    // change in the translation.
    StatusLabel->setText(QCoreApplication::translate("CoreMessage", caption.c_str()));
    StatusLabel->setToolTip({});
    ConnectStatus3->SetBrushColor(colour);
    FitStatusToText();
}

void TMainForm::ShowConnectCount(const std::string& caption, int up, int total, TColor colour) {
    // The caption has to carry two place markers, filled in this order: "%1/%2" with 2 up out of 3
    // reads "2/3".
    StatusLabel->setText(
        QCoreApplication::translate("CoreMessage", caption.c_str()).arg(up).arg(total));
    StatusLabel->setToolTip(tr("Verloren gegangene Schnittstellen verbinden sich von selbst "
                               "neu (siehe Schnittstellen)"));
    ConnectStatus3->SetBrushColor(colour);
    FitStatusToText();
}

void TMainForm::FitStatusToText() {
    const QString text = StatusLabel->text();
    if (text == FittedStatus)
        return;
    FittedStatus = text;
    // Hides the window's own constant of the same name inside this method; here it is the smallest
    // width of the status box, not the 954 of the client area.
    constexpr int DesignWidth = 100;
    constexpr int Padding = 14;
    constexpr int WidestStatus = 300; // the page tabs end about there
    const int wanted =
        std::clamp(QFontMetrics(StatusLabel->font()).horizontalAdvance(text) + Padding, DesignWidth,
                   WidestStatus);
    // The right edge stays put and the box grows to the left. QRect::right() is the last pixel
    // inside, hence the + 1: a text of 150 px wants 164, and with the right edge at 940 the box
    // starts at 777 and the settings button at 747.
    const int right = ConnectStatus3->geometry().right();
    ConnectStatus3->setGeometry(right - wanted + 1, ConnectStatus3->y(), wanted,
                                ConnectStatus3->height());
    StatusLabel->setGeometry(right - wanted + 1, StatusLabel->y(), wanted, StatusLabel->height());
    // The settings button keeps its place beside the state.
    constexpr int ButtonGap = 30;
    SettingsButton->move(right - wanted + 1 - ButtonGap, SettingsButton->y());
    // All three controls moved above are reported to the anchors; another control moved here needs
    // its own call.
    Anchors->Rebase(ConnectStatus3);
    Anchors->Rebase(StatusLabel);
    Anchors->Rebase(SettingsButton);
    // Over the tab strip's empty right end, never under it.
    ConnectStatus3->raise();
    StatusLabel->raise();
}

void TMainForm::ShowSystemLosses() {
    std::uint64_t lost = 0;
    // Ports that are no TReaderPort have no such counter and are passed over. Relaxed loads are
    // enough, because the sum is only displayed and no other data is read on the strength of it.
    for (int i = 0; i < ThePorts.Count(); ++i)
        if (const auto* port = dynamic_cast<const TReaderPort*>(ThePorts.At(i)))
            lost += port->Counters().SystemDrops.load(std::memory_order_relaxed);
    const bool changed = lost != ShownLosses;
    ShownLosses = lost; // a new connection starts its counts from 0
    // Only a changed count writes the label, so another status text is not overwritten at every
    // tick. After 5 losses a second 5 does nothing and 8 shows the new number; a fall to 0 is
    // remembered silently, so that 5 counts as news again.
    if (!changed || lost == 0 || !TheTerminal.Connected())
        return;
    StatusLabel->setText(tr("%1 verloren").arg(lost));
    StatusLabel->setToolTip(tr("Verbunden; %1 Werte hat das System verworfen, bevor "
                               "Quindra sie lesen konnte (siehe Schnittstellen)")
                                .arg(lost));
    FitStatusToText();
}

void TMainForm::SetAliveVisible(bool visible) {
    Alive->setVisible(visible);
}

void TMainForm::SetAliveColor(TColor colour) {
    QPalette palette = Alive->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    Alive->setPalette(palette);
}

void TMainForm::SetConnectedTimers(bool enabled) {
    if (enabled) {
        RefreshTimer.start();
        PollTimer.start();
    } else {
        RefreshTimer.stop();
        PollTimer.stop();
    }
}

// Moves the poll timer alone and leaves RefreshTimer as it is, so PollConnection can go on being
// called while RefreshTick rests.
void TMainForm::SetPollTimer(bool enabled) {
    if (enabled)
        PollTimer.start();
    else
        PollTimer.stop();
}

// Three states: box off gives the off colour, box on gives yellow without a connection and lime
// with one. The connection is read at the moment of the call, so a change of either the box or the
// connection needs a new call.
void TMainForm::ShowIndicator(TShape* frame, bool active) {
    if (!active)
        frame->SetPenColor(IndicatorOff);
    else
        frame->SetPenColor(TheTerminal.Connected() ? clLime : clYellow);
}

void TMainForm::UpdateTerminalIndicator() {
    ShowIndicator(StatusFrame, CheckBox1->isChecked());
}

void TMainForm::UpdateConsoleIndicator() {
    ShowIndicator(ConsoleFrame, CheckBox2->isChecked());
}

void TMainForm::ShowInterfacePage() {
    if (TabBar)
        TabBar->SelectPage(4);
}

void TMainForm::UnmarkAllCompileStates() {
    ::UnmarkAllCompileStates(SheetHosts());
}

void TMainForm::StartStreams() {
    // Goes through every sheet, not just the one in view. StopStreams picks elements by the same
    // flag, so the flag should not change between the two calls.
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (element->Streams)
                element->StreamStart();
}

void TMainForm::StopStreams() {
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (element->Streams)
                element->StreamStop();
}

void TMainForm::MarkCompileStates() {
    MarkAllCompileStates(SheetHosts(), {CheckBoxCompileState->isChecked(), TheTerminal.Connected(),
                                        EditModeActive()});
}

void TMainForm::ConnectFromWindow() {
    if (EditModeActive()) {
        // Reached from the console or terminal page after editing: the sheets run while
        // connected, so edit mode ends here as it would on the run page.
        LeaveEditMode();
        for (TElementHost* sheet : SheetHosts())
            for (TQDElement* element : sheet->Elements)
                if (!element->SubElement && element->EditOnly)
                    element->hide();
        RebuildDependencies(TheTerminal, SheetHosts());
    }
    // Published before connecting, because decoding threads may ask for the sheet numbers as soon
    // as data comes in.
    PublishSheets();
    TheTerminal.Connect();
}

// ---- the formula function "sheet"

int TMainForm::SheetCount() const {
    // Reads the published copy and not the sheet list, so a decoding thread does not touch what
    // the GUI thread is changing. The acquire load pairs with the release store in PublishSheets.
    return PublishedSheetCount.load(std::memory_order_acquire);
}

int TMainForm::CurrentSheet() const {
    return PublishedCurrentSheet.load(std::memory_order_acquire);
}

void TMainForm::RequestSheet(int number) {
    // Called on a decoding thread: the switch happens on the GUI thread, in order.
    QMetaObject::invokeMethod(
        this,
        [this, number] {
            // Sheets are numbered from 1 and tabs from 0, so a request for 3 selects tab 2.
            if (TSheetTabs* tabs = SheetTabs())
                tabs->SelectTab(number - 1);
            // Published again after the switch, so the next read of CurrentSheet gives the new
            // number.
            PublishSheets();
        },
        Qt::QueuedConnection);
}

void TMainForm::PublishSheets() {
    // Both numbers are kept at 1 or above, even when no sheet exists. An index of 2 is published
    // as 3, and an index of -1 would become 0 and is raised to 1.
    PublishedSheetCount.store(std::max(::SheetCount(), 1), std::memory_order_release);
    PublishedCurrentSheet.store(std::max(SheetIndex(::CurrentSheet()) + 1, 1),
                                std::memory_order_release);
}

// ---- handlers

void TMainForm::ShowMessage(const QString& text) {
    // Window-modal without a nested event loop.
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    // File and section names are shown as they are, never as markup.
    box->setTextFormat(Qt::PlainText);
    // No pointer to the box is kept, so it deletes itself; otherwise each message would leave a
    // hidden child behind until the window goes.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TMainForm::NewClick() {
    // The commands are filled in from outside through FileCommands. Calling an empty std::function
    // throws, so this and the next three handlers do nothing until theirs is set.
    if (Files.NewFile)
        Files.NewFile();
}

void TMainForm::OpenClick() {
    if (Files.OpenFile)
        Files.OpenFile();
}

void TMainForm::SaveAsClick() {
    if (Files.SaveFileAs)
        Files.SaveFileAs();
}

void TMainForm::SaveClick() {
    if (Files.SaveFile)
        Files.SaveFile();
}

void TMainForm::IconButton5Click() {
    if (AboutDialog) {
        AboutDialog->show();
        AboutDialog->raise();
        AboutDialog->activateWindow();
    }
}

void TMainForm::SettingsClick() {
    if (SettingsDialog == nullptr)
        SettingsDialog = new TSettingsDialog(this);
    // The dialog is made once and reused, hence the reload before each opening.
    SettingsDialog->Reload();
    SettingsDialog->open();
}

void TMainForm::ButtonConnectClick() {
    ConnectFromWindow();
}

void TMainForm::ButtonDisconnectClick() {
    TheTerminal.Disconnect();
}

void TMainForm::ButtonFWConnectClick() {
    // The page changes before ConnectFromWindow runs, so its check for edit mode sees the state
    // after the switch.
    if (TabBar && TabBar->ActiveIndex() != 0)
        TabBar->SelectPage(0);
    ConnectFromWindow();
}

void TMainForm::ButtonFWDisconnectClick() {
    TheTerminal.Disconnect();
}

void TMainForm::ButtonValResetClick() {
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            element->ResetValue();
}

QString TMainForm::StaleAfterText(int seconds) {
    // Uses the largest unit that divides the time without a rest: 7200 gives "2 h", 5400 is no
    // whole number of hours and gives "90 min", and 90 gives "90 s".
    if (seconds >= 3600 && seconds % 3600 == 0)
        return tr("%1 h").arg(seconds / 3600);
    if (seconds >= 60 && seconds % 60 == 0)
        return tr("%1 min").arg(seconds / 60);
    return tr("%1 s").arg(seconds);
}

void TMainForm::ShowStaleAfter(int seconds) {
    int at = ComboStale->findData(seconds);
    if (at < 0) {
        // The search starts at 1, so the first entry keeps its place whatever its value; the
        // entries after it are expected in rising order. With 10 and 60 at places 1 and 2, a time
        // of 30 passes the 10, stops at the 60 and is inserted at place 2.
        at = 1;
        while (at < ComboStale->count() && ComboStale->itemData(at).toInt() < seconds)
            ++at;
        ComboStale->insertItem(at, StaleAfterText(seconds), seconds);
    }
    ComboStale->setCurrentIndex(at);
}

void TMainForm::BitBtnRecvSimuClick() {
    const std::string frame = CutCharacters(EditSimulateRecv->text().toStdString(),
                                            static_cast<std::size_t>(TTerminal::MaxFrameLength));
    // The typed text goes straight to the decoder, cut to MaxFrameLength, and this handler does
    // not ask for a connection.
    const bool processed = TheTerminal.DecodeLocked(frame, nullptr);
    ShowSendResult(PanelRecvSimu, processed ? TSendResult::Sent : TSendResult::Invalid,
                   PanelRecvSimu->height(), PanelRecvSimu->width());
    // Called by hand, because RefreshTimer stands still while the connected timers are off and the
    // decoded value would not be brought to the display.
    TheTerminal.RefreshTick();
}

void TMainForm::BitBtnSendSimuClick() {
    // Stays NotSent in two cases that the panel does not tell apart: without a connection, when
    // Send is not called at all, and when Send returns false.
    TSendResult kind = TSendResult::NotSent;
    // Channel 1 is a broadcast channel, which every output filter admits.
    if (TheTerminal.Connected() && TheTerminal.Send(1, EditSimulateSend->text().toStdString()))
        kind = TSendResult::Sent;
    ShowSendResult(PanelSendSimu, kind, PanelSendSimu->height(), PanelSendSimu->width());
}

void TMainForm::CheckBoxCompileStateChange() {
    const bool checked = CheckBoxCompileState->isChecked();
    Settings().SetShowCompileState(checked);
    if (checked)
        MarkCompileStates();
    else
        ::UnmarkAllCompileStates(SheetHosts());
}

void TMainForm::ButtonFullWindowClick() {
    TheViewMode->EnterFullWindow();
}

void TMainForm::ButtonFullScreenClick() {
    TheViewMode->EnterFullScreen();
}

void TMainForm::ButtonStopFullWindowClick() {
    TheViewMode->LeaveFullWindow();
}

void TMainForm::ButtonStopFullScreenClick() {
    TheViewMode->LeaveFullScreen();
}

void TMainForm::ButtonFSCloseClick() {
    // Goes through closeEvent, so the question about unsaved changes is asked here as well.
    close();
}

void TMainForm::ButtonDeleteClick() {
    emit MarkedElementsDeleteRequested();
}

void TMainForm::OpenPopup(TRibbonButton* button, QMenu* popup) {
    // The button's position is relative to its parent, so the parent does the mapping to the
    // screen. A button at (10, 20) with height 60 opens its menu at (10, 82) in the parent.
    const QPoint below(button->x(), button->y() + button->height() + 2);
    popup->popup(button->parentWidget()->mapToGlobal(below));
}

void TMainForm::AddInstrument(int kindIndex) {
    const auto& kinds = InstrumentKinds();
    // The index is tested before the room, so an invalid kind ends here without RoomForInstrument
    // being asked.
    if (kindIndex < 0 || kindIndex >= static_cast<int>(kinds.size()) || !RoomForInstrument())
        return;
    TQDElement* element = ElemCreate(kinds[static_cast<std::size_t>(kindIndex)]);
    if (element == nullptr)
        return;
    if (TSheet* sheet = ::CurrentSheet()) {
        const QPoint place = sheet->FreePlace(element);
        element->SetLeft(place.x());
        element->SetTop(place.y());
    }
    // Selected only after it has been placed, so whatever reacts to the selection finds the final
    // position.
    SelectOnly(element);
}

void TMainForm::ButtonKanallisteClick() {
    // Rebuilt before the list is shown, so a view answering ChannelListShowRequested works with
    // the dependencies of the sheets as they are now.
    RebuildDependencies(TheTerminal, SheetHosts());
    ShowChannelList();
}

void TMainForm::ButtonHintergrundClick() {
    HideChannelList();
    HideProperties();
    // Sent last: if a listener opens a side panel in answer, the two hide calls above can no
    // longer close it again.
    emit BackgroundRowsRequested();
}

void TMainForm::HideProperties() {
    emit PropertiesHideRequested();
    PanelProperties->hide();
}

void TMainForm::ShowChannelList() {
    HideProperties();
    emit ChannelListShowRequested();
    PanelChannelArea->show();
    PanelChannelArea->raise();
}

void TMainForm::HideChannelList() {
    emit ChannelListHideRequested();
    PanelChannelArea->hide();
}

void TMainForm::CheckBox2Change() {
    Settings().SetConsoleActive(CheckBox2->isChecked());
    UpdateConsoleIndicator();
}

void TMainForm::CheckBox1Change() {
    emit TerminalActiveToggled(CheckBox1->isChecked());
    UpdateTerminalIndicator();
}

void TMainForm::RefreshTerminal() {
    emit TerminalRefreshRequested();
}

void TMainForm::FillPortChoice() {
    emit PortChoiceFillRequested();
}

void TMainForm::ListPortsInChoice() {
    const int chosen = std::max(ComboPortChoice->currentIndex(), 0);
    ComboPortChoice->hide();
    ComboPortChoice->clear();
    for (int i = 0; i < ThePorts.Count(); ++i)
        ComboPortChoice->addItem(
            QStringLiteral("%1: %2").arg(i + 1).arg(ThePorts.At(i)->Description()));
    // The earlier choice is kept by position, not by port. If place 2 of three was chosen and one
    // port is gone, 2 is outside the new count of 2 and the first entry is taken.
    // TerminalPortChosen is not sent by this, because it hangs on `activated`, which only a user's
    // choice triggers.
    ComboPortChoice->setCurrentIndex(chosen < ComboPortChoice->count() ? chosen : 0);
    ComboPortChoice->show();
}

// The five add handlers share one pattern: the list takes ownership of the new port, the project
// counts as modified, and PortsChanged goes out last, when the list already holds the port.
void TMainForm::BitBtnComClick() {
    ThePorts.Add(std::make_unique<TComPort>(TheTerminal));
    MarkProjectModified();
    emit PortsChanged();
}

void TMainForm::BitBtnUDPClick() {
    ThePorts.Add(std::make_unique<TUDPPort>(TheTerminal));
    MarkProjectModified();
    emit PortsChanged();
}

void TMainForm::BitBtnMqttClick() {
    ThePorts.Add(std::make_unique<TMqttPort>(TheTerminal));
    MarkProjectModified();
    emit PortsChanged();
}

void TMainForm::BitBtnTcpClick() {
    ThePorts.Add(std::make_unique<TTcpPort>(TheTerminal));
    MarkProjectModified();
    emit PortsChanged();
}

void TMainForm::BitBtnReplayClick() {
    ThePorts.Add(std::make_unique<TReplayPort>(TheTerminal));
    MarkProjectModified();
    emit PortsChanged();
}

void TMainForm::ButtonTestClick() {
    // A connection still being set up counts like a standing one. The project is not marked as
    // modified, since a test adds or removes no port here.
    ThePorts.ConnectionTest(TheTerminal.Connected() || TheTerminal.Connecting());
    emit PortsChanged();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Without a QuerySaveChanges command the window closes unasked.
    if (Files.QuerySaveChanges && !Files.QuerySaveChanges()) {
        event->ignore();
        return;
    }
    // Reached only once closing is settled, so a cancelled close leaves the connection running.
    TheTerminal.Disconnect();
    event->accept();
}
