/*
 * Lets the user mark, move, copy, delete and restack instruments through handles that lie on a
 * sheet's edit panel. GMarks holds the marked handles with their frames, and the mouse flags carry
 * one gesture from press through moves to release. A drag moves only the handles; the instruments
 * take over the positions on release, while an arrow key does both at once. InitEditMode must run
 * first to create the handles and connect the menus, and ReleaseEditMode undoes the connections
 * and the marks.
 */
#include "EditMode.h"

#include "CopyPaste.h"
#include "EditPanel.h"
#include "RunSheet.h"
#include "Sheet.h"
#include "SheetNotifier.h"
#include "instruments/base/QDElement.h"
#include "project/FileLoader.h"
#include "project/ProjectModified.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Both pointers turn null by themselves when Qt destroys the widget, so they are tested before
// use.
struct TMark {
    QPointer<TEditComp> Handle;
    QPointer<TMarkFrame> Frame;
};

// Kept in the order of marking; CopyFirstMarked takes the front entry.
std::vector<TMark> GMarks;
bool GLeftDown = false;
bool GRightDown = false;
bool GMoved = false;
QPoint GLastPoint;
// Set when the right button is released on a handle and read later by the menu commands. It turns
// null if the handle is destroyed meanwhile.
QPointer<TEditComp> GRightClicked;
QPointer<TRunSheet> GRunSheet;
// The receiver of edit mode's connections to the run sheet's menus and to the sheets; gone
// while edit mode is released.
std::unique_ptr<QObject> GEditLink;

// The result points into GMarks, so it is good only until a mark is added or removed.
TMark* FindMark(const TEditComp* handle) {
    for (TMark& mark : GMarks)
        if (mark.Handle.data() == handle)
            return &mark;
    return nullptr;
}

// The point in the coordinates of the current sheet's edit panel, which are those of the
// handles.
QPoint PanelPoint(const QMouseEvent* event) {
    // Going through the global position keeps a drag steady: the handles move under the pointer,
    // so coordinates relative to a handle would shift with each step.
    const QPoint global = event->globalPosition().toPoint();
    TSheet* sheet = CurrentSheet();
    return sheet != nullptr ? sheet->EditPanel()->mapFromGlobal(global) : global;
}

bool OnSheet(const TElementHost* sheet, const TQDElement* element) {
    return std::find(sheet->Elements.begin(), sheet->Elements.end(), element) !=
           sheet->Elements.end();
}

