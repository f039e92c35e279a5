#pragma once

#include "app/MainForm.h"
#include "app/ProjectFiles.h"
#include "app/StartUp.h"
#include "app/TabBar.h"
#include "core/ValueText.h"
#include "project/ProjectModified.h"
#include "project/ProjectNames.h"
#include "project/Settings.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// The started main window, offscreen, without interfaces unless a test adds one.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        SetProjectFileName({}); // a program starts without a project file
        SavedCompileState = Settings().ShowCompileState();
        SavedConsoleActive = Settings().ConsoleActive();
        Form = std::make_unique<TMainForm>();
        StartUp(*Form, {});
        Form->Ports().FreeAllPorts();
        // Without interfaces is where the tests start from, and closing the window must never
        // wait for an answer that no one gives.
        Form->ProjectFiles()->Handling().MarkUnmodified();
        Form->ProjectFiles()->Handling().AskSaveChanges = [](const QString&) {
            return TSaveChoice::Discard;
        };
        Form->show();
        QCoreApplication::processEvents(); // the scheduled SecondInit, with no arguments
    }
    // The settings outlive the window; the next test starts from what this one found.
    void TearDown() override {
        Form.reset();
        Settings().SetShowCompileState(SavedCompileState);
        Settings().SetConsoleActive(SavedConsoleActive);
        Settings().SetRefreshInterval(TSettings::DefaultRefreshInterval);
        SetProjectModified(false);
    }

    [[nodiscard]] int Page() const { return Form->TabBar->ActiveIndex(); }

    std::unique_ptr<TMainForm> Form;
    bool SavedCompileState = true;
    bool SavedConsoleActive = false;
};
