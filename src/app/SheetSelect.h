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

private:
    void Compile();
    void ShowOnly(QWidget* view);
    void HidePanels();
    void ShowEditOnlyElements(bool visible);

    TMainForm& Form;
};