// Positions have no lower bound, so a grid step may leave the range of int.
int ToPosition(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// Rounds down to the grid, also below zero, so the keys always move toward their side.
std::int64_t GridBelow(std::int64_t value) {
    // Division truncates toward zero, so negative values off the grid need one step more. If
    // GridStep were 10, -3 would give 0 steps, corrected to -1, and so -10, while 23 gives 20.
    std::int64_t steps = value / GridStep;
    if (value % GridStep != 0 && value < 0)
        --steps;
    return steps * GridStep;
}

// The instruments take their handles' positions; each handle then follows its instrument
// again, so a position the setter refuses (beyond 9000) puts the handle back.
void MoveInstrumentsToHandles() {
    // The loop runs over guarded copies, so it stays valid even if the marks change or a handle
    // goes while the setters run.
    std::vector<QPointer<TEditComp>> handles;
    handles.reserve(GMarks.size());
    for (const TMark& mark : GMarks)
        handles.push_back(mark.Handle);
    for (const QPointer<TEditComp>& handle : handles) {
        if (!handle)
            continue;
        TQDElement* instrument = handle->Instrument();
        // Read once before the setters: a handle that followed its instrument after SetLeft would
        // already have lost the new top.
        const QPoint target = handle->pos();
        instrument->SetUpdateLock(true);
        instrument->SetLeft(target.x());
        instrument->SetTop(target.y());
        instrument->SetUpdateLock(false);
    }
}

void StepMarked(int key) {
    for (const TMark& mark : GMarks) {
        if (!mark.Handle)
            continue;
        // Widened to 64 bits so that x - 1 and the added GridStep cannot overflow at the ends of
        // int; ToPosition clamps the result.
        const std::int64_t x = mark.Handle->x();
        const std::int64_t y = mark.Handle->y();
        QPoint target = mark.Handle->pos();
        switch (key) {
        case Qt::Key_Left:
            // Subtracting 1 first makes a handle already on the grid move a whole step. With a
            // step of 10, 20 goes to 10 and 23 goes to 20.
            target.setX(ToPosition(GridBelow(x - 1)));
            break;
        case Qt::Key_Right:
            // Here no correction is needed: with a step of 10, both 20 and 23 go to 30.
            target.setX(ToPosition(GridBelow(x) + GridStep));
            break;
        case Qt::Key_Up:
            target.setY(ToPosition(GridBelow(y - 1)));
            break;
        case Qt::Key_Down:
            target.setY(ToPosition(GridBelow(y) + GridStep));
            break;
        default:
            break;
        }
        mark.Handle->move(target);
    }
    PlaceMarkFrames();
    MoveInstrumentsToHandles();
    // The position rows of a shown instrument would otherwise write the old place back.
    emit SheetNotifier().PropertiesRefreshRequested();
}

// Gives null when the element's host is not a TSheet or has no edit panel; such an element simply
// has no handle.
std::unique_ptr<TEditHandle> MakeEditHandle(TQDElement& element) {
    auto* sheet = dynamic_cast<TSheet*>(element.Host());
    if (sheet == nullptr || sheet->EditPanel() == nullptr)
        return nullptr;
    auto link = std::make_unique<TEditLink>(new TEditComp(sheet->EditPanel(), &element));
    // The instrument was stacked on top of the sheet; the panel must stay above it.
    sheet->EditPanel()->raise();
    return link;
}

void CopyRightClicked() {
    TEditComp* handle = GRightClicked;
    TSheet* sheet = CurrentSheet();
    // The clicked instrument must still be on the current sheet; otherwise the clipboard keeps
    // what it had.
    if (handle != nullptr && sheet != nullptr && OnSheet(sheet, handle->Instrument()))
        CopyElement(*handle->Instrument());
}

} // namespace

void InitEditMode(TRunSheet* runSheet) {
    GRunSheet = runSheet;
    // The factory is set for elements to come, and the loop below catches up on those already on
    // the sheets. Subelements are left out, and an element that has a handle keeps it.
    EditHandleFactory() = &MakeEditHandle;
    for (TElementHost* host : SheetHosts())
        for (TQDElement* element : host->Elements)
            if (!element->SubElement && !element->EditComp)
                element->EditComp = MakeEditHandle(*element);

    // Replacing an earlier link destroys it and with it the connections made in its name, so a
    // second call does not make commands run twice.
    GEditLink = std::make_unique<QObject>();
    QObject* link = GEditLink.get();
    if (runSheet != nullptr) {
        QObject::connect(runSheet, &TRunSheet::ToFrontChosen, link, &BringElementToFront);
        QObject::connect(runSheet, &TRunSheet::ToBackChosen, link, &SendElementToBack);
        QObject::connect(runSheet, &TRunSheet::CopyChosen, link, &CopyRightClicked);
        QObject::connect(runSheet, &TRunSheet::PasteChosen, link,
                         [] { SelectOnly(PasteCommand()); });
        QObject::connect(runSheet, &TRunSheet::DeleteChosen, link, &DeleteMarkedElements);
        runSheet->EditKeyHandler = &EditKeyDown;
    }
    TSheetNotifier& sheets = SheetNotifier();
    QObject::connect(&sheets, &TSheetNotifier::EditMarksRemoveRequested, link, &UnmarkAll);
    QObject::connect(&sheets, &TSheetNotifier::EditHandlesRealignRequested, link,
                     [](TSheet* sheet) {
                         if (sheet != nullptr && sheet->EditPanel() != nullptr)
                             SyncAllEditComps(*sheet->EditPanel());
                     });
}

