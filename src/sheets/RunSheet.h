#pragma once

#include <QWidget>

#include <functional>

class QKeyEvent;
class QMenu;
class TTabLeiste;

// The form that holds all sheets, with the tab strip along its bottom edge. It sees every key
// pressed while focus is anywhere inside it before the focused control does, so edit mode and
// the project shortcuts work whatever instrument has focus.
class TRunSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr int TabStripHeight = 21;

    explicit TRunSheet(QWidget* parent);

    [[nodiscard]] TTabLeiste* TabLeiste() const { return Tabs; }
    // Opened by edit mode on an instrument handle and on the empty sheet.
    [[nodiscard]] QMenu* InstrumentMenu() const { return MenuInstrument; }
    [[nodiscard]] QMenu* BackgroundMenu() const { return MenuBackground; }

    // Sees keys first; returning true consumes the key.
    std::function<bool(QKeyEvent*)> EditKeyHandler;
    std::function<void()> OnSaveShortcut;
    std::function<void()> OnOpenShortcut;

signals:
    // The commands of the instrument menu and the background menu.
    void ToFrontChosen();
    void ToBackChosen();
    void CopyChosen();
    void PasteChosen();
    void DeleteChosen();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleKey(QWidget* receiver, QKeyEvent* event);

    TTabLeiste* Tabs;
    QMenu* MenuInstrument;
    QMenu* MenuBackground;
};
