#pragma once

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/ElementHost.h"
#include "instruments/base/QDElement.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "support/BothSeparators.h"

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// Every key line the writer would produce for the object, in order.
template <class T>
std::vector<std::pair<std::string, std::string>> SavedKeys(const TFLSet& set, T& object) {
    CurrentObject = FLObject(&object);
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& entry : set.Entries())
        if (entry->Saved)
            keys.emplace_back(entry->Name(), entry->Save());
    CurrentObject = {};
    return keys;
}

// Applies key lines to the object as the loader does; false if a line was not taken.
template <class T>
bool LoadKeys(const TFLSet& set, T& object, const std::vector<std::string>& lines) {
    CurrentObject = FLObject(&object);
    bool all = true;
    for (const std::string& line : lines) {
        const TFLEintrag* entry = set.EntryFor(line);
        all = all && entry != nullptr && entry->Load(line);
    }
    CurrentObject = {};
    return all;
}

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
