/*
 * Keeps the list of sheets, tracks which one is current, and sizes, shows and clears them. Sheets
 * register in SheetHosts(), and a sheet's index there doubles as its tab index, so both orders
 * must agree. SheetChange follows the active tab; CreateFirstSheet and ResetSheets set the current
 * sheet directly. Each sheet stacks its canvas, instruments and edit panel in a scroll area and
 * watches their events to keep the canvas large enough. SetSheetEnvironment has to run before
 * sheets are made, since they take the run sheet as their parent. The load set at the end lets
 * project files read and write sheet properties.
 */
#include "Sheet.h"

#include "EditPanel.h"
#include "SheetNotifier.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/QDElement.h"
#include "project/LoadSetBinder.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectModified.h"
#include "project/ProjectNames.h"

#include <QApplication>
#include <QChildEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <vector>

namespace {

QWidget* GRunSheetShown = nullptr;
QMetaObject::Connection GLoadingLink;
TSheetTabs* GTabs = nullptr;
TSheet* GCurrentSheet = nullptr;
// True while the first sheet is still unclaimed by a load: SheetForLoading hands that sheet out
// once and clears the flag, and ResetSheets sets it again.
bool GFirstSheetFree = false;
bool GEditModeActive = false;

constexpr TColor RunSheetEditColor = 13822700;
constexpr TColor RunSheetRunColor = 15326417;

void SetWidgetColour(QWidget* widget, TColor colour) {
    if (widget == nullptr)
        return;
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ToQColor(colour));
    widget->setPalette(palette);
    // Without this a child widget would not fill itself with the Window colour just set.
    widget->setAutoFillBackground(true);
}

// The name of a sheet is the caption of its tab.
QString SheetName(const TSheet& sheet) {
    // Without a tab strip, or for a sheet that is not in the list, the name reads as empty.
    const int index = SheetIndex(&sheet);
    return GTabs && index >= 0 ? GTabs->TabCaption(index) : QString();
}

void SetSheetName(const TSheet& sheet, const QString& name) {
    const int index = SheetIndex(&sheet);
    if (GTabs && index >= 0)
        GTabs->SetTabCaption(index, name);
    MarkProjectModified();
}

void ColourTabStrip() {
    if (GTabs && GCurrentSheet) {
        const TSheetBckgnd& bg = GCurrentSheet->Background();
        GTabs->SetStripColor(GEditModeActive ? bg.GetEditColor() : bg.GetBckColor());
    }
}

// The canvas of a sheet: paints the run-mode background under the instruments.
class TSheetCanvas : public QWidget {
public:
    TSheetCanvas(TSheet* sheet, QWidget* parent) : QWidget(parent), Sheet(sheet) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Sheet->Background().Paint(painter, rect(), Sheet->Background().GetBckColor());
    }

private:
    TSheet* Sheet;
};

} // namespace

// The panel is built as a child of the canvas, so Canvas has to be initialised before ThePanel.
TSheet::TSheet(QWidget* runSheet)
    : QScrollArea(runSheet), Canvas(new TSheetCanvas(this, nullptr)),
      TheBackground(std::make_unique<TSheetBckgnd>(this)), ThePanel(new TEditPanel(this, Canvas)) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    // Hands the parentless canvas to the scroll area, which owns it from here on and moves it when
    // scrolling.
    setWidget(Canvas);
    Canvas->installEventFilter(this);
    // The panel became a child of the canvas before the canvas was watched, so no ChildAdded event
    // reached the filter for it and it needs its own installation.
    ThePanel->installEventFilter(this);
    if (runSheet) {
        setGeometry(0, 0, runSheet->width(), std::max(runSheet->height() - TabStripHeight, 0));
        runSheet->installEventFilter(this);
    }
    hide();
    // Appending gives the new sheet the highest index, matching a tab added at the end.
    SheetHosts().push_back(this);
    UpdateScrollRange();
}

