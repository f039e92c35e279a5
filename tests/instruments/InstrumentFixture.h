#pragma once

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/CompilePass.h"
#include "instruments/ElementHost.h"
#include "instruments/QDElement.h"
#include "support/BothSeparators.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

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

// The program's channel table and one sheet, on top of a test base.
template <class Base> class TInstrumentFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        SetChannelCore(&Terminal);
    }
    void TearDown() override {
        Sheet.reset();
        SetChannelCore(nullptr);
        Base::TearDown();
    }
    void Compile() { RebuildDependencies(Terminal, {Sheet.get()}); }

    TTerminal Terminal;
    std::unique_ptr<TTestSheet> Sheet = std::make_unique<TTestSheet>();
};

// With ',' as the decimal separator.
class InstrumentTest : public TInstrumentFixture<::testing::Test> {
protected:
    void SetUp() override {
        SetDecimalSeparator(',');
        TInstrumentFixture::SetUp();
    }
};

// For what shows numbers: once with ',' and once with '.' (INSTANTIATE_FOR_BOTH_SEPARATORS).
class InstrumentBothSeparatorsTest : public TInstrumentFixture<TBothSeparatorsTest> {
protected:
    // The shown text with every ',' replaced by the separator in force.
    static QString LocalText(const char* text) { return QString::fromStdString(Local(text)); }
};