void ReleaseEditMode() {
    UnmarkAll();
    GLeftDown = GRightDown = GMoved = false;
    GRightClicked = nullptr;
    if (GRunSheet)
        GRunSheet->EditKeyHandler = nullptr;
    GRunSheet = nullptr;
    EditHandleFactory() = nullptr;
    // Destroying the link ends the connections to the menus and the sheet notifier in one go.
    GEditLink.reset();
}

void SyncEditComp(TEditComp& handle) {
    handle.Sync();
}

void SyncAllEditComps(TEditPanel& panel) {
    for (TEditComp* handle : panel.EditComponentsList())
        handle->Sync();
}

// Returns false and changes nothing for a null handle, one already marked, or when MaxMarked is
// reached.
bool Mark(TEditComp* handle) {
    if (handle == nullptr || static_cast<int>(GMarks.size()) >= MaxMarked ||
        FindMark(handle) != nullptr)
        return false;
    auto* frame = new TMarkFrame(handle->Panel());
    frame->Surround(handle->geometry());
    GMarks.push_back({handle, frame});
    return true;
}

void UnmarkAll() {
    std::vector<TMark> marks;
    // The list is emptied before the frames are deleted, so code that runs during the deletion
    // finds no marks.
    marks.swap(GMarks);
    for (TMark& mark : marks)
        delete mark.Frame.data();
}

void SelectOnly(TQDElement* element) {
    TEditComp* handle = EditCompOf(element);
    // Outside edit mode nothing is marked, so a paste there adds the copy without selecting it.
    if (!EditModeActive() || handle == nullptr)
        return;
    UnmarkAll();
    Mark(handle);
    emit SheetNotifier().ChannelListHideRequested();
    emit SheetNotifier().PropertiesShowRequested(element);
}

void PlaceMarkFrames() {
    for (const TMark& mark : GMarks)
        if (mark.Handle && mark.Frame)
            mark.Frame->Surround(mark.Handle->geometry());
}

int QtyMarked() {
    return static_cast<int>(GMarks.size());
}

// An entry is null if its handle has been destroyed but its mark not yet removed, so callers must
// check.
std::vector<TEditComp*> MarkedHandles() {
    std::vector<TEditComp*> handles;
    handles.reserve(GMarks.size());
    for (const TMark& mark : GMarks)
        handles.push_back(mark.Handle.data());
    return handles;
}

QWidget* MarkFrameOf(const TEditComp* handle) {
    const TMark* mark = FindMark(handle);
    return mark ? mark->Frame.data() : nullptr;
}

void DeleteMarkedElements() {
    if (GMarks.empty())
        return;
    emit SheetNotifier().PropertiesHideRequested();
    // A channel list shown now may name the instruments; it is rebuilt when shown again.
    emit SheetNotifier().ChannelListHideRequested();
    // The instruments are collected before UnmarkAll, since the marks are the only way to them
    // here. The pointers are guarded in case freeing one instrument takes another with it.
    std::vector<QPointer<TQDElement>> doomed;
    for (const TMark& mark : GMarks)
        if (mark.Handle)
            doomed.emplace_back(mark.Handle->Instrument());
    UnmarkAll();
    for (const QPointer<TQDElement>& element : doomed)
        if (element)
            FreeElement(element.data());
}

void CopyFirstMarked() {
    if (GMarks.empty() || !GMarks.front().Handle)
        return;
    TQDElement* instrument = GMarks.front().Handle->Instrument();
    // The instrument is copied only if one of the sheets still lists it.
    for (TElementHost* sheet : SheetHosts()) {
        if (OnSheet(sheet, instrument)) {
            CopyElement(*instrument);
            return;
        }
    }
}