// Leaves the list and the current-sheet pointer first, then frees the instruments while the canvas
// and panel still exist; those go later, with the base class.
TSheet::~TSheet() {
    auto& hosts = SheetHosts();
    hosts.erase(std::remove(hosts.begin(), hosts.end(), this), hosts.end());
    if (GCurrentSheet == this)
        GCurrentSheet = nullptr;
    ClearSheet(*this);
}

void TSheet::RepaintBackground() {
    Canvas->update();
    ThePanel->update();
}

void TSheet::BackgroundColoursChanged() {
    if (this == GCurrentSheet)
        ColourTabStrip();
}

// Starts from the viewport, so the canvas never gets smaller than what is visible, and can shrink
// as well as grow. An instrument at (100, 50) sized 80 x 20 ends at pixel (179, 69); with the ring
// that is (182, 72), so the canvas needs at least 183 x 73.
void TSheet::UpdateScrollRange() {
    QRect needed(QPoint(0, 0), viewport()->size());
    // Room for the marking frame around an instrument at the sheet's edge, so it can be
    // scrolled into view whole.
    constexpr int ring = TMarkFrame::Ring;
    for (TQDElement* element : Elements)
        if (!element->SubElement)
            needed = needed.united(
                QRect(QPoint(0, 0),
                      element->geometry().adjusted(-ring, -ring, ring, ring).bottomRight()));
    Canvas->resize(needed.size());
    ThePanel->setGeometry(Canvas->rect());
}

// Scans the visible part row by row in steps of 10 for a spot where the element and its ring touch
// no other instrument. With one 80 x 20 instrument at (3, 3) and an unscrolled view, a second of
// that size covers 86 x 26 with its ring; x = 0 to 80 overlap, x = 90 is free, and the result is
// (93, 3) if the view is wide enough.
QPoint TSheet::FreePlace(const QWidget* element) const {
    constexpr int step = 10;
    constexpr int ring = TMarkFrame::Ring;
    std::vector<QRect> taken;
    int bottom = 0;
    for (const TQDElement* other : Elements)
        if (!other->SubElement && other != element) {
            const QRect bounds = other->geometry().adjusted(-ring, -ring, ring, ring);
            taken.push_back(bounds);
            bottom = std::max(bottom, bounds.bottom() + 1);
        }
    const QSize size = element->size().grownBy(QMargins(ring, ring, ring, ring));
    // The canvas position is the negated scroll offset, so this is the visible area in canvas
    // coordinates.
    const QRect view(-Canvas->pos(), viewport()->size());
    // The first row and column are tried even when the element is larger than the view. The + 1 is
    // needed because QRect::bottom() and right() name the last pixel inside.
    for (int y = view.top(); y == view.top() || y + size.height() <= view.bottom() + 1; y += step)
        for (int x = view.left(); x == view.left() || x + size.width() <= view.right() + 1;
             x += step) {
            const QRect place(QPoint(x, y), size);
            if (std::none_of(taken.begin(), taken.end(),
                             [&place](const QRect& bounds) { return bounds.intersects(place); }))
                return {x + ring, y + ring};
        }
    // Nothing free in view: the element goes below the lowest instrument, which may lie outside
    // the visible part.
    return {view.left() + ring, bottom + ring};
}

// Only grows the canvas, at a cost independent of the number of instruments, so a new or moved one
// has room at once. Shrinking needs the full pass, which is queued.
void TSheet::InstrumentPlaced(const QRect& bounds) {
    // With room for its marking frame, as in UpdateScrollRange.
    constexpr int ring = TMarkFrame::Ring;
    const QSize needed =
        Canvas->size().expandedTo(QSize(bounds.right() + 1 + ring, bounds.bottom() + 1 + ring));
    if (needed != Canvas->size()) {
        Canvas->resize(needed);
        ThePanel->setGeometry(Canvas->rect());
    }
    ScheduleScrollRange();
}

bool TSheet::InSight(const QWidget* widget) const {
    // Widgets outside the canvas count as in sight, so the event filter never swallows their
    // repaint requests.
    if (!Canvas->isAncestorOf(widget))
        return true;
    const QRect bounds(widget->mapTo(Canvas, QPoint(0, 0)), widget->size());
    return bounds.intersects(QRect(-Canvas->pos(), viewport()->size()));
}

