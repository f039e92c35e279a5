#pragma once

class QWidget;
class TMainForm;
class TTabBar;

// The view switch behind the ribbon page tabs: the ribbon notebook shows the page's buttons
// and the client area the matching view, in the matching state. Run and edit share the run
// sheet; edit disconnects, run compiles.
class TSheetSelect {
public:
    explicit TSheetSelect(TMainForm& form) : Form(form) {}

    void OnPageChange(TTabBar& bar);

    void ShowRunView();
    void ShowEditView();
    void ShowConsoleView();
    void ShowTerminalView();
    void ShowInterfaceView();
    // The next return to the run page connects only when the user connects (another project).
    void ForgetReconnect() { ReconnectAfterEdit = false; }

private:
    void Compile();
    void ShowOnly(QWidget* view);
    void HidePanels();
    void ShowEditOnlyElements(bool visible);

    TMainForm& Form;
    // The program was connected when editing began: the run page connects it again.
    bool ReconnectAfterEdit = false;
};
