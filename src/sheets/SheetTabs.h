#pragma once

#include "core/Color.h"

#include <QString>

// What the sheets need of the tab strip under the run sheet: one tab per sheet, in SheetList
// order. The strip reports its own events (new tab, tab changed, deleted, moved) by calling
// NewSheet, SheetChange, SheetDelete and SheetMove.
class TSheetTabs {
public:
    virtual ~TSheetTabs() = default;
    [[nodiscard]] virtual int ActiveIndex() const = 0;
    // Selecting another tab ends in SheetChange.
    virtual void SelectTab(int index) = 0;
    // Adding a tab ends in NewSheet.
    virtual void AddTab() = 0;
    [[nodiscard]] virtual QString TabCaption(int index) const = 0;
    virtual void SetTabCaption(int index, const QString& caption) = 0;
    virtual void SetStripColor(TColor colour) = 0;
    // Back to the one tab "Blatt 1".
    virtual void ResetTabs() = 0;
};
