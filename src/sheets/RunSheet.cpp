#include "RunSheet.h"

#include "CopyPaste.h"
#include "TabLeiste.h"
#include "core/Color.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InPlaceEdit.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <utility>

namespace {

constexpr TColor RunSheetColor = 13822700;

void SubstituteFonts() {
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)done;
}

// Keys reach the focused control first and then travel up through its parents; only that
// first delivery counts, or one key press would be handled once per level.
bool IsFirstDelivery(QWidget* receiver) {
    QWidget* focus = receiver->window()->focusWidget();
    return receiver == (focus ? focus : receiver->window());
}

} // namespace

TRunSheet::TRunSheet(QWidget* parent) : QWidget(parent) {
    SubstituteFonts();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ToQColor(RunSheetColor));
    setPalette(colours);
    setAutoFillBackground(true);
    QFont sheetFont(QStringLiteral("Segoe UI"));
    sheetFont.setPixelSize(15);
    setFont(sheetFont);

    Tabs = new TTabLeiste(this);
    Tabs->setGeometry(0, height() - TabStripHeight, width(), TabStripHeight);

    MenuInstrument = new QMenu(this);
    MenuInstrument->addAction(tr("Nach Vorne"), this, &TRunSheet::ToFrontChosen);
    MenuInstrument->addAction(tr("Nach Hinten"), this, &TRunSheet::ToBackChosen);
    MenuInstrument->addSeparator();
    QAction* copy = MenuInstrument->addAction(tr("Kopieren"), this, &TRunSheet::CopyChosen);
    QAction* paste = MenuInstrument->addAction(tr("Einfügen"), this, &TRunSheet::PasteChosen);
    MenuInstrument->addSeparator();
    QAction* remove = MenuInstrument->addAction(tr("Löschen"), this, &TRunSheet::DeleteChosen);

    MenuBackground = new QMenu(this);
    QAction* pasteHere = MenuBackground->addAction(tr("Einfügen"), this, &TRunSheet::PasteChosen);

    // The keys the sheet itself answers to; shown in the menus, active only while one is open.
    const std::pair<QAction*, QKeySequence> keys[] = {
        {copy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {paste, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {pasteHere, QKeySequence(Qt::CTRL | Qt::Key_V)},
        {remove, QKeySequence(Qt::Key_Delete)}};
    for (const auto& [action, key] : keys) {
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    for (auto [menu, action] :
         {std::pair{MenuInstrument, paste}, std::pair{MenuBackground, pasteHere}})
        connect(menu, &QMenu::aboutToShow, action,
                [action = action] { action->setEnabled(PasteElement() != nullptr); });

    // Key events of all descendants pass here before the focused control sees them.
    qApp->installEventFilter(this);
}

void TRunSheet::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Tabs->setGeometry(0, height() - TabStripHeight, width(), TabStripHeight);
    Tabs->raise();
}

bool TRunSheet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* receiver = static_cast<QWidget*>(watched);
        if ((receiver == this || isAncestorOf(receiver)) && IsFirstDelivery(receiver))
            return HandleKey(receiver, static_cast<QKeyEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

bool TRunSheet::HandleKey(QWidget* receiver, QKeyEvent* event) {
    // Typing a sheet's new name, or an instrument's text in edit mode, must not move, paste or
    // delete instruments.
    const bool typing =
        receiver == Tabs->RenameEditor() || receiver->property(InPlaceEditProperty).toBool();
    if (!typing && EditKeyHandler && EditKeyHandler(event))
        return true;
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    if (event->key() == Qt::Key_S && OnSaveShortcut) {
        OnSaveShortcut();
        return true;
    }
    if (event->key() == Qt::Key_O && OnOpenShortcut) {
        OnOpenShortcut();
        return true;
    }
    return false;
}