// Merges any number of requests into one pass at the next event loop turn. The call is bound to
// this sheet, so Qt drops it if the sheet is deleted first.
void TSheet::ScheduleScrollRange() {
    if (ScrollRangePending)
        return;
    ScrollRangePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            ScrollRangePending = false;
            UpdateScrollRange();
        },
        Qt::QueuedConnection);
}

void TSheet::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

bool TSheet::eventFilter(QObject* watched, QEvent* event) {
    // Only the repaint branch consumes its event; the others act and pass it on. The panel is left
    // out of the move and resize branch because InstrumentPlaced itself sets the panel's geometry.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // Anchored to all sides of the run sheet, leaving the bottom strip for the tabs.
        setGeometry(0, 0, parentWidget()->width(),
                    std::max(parentWidget()->height() - TabStripHeight, 0));
    } else if (event->type() == QEvent::ChildAdded && watched != parentWidget()) {
        // Everything on the canvas is watched, down to the instruments' own controls.
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::UpdateLater && watched != Canvas &&
               watched->isWidgetType() && !InSight(static_cast<QWidget*>(watched))) {
        // Showing a sheet asks each widget on it to repaint; Qt serves such a request for a
        // widget beyond the window's edge with a walk over all its siblings, which makes
        // showing thousands of instruments quadratic. What is out of sight is painted anyway
        // once it is scrolled into sight.
        return true;
    } else if (watched != Canvas && watched != ThePanel && watched->parent() == Canvas &&
               watched->isWidgetType() &&
               (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A project load places thousands of instruments; a full pass for each would make
        // loading quadratic.
        InstrumentPlaced(static_cast<QWidget*>(watched)->geometry());
    } else if (watched == Canvas && event->type() == QEvent::ChildRemoved) {
        // Queued because the event arrives in the middle of the removal; the range is measured
        // once that is over.
        ScheduleScrollRange();
    }
    return QScrollArea::eventFilter(watched, event);
}

int SheetCount() {
    return static_cast<int>(SheetHosts().size());
}

TSheet* SheetAt(int index) {
    if (index < 0 || index >= SheetCount())
        return nullptr;
    // The cast holds only as long as nothing but TSheet objects is entered in the host list.
    return static_cast<TSheet*>(SheetHosts()[static_cast<std::size_t>(index)]);
}

int SheetIndex(const TSheet* sheet) {
    const auto& hosts = SheetHosts();
    for (std::size_t i = 0; i < hosts.size(); ++i)
        if (hosts[i] == sheet)
            return static_cast<int>(i);
    return -1;
}

TSheet* CurrentSheet() {
    return GCurrentSheet;
}
bool FirstSheetFree() {
    return GFirstSheetFree;
}
void SetFirstSheetFree(bool free) {
    GFirstSheetFree = free;
}
bool EditModeActive() {
    return GEditModeActive;
}

void SetSheetEnvironment(QWidget* runSheet, TSheetTabs* tabs) {
    GRunSheetShown = runSheet;
    GTabs = tabs;
    // Drops the link of an earlier call, or two handlers would hide and show on every load. A null
    // run sheet leaves it disconnected.
    QObject::disconnect(GLoadingLink);
    if (runSheet == nullptr)
        return;
    // Every visible widget that moves or repaints costs the window system a walk over all its
    // siblings, which makes placing thousands of instruments quadratic; hidden ones cost
    // nothing. So the sheets stay out of sight while a project loads.
    GLoadingLink = QObject::connect(
        &LoadingNotifier(), &TLoadingNotifier::LoadingChanged, runSheet,
        [runSheet, shownBefore = false, focus = QPointer<QWidget>()](bool loading) mutable {
            if (loading) {
                // isHidden() asks whether the run sheet itself was hidden, so one whose window is
                // not open yet still counts as shown and comes back after the load.
                shownBefore = !runSheet->isHidden();
                QWidget* focused = QApplication::focusWidget();
                // Hiding takes the focus away, so it is remembered here; the QPointer turns null
                // if the load frees that control.
                focus = focused && runSheet->isAncestorOf(focused) ? focused : nullptr;
                runSheet->hide();
            } else if (shownBefore) {
                runSheet->show();
                if (focus)
                    focus->setFocus();
            }
        });
}

