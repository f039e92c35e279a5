#pragma once

#include "EditPanel.h"
#include "SheetBckgnd.h"
#include "SheetTabs.h"
#include "instruments/base/ElementHost.h"

#include <QScrollArea>

#include <memory>

class TFLRegistry;
class TSheet;
struct TLoadSetBuilders;

// One page of the dashboard: a scrollable area on which instruments are placed. Instruments
// are children of its canvas; the canvas grows so that every instrument can be scrolled to.
class TSheet : public QScrollArea, public TElementHost {
    Q_OBJECT

public:
    static constexpr int TabStripHeight = 21;

    explicit TSheet(QWidget* runSheet);
    ~TSheet() override;

    QWidget* ElementParent() override { return Canvas; }
    [[nodiscard]] TSheetBckgnd& Background() { return *TheBackground; }
    [[nodiscard]] TEditPanel* EditPanel() const { return ThePanel; }

    void RepaintBackground();
    // The colours changed: the tab strip follows the current sheet.
    void BackgroundColoursChanged();
    // The canvas takes the size that reaches every instrument (at least the viewport).
    void UpdateScrollRange();
    // The first place in the visible part, row by row, where `element` overlaps no other
    // instrument (with room for the marking frame); below all of them when none is free.
    [[nodiscard]] QPoint FreePlace(const QWidget* element) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // An instrument moved or changed size: the canvas grows at once to reach it; whether it
    // may shrink needs every instrument, so that is worked out once the event loop turns.
    void InstrumentPlaced(const QRect& bounds);
    void ScheduleScrollRange();
    // Some of the widget on the canvas lies in the visible part of the sheet.
    [[nodiscard]] bool InSight(const QWidget* widget) const;

    QWidget* Canvas;
    std::unique_ptr<TSheetBckgnd> TheBackground;
    TEditPanel* ThePanel;
    bool ScrollRangePending = false;
};

// The sheets in tab order and the visible one.
[[nodiscard]] int SheetCount();
[[nodiscard]] TSheet* SheetAt(int index);
[[nodiscard]] int SheetIndex(const TSheet* sheet);
[[nodiscard]] TSheet* CurrentSheet();
[[nodiscard]] bool FirstSheetFree();
void SetFirstSheetFree(bool free);
[[nodiscard]] bool EditModeActive();

// Where sheets live: the run sheet form they fill (less the tab strip) and the strip itself.
void SetSheetEnvironment(QWidget* runSheet, TSheetTabs* tabs);
[[nodiscard]] QWidget* RunSheetWidget();
[[nodiscard]] TSheetTabs* SheetTabs();

TSheet* CreateFirstSheet();
TSheet* NewSheet();
void SheetChange();
void SheetDelete(int index);
void SheetMove(int a, int b);
// Frees every instrument of the sheet, last first; sub-elements go with their owners.
void ClearSheet(TSheet& sheet);
void EnterEditMode();
void LeaveEditMode();
// A project file makes at most this many sheets; each one costs more than the one before.
constexpr int MaxLoadedSheets = 1000;
// The sheet a project file's next sheet section fills: sheet 1 first, then new sheets; once
// MaxLoadedSheets exist, the last one again.
TSheet* SheetForLoading();
// Back to one empty, current and visible sheet "Blatt 1" with the default background, which
// the next project load fills first (new project).
void ResetSheets();

// Registers the QDSHEET section: the sheet's tab caption, its picture and its colours.
void SheetFLInit(TFLRegistry& registry);
// Puts SheetFLInit into its slot.
void AddSheetLoadSetBuilder(TLoadSetBuilders& builders);
