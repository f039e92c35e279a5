#pragma once

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/CompilePass.h"
#include "instruments/ElementHost.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/QDElement.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"

#include <QWidget>

#include <gtest/gtest.h>

// A sheet for instruments: a plain widget with an element list.
class TTestSheet : public TElementHost {
public:
    TTestSheet() { Widget.resize(800, 600); }
    ~TTestSheet() override {
        while (!Elements.empty())
            FreeElement(Elements.back());
    }
    QWidget* ElementParent() override { return &Widget; }
    QWidget Widget;
};

// The program's load sets with every instrument kind, registered once per test binary.
inline TFLRegistry& InstrumentLoadSets() {
    static const bool registered = [] {
        TLoadSetBuilders builders;
        AddInstrumentLoadSetBuilders(builders);
        RegisterLoadSets(LoadSets(), builders);
        return true;
    }();
    (void)registered;
    return LoadSets();
}

// The program's channel table and one sheet, with ',' as the decimal separator.
class InstrumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        SetChannelCore(&Terminal);
    }
    void TearDown() override {
        Sheet.reset();
        SetChannelCore(nullptr);
    }
    void Compile() { RebuildDependencies(Terminal, {Sheet.get()}); }

    TTerminal Terminal;
    std::unique_ptr<TTestSheet> Sheet = std::make_unique<TTestSheet>();
};
