/*
 * Switches the main window between its normal layout and two reduced ones. Entering hides the
 * ribbon Menue, stretches Panel1 over the client area and shows a small bar; leaving undoes this.
 * The State check at the start of each public method keeps enter and leave paired, which
 * ToggleBorderless needs because it picks its direction from the window's current state.
 */
#include "ViewMode.h"

#include "Anchors.h"
#include "MainForm.h"

void TViewMode::EnterFullWindow() {
    if (State != Normal)
        return;
    State = FullWindow;
    HideRibbon();
    Form.FullWindowMenu->move(Form.FullWindowMenu->x(), 0);
    Form.Anchors->Rebase(Form.FullWindowMenu);
    Form.FullWindowMenu->show();
    Form.FullWindowMenu->raise();
    MoveAliveInto(Form.FullWindowMenu);
}

void TViewMode::LeaveFullWindow() {
    if (State != FullWindow)
        return;
    State = Normal;
    ShowRibbon();
    Form.FullWindowMenu->hide();
    MoveAliveBack();
}

void TViewMode::EnterFullScreen() {
    if (State != Normal)
        return;
    State = FullScreen;
    HideRibbon();
    ToggleBorderless();
    Form.FullScreenMenu->move(Form.FullScreenMenu->x(), 0);
    Form.Anchors->Rebase(Form.FullScreenMenu);
    Form.FullScreenMenu->show();
    Form.FullScreenMenu->raise();
    MoveAliveInto(Form.FullScreenMenu);
}

void TViewMode::LeaveFullScreen() {
    if (State != FullScreen)
        return;
    State = Normal;
    ToggleBorderless();
    ShowRibbon();
    Form.FullScreenMenu->hide();
    MoveAliveBack();
}

void TViewMode::HideRibbon() {
    Form.Menue->hide();
    // The layout follows from the anchors at once: no pending messages need to run.
    Form.Panel1->setGeometry(0, 0, Form.Client->width(), Form.Client->height());
    Form.Anchors->Rebase(Form.Panel1);
}

void TViewMode::ShowRibbon() {
    Form.Menue->show();
    const int top = Form.Menue->height();
    // With a client area of 1180 x 720 and a ribbon 120 high, the panel starts at y = 120 and is
    // 600 high.
    Form.Panel1->setGeometry(0, top, Form.Client->width(), Form.Client->height() - top);
    Form.Anchors->Rebase(Form.Panel1);
}

void TViewMode::ToggleBorderless() {
    if (!Form.isFullScreen()) {
        // Read before showFullScreen changes the window state; the way back depends on it.
        SavedMaximized = Form.isMaximized();
        SavedBounds = Form.normalGeometry().isValid() && SavedMaximized ? Form.normalGeometry()
                                                                        : Form.geometry();
        // The window system's own full-screen state: no border, the whole monitor.
        Form.showFullScreen();
    } else if (SavedMaximized) {
        Form.showMaximized();
    } else {
        Form.showNormal();
        Form.setGeometry(SavedBounds);
    }
}

void TViewMode::MoveAliveInto(QWidget* bar) {
    QWidget* alive = Form.Alive;
    // isHidden tells whether the widget itself was hidden. isVisible would be false here anyway,
    // as its parent is already hidden. setParent hides the widget, so its state is put back at the
    // end.
    const bool visible = !alive->isHidden();
    alive->setParent(bar);
    alive->move(22, 2);
    alive->setVisible(visible);
}

void TViewMode::MoveAliveBack() {
    QWidget* alive = Form.Alive;
    const bool visible = !alive->isHidden();
    alive->setParent(Form.Menue);
    alive->move(Form.Menue->width() - 36, 6);
    Form.Anchors->Anchor(alive, akTop | akRight, Form.Menue->size());
    alive->setVisible(visible);
}
