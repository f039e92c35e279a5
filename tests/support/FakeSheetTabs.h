#pragma once

#include "sheets/Sheet.h"

#include <QString>

#include <algorithm>
#include <vector>

// A tab strip without widgets that does with its events what the real one does, for tests,
// fuzz targets and benchmarks that need sheets but not the run sheet.
class TFakeSheetTabs : public TSheetTabs {
public:
    int ActiveIndex() const override { return Active; }
    void SelectTab(int index) override {
        Active = index;
        SheetChange();
    }
    void AddTab() override {
        Captions.push_back(QStringLiteral("Blatt %1").arg(Captions.size() + 1));
        NewSheet();
    }
    QString TabCaption(int index) const override {
        return index >= 0 && index < static_cast<int>(Captions.size())
                   ? Captions[static_cast<std::size_t>(index)]
                   : QStringLiteral("-");
    }
    void SetTabCaption(int index, const QString& caption) override {
        if (index >= 0 && index < static_cast<int>(Captions.size()))
            Captions[static_cast<std::size_t>(index)] = caption;
    }
    void SetStripColor(TColor colour) override { Colour = colour; }
    void ResetTabs() override {
        Active = 0;
        Captions = {QStringLiteral("Blatt 1")};
    }
    void DeleteTab(int index) {
        Captions.erase(Captions.begin() + index);
        SheetDelete(index);
        Active = std::min(index, static_cast<int>(Captions.size()) - 1);
        SheetChange();
    }

    int Active = 0;
    std::vector<QString> Captions{QStringLiteral("Blatt 1")};
    TColor Colour = 0;
};
