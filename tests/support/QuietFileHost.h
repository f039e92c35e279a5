#pragma once

#include "files/FileHandling.h"

#include <QWidget>

// A window for the project commands that shows nothing and has nothing to disconnect, for fuzz
// targets and benchmarks that load and save without the main window.
class TQuietFileHost : public TFileHandlingHost {
public:
    QWidget* DialogParent() override { return &Window; }
    QWidget* WorkArea() override { return &Window; }
    void SetCaption(const QString&) override {}
    void Disconnect() override {}
    void ShowEditPage() override {}

    QWidget Window;
};