QWidget* RunSheetWidget() {
    return GRunSheetShown;
}
TSheetTabs* SheetTabs() {
    return GTabs;
}

TSheet* CreateFirstSheet() {
    auto* sheet = new TSheet(GRunSheetShown);
    sheet->show();
    GCurrentSheet = sheet;
    SetCurrentHost(sheet);
    GFirstSheetFree = true;
    return sheet;
}

// The new sheet stays hidden and is not current until SheetChange switches to it.
TSheet* NewSheet() {
    MarkProjectModified();
    return new TSheet(GRunSheetShown);
}

void SheetChange() {
    // Properties and marks belong to the sheet being left, so they are cleared before the current
    // sheet changes, and even when there is no sheet to switch to.
    emit SheetNotifier().PropertiesHideRequested();
    emit SheetNotifier().EditMarksRemoveRequested();
    TSheet* next = SheetAt(GTabs ? GTabs->ActiveIndex() : 0);
    if (next == nullptr)
        return;
    // Null after the current sheet was deleted, since its destructor clears the pointer; then
    // there is nothing to hide.
    TSheet* previous = GCurrentSheet;
    GCurrentSheet = next;
    SetCurrentHost(next);
    next->show();
    // Hiding the sheet that holds the focus would pass it on along the focus chain, into
    // "Eingang" with its text selected; the next sheet takes it instead.
    if (previous && previous != next) {
        QWidget* focused = QApplication::focusWidget();
        if (focused && (focused == previous || previous->isAncestorOf(focused)))
            next->setFocus(Qt::OtherFocusReason);
        previous->hide();
    }
    emit SheetNotifier().EditHandlesRealignRequested(next);
    ColourTabStrip();
}

void SheetDelete(int index) {
    TSheet* sheet = SheetAt(index);
    if (sheet == nullptr)
        return;
    // The instruments go while the sheet is still listed and still the current host; the
    // destructor then finds nothing left to clear. If it was the current sheet, there is none
    // until SheetChange or ResetSheets picks one.
    ClearSheet(*sheet);
    if (sheet == GCurrentSheet)
        SetCurrentHost(nullptr);
    delete sheet;
    MarkProjectModified();
}

// Swaps two sheets rather than shifting those between: moving 0 and 2 in A, B, C gives C, B, A.
// Captions are looked up by index, so the tabs have to be swapped to match.
void SheetMove(int a, int b) {
    auto& hosts = SheetHosts();
    if (a < 0 || b < 0 || a >= SheetCount() || b >= SheetCount())
        return;
    std::swap(hosts[static_cast<std::size_t>(a)], hosts[static_cast<std::size_t>(b)]);
    MarkProjectModified();
}

void ClearSheet(TSheet& sheet) {
    // Searches afresh each round, because freeing an owner can remove several entries and
    // invalidate iterators. The loop ends only because FreeElement takes the element out of this
    // list.
    while (!sheet.Elements.empty()) {
        // Sub-elements go with their owners; an orphaned one (owner already gone) alone.
        auto it = std::find_if(sheet.Elements.rbegin(), sheet.Elements.rend(),
                               [](const TQDElement* e) { return !e->SubElement; });
        FreeElement(it != sheet.Elements.rend() ? *it : sheet.Elements.back());
    }
}

void EnterEditMode() {
    if (!GEditModeActive) {
        // Set before the panels and listeners are told, so whoever asks EditModeActive() meanwhile
        // gets the new mode.
        GEditModeActive = true;
        SetElementsInEditMode(true);
        for (int i = 0; i < SheetCount(); ++i) {
            SheetAt(i)->EditPanel()->show();
            SheetAt(i)->EditPanel()->raise();
        }
        emit SheetNotifier().EditModeSwitched(true);
    }
    // From here on it also runs when edit mode was already on, so a repeated call realigns handles
    // and restores focus and colours.
    for (int i = 0; i < SheetCount(); ++i)
        emit SheetNotifier().EditHandlesRealignRequested(SheetAt(i));
    if (GCurrentSheet)
        GCurrentSheet->setFocus();
    SetWidgetColour(GRunSheetShown, RunSheetEditColor);
    ColourTabStrip();
}