void BringElementToFront() {
    TEditComp* handle = GRightClicked;
    if (handle == nullptr)
        return;
    TQDElement* instrument = handle->Instrument();
    instrument->raise();
    handle->raise();
    if (TElementHost* host = instrument->Host()) {
        auto& list = host->Elements;
        const auto it = std::find(list.begin(), list.end(), instrument);
        // Moves the instrument to the end and keeps the order of the rest: A B C D with B chosen
        // becomes A C D B.
        if (it != list.end())
            std::rotate(it, it + 1, list.end());
    }
    // The element list is the order a project file keeps.
    MarkProjectModified();
    // Raising the instrument put it above the edit panel, so the panel goes back on top, and then
    // the frames above the raised handle.
    handle->Panel()->raise();
    RaiseMarkFrames();
}

void SendElementToBack() {
    TEditComp* handle = GRightClicked;
    if (handle == nullptr)
        return;
    TQDElement* instrument = handle->Instrument();
    instrument->lower();
    handle->lower();
    if (TElementHost* host = instrument->Host()) {
        auto& list = host->Elements;
        const auto it = std::find(list.begin(), list.end(), instrument);
        // The mirror case: A B C D with C chosen becomes C A B D.
        if (it != list.end())
            std::rotate(list.begin(), it, it + 1);
    }
    MarkProjectModified();
    handle->Panel()->raise();
}

bool RoomForInstrument() {
    int sections = 1 + SheetCount(); // the general settings and the sheets
    for (int i = 0; i < SheetCount(); ++i)
        for (const TQDElement* element : SheetAt(i)->Elements)
            if (!element->SubElement)
                ++sections;
    // The limit itself may be reached but not passed: with a limit of 100, 99 sections leave room
    // for one more and 100 do not.
    if (sections < ProjectSectionLimit())
        return true;
    const QString text =
        QCoreApplication::translate("EditMode",
                                    "Das Projekt hat die Höchstzahl von %1 Abschnitten (Blätter, "
                                    "Instrumente, Schnittstellen) erreicht. Ein weiteres "
                                    "Instrument ginge beim nächsten Öffnen verloren und wird "
                                    "nicht hinzugefügt.")
            .arg(ProjectSectionLimit());
    // Window-modal without a nested event loop.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quindra"), text,
                                QMessageBox::Ok, GRunSheet ? GRunSheet->window() : nullptr);
    box->setTextFormat(Qt::PlainText);
    // The box deletes itself when closed, as open() returns at once and nothing here keeps the
    // pointer.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}

TEditComp* RightClicked() {
    return GRightClicked.data();
}

// Returns true when the key is used up and must not travel on, and false when the sheet may still
// handle it.
bool EditKeyDown(QKeyEvent* event) {
    if (!EditModeActive())
        return false;
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    const int key = event->key();
    // Pasting is tried before the test for marks, as it needs none. A successful paste marks the
    // copy, so the key then counts as used.
    if (control && key == Qt::Key_V)
        SelectOnly(PasteCommand());
    if (GMarks.empty())
        return false;
    if (control && key == Qt::Key_C)
        CopyFirstMarked();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        StepMarked(key);
        break;
    case Qt::Key_Delete:
        DeleteMarkedElements();
        break;
    default:
        break;
    }
    // Whatever is marked owns the keyboard: no other key reaches the sheet or its shortcuts.
    return true;
}

void EditMouseDown(TEditComp& handle, QMouseEvent* event) {
    if (!EditModeActive())
        return;
    if (TSheet* sheet = CurrentSheet())
        sheet->setFocus(Qt::MouseFocusReason);
    // Without Ctrl the press leaves just this handle marked, even if it was one of several. Moving
    // a group therefore takes Ctrl on the press that starts the drag.
    if (!event->modifiers().testFlag(Qt::ControlModifier))
        UnmarkAll();
    Mark(&handle);
    // Any other button clears both flags, so the moves and the release that follow do nothing but
    // place the frames.
    GLeftDown = event->button() == Qt::LeftButton;
    GRightDown = event->button() == Qt::RightButton;
    GLastPoint = PanelPoint(event);
    GMoved = false;
}

