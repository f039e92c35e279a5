/*
 * Switches the client area to the view of the active page tab. OnPageChange turns the ribbon to
 * the same index, calls one of the Show methods and then puts the keyboard focus right. Run and
 * edit show the same run sheet in different modes, and ReconnectAfterEdit carries a connection
 * broken for editing over to the next run page.
 */
#include "SheetSelect.h"

#include "MainForm.h"
#include "TabBar.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/QDElement.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"

#include <QApplication>
#include <QStackedWidget>

void TSheetSelect::OnPageChange(TTabBar& bar) {
    const int index = bar.ActiveIndex();
    if (index < 0)
        return;
    // Noted before the ribbon turns its page, since only the comparison afterwards shows whether
    // the focus was moved.
    QWidget* focusBefore = QApplication::focusWidget();
    Form.MenueBar->setCurrentIndex(index);
    switch (index) {
    case 0:
        ShowRunView();
        break;
    case 1:
        ShowEditView();
        break;
    case 2:
        ShowConsoleView();
        break;
    case 3:
        ShowTerminalView();
        break;
    case 4:
        ShowInterfaceView();
        break;
    default:
        break;
    }
    // The ribbon hands the focus of a page it hides to the first field of the next one: on the
    // run page that is "Eingang" with its text selected, where the next key press overwrites it.
    QWidget* focusAfter = QApplication::focusWidget();
    // A focus that went to a widget outside the ribbon is left alone. Run and edit pass it to the
    // current sheet; the other pages just drop it.
    if (focusAfter != focusBefore && focusAfter && Form.MenueBar->isAncestorOf(focusAfter)) {
        TSheet* sheet = ::CurrentSheet();
        if (index <= 1 && sheet)
            sheet->setFocus(Qt::OtherFocusReason);
        else
            focusAfter->clearFocus();
    }
}

void TSheetSelect::Compile() {
    RebuildDependencies(Form.Terminal(), SheetHosts());
    Form.PublishSheets();
}

// Views not created yet are skipped, and a null view hides all four.
void TSheetSelect::ShowOnly(QWidget* view) {
    for (QWidget* other : {static_cast<QWidget*>(Form.RunSheet), Form.InterfaceView,
                           Form.TerminalView, Form.ConsoleView})
        if (other && other != view)
            other->hide();
    if (view) {
        view->show();
        view->raise();
    }
}

// The edit view is the one page that does not call this, so it leaves both panels as they are.
void TSheetSelect::HidePanels() {
    Form.HideProperties();
    Form.HideChannelList();
}

void TSheetSelect::ShowEditOnlyElements(bool visible) {
    // Goes through all sheets, not just the current one. Sub-elements are passed over and keep
    // their own visibility.
    for (TElementHost* sheet : SheetHosts())
        for (TQDElement* element : sheet->Elements)
            if (!element->SubElement && element->EditOnly)
                element->setVisible(visible);
}

void TSheetSelect::ShowRunView() {
    HidePanels();
    ShowOnly(Form.RunSheet);
    LeaveEditMode();
    ShowEditOnlyElements(false);
    Compile();
    Form.MarkCompileStates();
    Form.Ports().HideAllResults();
    if (ReconnectAfterEdit) {
        // Cleared before connecting, so one editing session brings one reconnect. This comes last,
        // when the sheets are already compiled.
        ReconnectAfterEdit = false;
        Form.ConnectFromWindow();
    }
}

void TSheetSelect::ShowEditView() {
    TTerminal& terminal = Form.Terminal();
    // An attempt still under way counts as connected. The flag is set here but not reset
    // otherwise, so going from edit to the console and back to edit still reconnects on the run
    // page.
    if (terminal.Connected() || terminal.Connecting()) {
        // Instruments are edited while no value changes them; what was connected comes back
        // on the run page.
        terminal.Disconnect();
        ReconnectAfterEdit = true;
        // The macro only marks the text for translation; the German source text is what gets
        // passed on.
        Form.ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Getrennt zum Bearbeiten"),
                              clSilver);
    }
    ::UnmarkAllCompileStates(SheetHosts());
    ShowOnly(Form.RunSheet);
    ShowEditOnlyElements(true);
    EnterEditMode();
    Form.Ports().HideAllResults();
}

void TSheetSelect::ShowConsoleView() {
    HidePanels();
    ShowOnly(Form.ConsoleView);
    // Emitted once the console is visible, so that it scrolls to its end as shown.
    emit Form.ConsoleShown();
    Compile();
    Form.Ports().HideAllResults();
}

void TSheetSelect::ShowTerminalView() {
    HidePanels();
    ShowOnly(Form.TerminalView);
    Compile();
    Form.Ports().HideAllResults();
    Form.FillPortChoice();
}

void TSheetSelect::ShowInterfaceView() {
    HidePanels();
    // The other views go first, so the sheet is prepared while no view is on show. ShowOnly then
    // reveals it, and the second signal updates its ports. This page does not compile.
    for (QWidget* other :
         {static_cast<QWidget*>(Form.RunSheet), Form.TerminalView, Form.ConsoleView})
        if (other)
            other->hide();
    emit Form.InterfaceSheetShowing();
    ShowOnly(Form.InterfaceView);
    emit Form.InterfaceSheetShown();
}
