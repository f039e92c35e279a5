#pragma once

#include <QRect>

class QWidget;
class TMainForm;

// The reduced views of the main window: full window (no ribbon area, the views fill the
// window) and full screen (also no border, covering its monitor). A small bar at the top right
// keeps connect, disconnect and the way back.
class TViewMode {
public:
    enum TState { Normal = 0, FullWindow = 1, FullScreen = 2 };

    explicit TViewMode(TMainForm& form) : Form(form) {}

    [[nodiscard]] TState ViewState() const { return State; }
    // Each enters only from the normal view and leaves only its own state.
    void EnterFullWindow();
    void LeaveFullWindow();
    void EnterFullScreen();
    void LeaveFullScreen();

private:
    void HideRibbon();
    void ShowRibbon();
    void ToggleBorderless();
    void MoveAliveInto(QWidget* bar);
    void MoveAliveBack();

    TMainForm& Form;
    TState State = Normal;
    bool SavedMaximized = false;
    QRect SavedBounds;
};