void LeaveEditMode() {
    if (GEditModeActive) {
        GEditModeActive = false;
        SetElementsInEditMode(false);
        for (int i = 0; i < SheetCount(); ++i)
            SheetAt(i)->EditPanel()->hide();
        emit SheetNotifier().EditMarksRemoveRequested();
        emit SheetNotifier().EditModeSwitched(false);
    }
    // Applied even when edit mode was off, so a call at any time gives the run sheet its run-mode
    // colour.
    SetWidgetColour(GRunSheetShown, RunSheetRunColor);
    ColourTabStrip();
}

// Picks the sheet that a loaded section fills: the free first one, then a new one each time. At
// MaxLoadedSheets the last sheet is returned again, so further sections land on it.
TSheet* SheetForLoading() {
    if (GFirstSheetFree) {
        GFirstSheetFree = false;
        return GCurrentSheet;
    }
    if (SheetCount() >= MaxLoadedSheets)
        return SheetAt(SheetCount() - 1);
    if (GTabs == nullptr) {
        NewSheet();
    } else {
        // The strip is relied on to create the sheet along with the tab; the count read next must
        // already include it.
        GTabs->AddTab();
        GTabs->SelectTab(SheetCount() - 1);
    }
    return SheetAt(SheetCount() - 1);
}

void ResetSheets() {
    if (GCurrentSheet)
        GCurrentSheet->hide();
    // Deletes from the back so the remaining indexes stay valid, and keeps the first sheet for
    // reuse.
    while (SheetCount() > 1)
        SheetDelete(SheetCount() - 1);
    if (SheetCount() == 0) {
        CreateFirstSheet();
    } else {
        TSheet* first = SheetAt(0);
        ClearSheet(*first);
        // The current sheet may have been among those deleted, leaving both pointers null, so they
        // are set again before the background below is reset.
        GCurrentSheet = first;
        SetCurrentHost(first);
    }
    if (GTabs)
        GTabs->ResetTabs();
    GCurrentSheet->Background().ResetBackground();
    GCurrentSheet->show();
    GFirstSheetFree = true;
}

void SheetFLInit(TFLRegistry& registry) {
    using T = TSheet;
    // The sheet comes from SheetForLoading, so a load goes through its free-sheet and limit rules,
    // and the properties below act on the sheet it returns.
    auto set = AddLoadSet<T>(registry, "QDSHEET", [] { return SheetForLoading(); });
    set.String("name", &SheetName, &SetSheetName);
    set.String(
        "picFile", [](T& s) { return s.Background().GetPicFile(); },
        [](T& s, const QString& file) { s.Background().SetPicFile(file); });
    set.Enum(
        "picMode", {"stretch", "fixWidth", "fixHeight", "orig"},
        [](T& s) { return s.Background().GetPicMode(); },
        [](T& s, std::int32_t mode) { s.Background().SetPicMode(mode); });
    set.Integer(
        "picWidth", [](T& s) { return s.Background().GetPicWidth(); },
        [](T& s, std::int32_t value) { s.Background().SetPicWidth(value); });
    set.Integer(
        "picHeight", [](T& s) { return s.Background().GetPicHeight(); },
        [](T& s, std::int32_t value) { s.Background().SetPicHeight(value); });
    set.Color(
        "bckColor", [](T& s) { return s.Background().GetBckColor(); },
        [](T& s, TColor colour) { s.Background().SetBckColor(colour); });
    set.Color(
        "editColor", [](T& s) { return s.Background().GetEditColor(); },
        [](T& s, TColor colour) { s.Background().SetEditColor(colour); });
}

void AddSheetLoadSetBuilder(TLoadSetBuilders& builders) {
    builders.Sheet = &SheetFLInit;
}
