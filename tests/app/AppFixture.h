#pragma once

#include "app/MainForm.h"
#include "app/StartUp.h"
#include "app/TabBar.h"
#include "core/ValueText.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

// The started main window, offscreen, without interfaces unless a test adds one.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        Form = std::make_unique<TMainForm>();
        StartUp(*Form, {});
        Form->Ports().FreeAllPorts();
        Form->show();
        QCoreApplication::processEvents(); // the scheduled SecondInit, with no arguments
    }
    void TearDown() override { Form.reset(); }

    [[nodiscard]] int Page() const { return Form->TabBar->ActiveIndex(); }

    std::unique_ptr<TMainForm> Form;
};
