/*
 * Creates the interface sheet, the terminal and the console as hidden pages of Panel1, and the
 * channel table beside them, then joins them to the window by signals. Each page is built, put
 * into the form's slot by Place and only then connected, so the page switch finds it through the
 * form's pointers. The ports get the terminal as their feed and the core gets the console. Check
 * box states are handed over once by hand, because a connection reports only later changes.
 */
#include "MonitorViews.h"

#include "Anchors.h"
#include "MainForm.h"
#include "interface/CaptureSwitch.h"
#include "interface/InterfaceSheet.h"
#include "project/ProjectNames.h"
#include "views/ChannelTable.h"
#include "views/Cons.h"
#include "views/ConsoleSheet.h"
#include "views/Term.h"
#include "views/TerminalSheet.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>

namespace {

// A view of the client area: fills Panel1 and follows its size; hidden until its page is shown.
void Place(TMainForm& form, QWidget* view, QWidget*& slot) {
    // The slot is a reference to the form's own pointer, so it is refilled at once and code that
    // reads the form later finds the new view. A null slot is fine, since deleting null does
    // nothing.
    delete slot; // the empty stand-in
    slot = view;
    view->setGeometry(form.Panel1->rect());
    form.Anchors->Anchor(view, akLeft | akTop | akRight | akBottom, form.Panel1->size());
    // An explicit hide also keeps the view hidden when Panel1 itself is shown; it appears when
    // TSheetSelect shows it.
    view->hide();
}

} // namespace

void InstallMonitorViews(TMainForm& form) {
    TMainForm* window = &form;

    auto* channels = new TChannelTable(form.Terminal(), *form.ScrollBox1, *form.PanelChannelArea);
    QObject::connect(&form, &TMainForm::ChannelListShowRequested, channels,
                     &TChannelTable::ShowChannelList);
    QObject::connect(&form, &TMainForm::ChannelListHideRequested, channels,
                     &TChannelTable::HideChannelList);

    auto* interfaces = new TInterfaceSheet(form.Ports(), form.Terminal(), form.Panel1);
    Place(form, interfaces, form.InterfaceView);
    QObject::connect(interfaces, &TInterfaceSheet::MessageRequested, &form,
                     &TMainForm::ShowMessage);
    // The first signal comes before the sheet becomes visible and the second after it, so
    // PrepareView runs unseen and UpdatePorts on the shown sheet.
    QObject::connect(&form, &TMainForm::InterfaceSheetShowing, interfaces,
                     &TInterfaceSheet::PrepareView);
    QObject::connect(&form, &TMainForm::InterfaceSheetShown, interfaces,
                     &TInterfaceSheet::UpdatePorts);
    QObject::connect(&form, &TMainForm::MarkedPortsDeleteRequested, interfaces,
                     &TInterfaceSheet::DeleteSelected);

    // One capture for the program, switched on the interface sheet or on the run page.
    auto* capture = new TCaptureControl(&form);
    // A callback rather than a fixed path: the project folder is asked for at the moment of use,
    // so it follows a project opened later.
    capture->ProjectFolder = [] { return ProjectPath(); };
    auto* sheetSwitch = new TCaptureSwitch(*capture, interfaces->Background->widget());
    interfaces->PlaceBelowSettings(sheetSwitch);
    auto* runSwitch = new TCaptureSwitch(*capture, form.PageRun);
    // Beside the display group, within the ribbon's minimum width; the folder is chosen on the
    // interface sheet.
    runSwitch->setGeometry(824, 18, 120, 64);
    runSwitch->ButtonFolder->hide();

    auto* terminal = new TTerminalSheet(form.Ports(), form.Panel1);
    Place(form, terminal, form.TerminalView);
    TTerm& term = terminal->Term();
    form.Ports().SetTerminalFeed(&term);
    QObject::connect(&term, &TTerm::IndicatorChanged, &form, &TMainForm::UpdateTerminalIndicator);
    // The terminal takes the box's present state here; the connection below carries only later
    // toggles.
    term.SetActive(form.CheckBox1->isChecked());
    term.ClearTerminal();
    QObject::connect(&form, &TMainForm::TerminalActiveToggled, &term, &TTerm::SetActive);
    QObject::connect(&form, &TMainForm::TerminalClearRequested, &term, &TTerm::ClearTerminal);
    QObject::connect(&form, &TMainForm::TerminalPortChosen, &term, &TTerm::PortChoiceChanged);
    QObject::connect(&form, &TMainForm::TerminalRefreshRequested, &term, [&term] {
        if (term.Active())
            term.Flush();
    });
    // The terminal knows which port it shows; it fills the choice in place of the window.
    QObject::disconnect(&form, &TMainForm::PortChoiceFillRequested, &form,
                        &TMainForm::ListPortsInChoice);
    // Without the disconnect above, the window and the terminal would both answer this signal.
    // With the terminal as context object Qt drops the connection when the terminal goes, so the
    // captured reference does not outlive it.
    QObject::connect(&form, &TMainForm::PortChoiceFillRequested, &term, [&term, window] {
        QComboBox* choice = window->ComboPortChoice;
        term.FillPortChoice(*choice);
        // The list opens as wide as its longest entry, so a device path is never cut.
        int widest = choice->width();
        const QFontMetrics metrics(choice->font());
        for (int i = 0; i < choice->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(choice->itemText(i)) + 32);
        // Only the opened list is widened, not the box. With a box 120 wide and a longest entry of
        // 200 pixels the list gets 200 + 32 = 232; with no entries or short ones it stays at 120.
        choice->view()->setMinimumWidth(widest);
    });
    QObject::connect(&form, &TMainForm::PortsChanged, interfaces, &TInterfaceSheet::RestackBoxes);
    // A hidden terminal needs no refill, since ShowTerminalView fills the choice each time the
    // page is shown.
    QObject::connect(interfaces, &TInterfaceSheet::PortListChanged, &form, [window] {
        if (window->TerminalView->isVisible())
            window->FillPortChoice();
    });

    auto* console = new TConsoleSheet(form.Panel1);
    Place(form, console, form.ConsoleView);
    TCons& cons = console->Cons();
    form.Terminal().SetConsole(&cons);
    // StartUp sets this box from the settings after this function has run; a change made there
    // reaches the console through the connection below.
    cons.SetActive(form.CheckBox2->isChecked());
    QObject::connect(form.CheckBox2, &QCheckBox::toggled, &cons,
                     [&cons](bool checked) { cons.SetActive(checked); });
    cons.ClearConsole();
    QObject::connect(&form, &TMainForm::ConsoleClearRequested, &cons, &TCons::ClearConsole);
    QObject::connect(&form, &TMainForm::ConsoleShown, console, &TConsoleSheet::ScrollToEnd);
}
