#pragma once

#include <QPoint>

#include <vector>

class QKeyEvent;
class QMouseEvent;
class QWidget;
class TEditComp;
class TEditPanel;
class TQDElement;
class TRunSheet;

// Edit mode: instruments are marked, moved, stacked, copied, pasted and deleted through their
// handles on the edit panel of the current sheet. All of it runs on the GUI thread.

// Connects edit mode to the run sheet (its menus and its key handler) and to the sheets (marks
// and handles follow sheet changes and mode switches), and gives every instrument, present and
// future, its handle. The views it opens and closes (property panel, channel list) live above
// the sheets and listen to SheetNotifier(). Call once the first sheet exists.
void InitEditMode(TRunSheet* runSheet);
// Disconnects edit mode again (the run sheet is going away): no marks, no menus, and no
// handles for instruments made from now on.
void ReleaseEditMode();

constexpr int MaxMarked = 100;
// Moving the mouse farther than this with a button down starts a drag.
constexpr int DragThreshold = 4;
constexpr int GridStep = 10;

// Re-aligns the handle with its instrument (bounds and picture).
void SyncEditComp(TEditComp& handle);
void SyncAllEditComps(TEditPanel& panel);

// Adds the handle to the marks with a frame; false when it is marked already or the marks are
// full.
bool Mark(TEditComp* handle);
void UnmarkAll();
// In edit mode, marks only this instrument and shows its properties, as a click on it would:
// an instrument just added or pasted is the one the user works on next.
void SelectOnly(TQDElement* element);
// Puts every frame around its handle again and shows it.
void PlaceMarkFrames();
[[nodiscard]] int QtyMarked();
// The marked handles in marking order.
[[nodiscard]] std::vector<TEditComp*> MarkedHandles();
// The frame around a marked handle; null when it is not marked.
[[nodiscard]] QWidget* MarkFrameOf(const TEditComp* handle);

// Whether one more instrument keeps the project within the sections a load reads back; when
// not, tells the user and returns false. Counts the general settings, sheets and instruments;
// the few interfaces are left to the save, which refuses a project beyond the limit.
bool RoomForInstrument();

// Frees the instruments of all marked handles.
void DeleteMarkedElements();
// Copies the instrument of the first marked handle.
void CopyFirstMarked();
// The instrument on which the instrument menu was opened goes to the front or the back of its
// sheet, both on screen and in the element list (the order the project file keeps).
void BringElementToFront();
void SendElementToBack();
// The handle on which the instrument menu was opened last; null once it is gone.
[[nodiscard]] TEditComp* RightClicked();

// The run sheet's first key handler; true when it consumed the key.
bool EditKeyDown(QKeyEvent* event);

// Input from the panel and its handles.
void EditMouseDown(TEditComp& handle, QMouseEvent* event);
void EditMouseMove(QMouseEvent* event);
void EditMouseUp(TEditComp& handle, QMouseEvent* event);
void BkgroundMouseDown();
void BkgroundMouseUp(QMouseEvent* event);

// Told by handles about themselves.
void EditCompMoved(TEditComp& handle);
void EditCompGone(TEditComp* handle);
void RaiseMarkFrames();