void EditMouseMove(QMouseEvent* event) {
    if (GMarks.empty() || !(GLeftDown || GRightDown))
        return;
    const QPoint point = PanelPoint(event);
    const QPoint delta = point - GLastPoint;
    // Until the threshold is passed GLastPoint stays at the press, so slow movement adds up. Once
    // set, GMoved holds for the rest of the gesture, even if the pointer returns. A right-button
    // drag sets it too, which keeps the menu from opening on release.
    if (!GMoved && (std::abs(delta.x()) > DragThreshold || std::abs(delta.y()) > DragThreshold)) {
        GMoved = true;
        emit SheetNotifier().PropertiesHideRequested();
        emit SheetNotifier().ChannelListHideRequested();
    }
    if (!(GLeftDown && GMoved))
        return;
    // The first step after the threshold carries the whole way since the button went down.
    GLastPoint = point;
    // Only the handles move here; the frames stay hidden until EditMouseUp places them again.
    for (const TMark& mark : GMarks) {
        if (mark.Handle)
            mark.Handle->move(mark.Handle->pos() + delta);
        if (mark.Frame)
            mark.Frame->hide();
    }
}

// A left drag hands the new positions to the instruments, and a left click shows the properties if
// exactly one handle is marked and hides them otherwise. A right click opens the menu.
void EditMouseUp(TEditComp& handle, QMouseEvent* event) {
    PlaceMarkFrames();
    if (GLeftDown) {
        if (GMoved) {
            MoveInstrumentsToHandles();
        } else {
            emit SheetNotifier().ChannelListHideRequested();
            if (GMarks.size() == 1)
                emit SheetNotifier().PropertiesShowRequested(handle.Instrument());
            else
                emit SheetNotifier().PropertiesHideRequested();
        }
    } else if (GRightDown && !GMoved) {
        emit SheetNotifier().PropertiesHideRequested();
        emit SheetNotifier().ChannelListHideRequested();
        // Stored before the menu opens: popup() returns at once, and the chosen command reads the
        // handle later.
        GRightClicked = &handle;
        if (GRunSheet)
            GRunSheet->InstrumentMenu()->popup(event->globalPosition().toPoint());
    }
    GLeftDown = false;
    GRightDown = false;
}

void BkgroundMouseDown() {
    if (!EditModeActive())
        return;
    UnmarkAll();
    emit SheetNotifier().PropertiesHideRequested();
    emit SheetNotifier().ChannelListHideRequested();
}

void BkgroundMouseUp(QMouseEvent* event) {
    // Only the release of the right button opens the menu.
    if (event->button() == Qt::RightButton && GRunSheet)
        GRunSheet->BackgroundMenu()->popup(event->globalPosition().toPoint());
}

// Keeps the frame around a marked handle; an unmarked one has no frame to follow.
void EditCompMoved(TEditComp& handle) {
    if (const TMark* mark = FindMark(&handle); mark != nullptr && mark->Frame)
        mark->Frame->Surround(handle.geometry());
}

void EditCompGone(TEditComp* handle) {
    const auto gone = [handle](const TMark& mark) {
        // Marks whose handle is already null are dropped along with the one named.
        return mark.Handle.isNull() || mark.Handle.data() == handle;
    };
    // The frames are deleted before remove_if, which shifts entries and would leave the removed
    // ones unreadable. The remaining marks keep their order.
    for (TMark& mark : GMarks)
        if (gone(mark))
            delete mark.Frame.data();
    GMarks.erase(std::remove_if(GMarks.begin(), GMarks.end(), gone), GMarks.end());
    if (GRightClicked.data() == handle)
        GRightClicked = nullptr;
}

void RaiseMarkFrames() {
    for (const TMark& mark : GMarks)
        if (mark.Frame)
            mark.Frame->raise();
}
