/*
 * Checks how a numeric display is saved, loaded, duplicated and registered. Keys() collects what
 * the load set's entries write for one display, and the round-trip test feeds those lines through
 * the entries' Load into a second one. Save and Load both find their instrument through the global
 * CurrentObject, so it must point at the right display before an entry is used. The other tests
 * compare a duplicate with its original and hold the registry of instrument kinds against a fixed
 * section order.
 */
#include "InstrumentFixture.h"

#include "instruments/InstrumentKinds.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// The program's sets, registered once for this test binary.
TFLSet& NumericDispSet() {
    static TFLSet* set = InstrumentLoadSets().Find("QDNUMERICDISP");
    return *set;
}

class NumericDispFileTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        // The result is dropped; the call only makes sure that the set has been looked up before a
        // test constructs a display.
        NumericDispSet();
        SetCurrentHost(Sheet.get());
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp, so the current host no longer refers to the sheet
        // while the base class cleans up.
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }

    // Every key line the writer would produce, in order.
    static std::vector<std::pair<std::string, std::string>> Keys(TQDNumericDisp& display) {
        // Save() takes no instrument, so this assignment decides whose settings are read. It stays
        // in force after the return.
        CurrentObject = FLObject(&display);
        std::vector<std::pair<std::string, std::string>> keys;
        for (const auto& entry : NumericDispSet().Entries())
            if (entry->Saved)
                keys.emplace_back(entry->Name(), entry->Save());
        return keys;
    }
};

TEST_F(NumericDispFileTest, KeysAreWrittenInOrderAndReadBack) {
    auto* display = new TQDNumericDisp(Sheet.get());
    EXPECT_EQ(display->QDFileLoadSet, &NumericDispSet());
    display->SetDenom("Spannung");
    display->SetSource("#5*2");
    display->SetUnit("V");
    display->SetLeft(-20);
    display->SetTop(30);
    display->SetShowUnit(true);
    display->SetDecimals(3);
    display->SetBckGndColor(0x00112233);

    const auto keys = Keys(*display);
    std::vector<std::string> names;
    for (const auto& [name, value] : keys)
        names.push_back(name);
    // The vectors are compared place by place, so a renamed, lost, extra or moved key fails. Left
    // and top have no key of their own, so the -20 set above has to travel in one of these lines.
    EXPECT_EQ(names,
              (std::vector<std::string>{"denom", "source", "unit", "position", "size", "showName",
                                        "showSource", "showUnit", "decimal", "fixedDecimal", "font",
                                        "bckGndColor", "frameColor", "framewidth"}));

    auto* loaded = new TQDNumericDisp(Sheet.get());
    // Keys() left CurrentObject on the first display; without this line the loop would load the
    // values back into that one.
    CurrentObject = FLObject(loaded);
    for (const auto& [name, value] : keys) {
        const std::string line = name + " " + value;
        TFLEintrag* entry = NumericDispSet().EntryFor(line);
        ASSERT_NE(entry, nullptr) << line;
        EXPECT_TRUE(entry->Load(line)) << line;
    }
    // Saving again covers each written key at once. The getters below also catch an error that
    // Save and Load share and that would cancel out here.
    EXPECT_EQ(Keys(*loaded), keys);
    EXPECT_EQ(loaded->GetLeft(), -20);
    EXPECT_EQ(loaded->GetUnit(), "V");
    EXPECT_EQ(loaded->GetBckGndColor(), 0x00112233u);
}

TEST_F(NumericDispFileTest, DuplicateCopiesEverySettingToANewInstrumentAtTheOrigin) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetDenom("Druck");
    display->SetSource("#7");
    display->SetLeft(300);
    display->SetTop(120);
    display->SetWidth(260);
    display->SetFixedDecimals(true);
    TFontDesc font = display->GetFont();
    font.Bold = true;
    font.Color = 0x0000FF;
    display->SetFont(font);

    TQDElement* copy = display->Duplicate();
    ASSERT_NE(copy, nullptr);
    auto* typed = static_cast<TQDNumericDisp*>(copy);
    EXPECT_EQ(Sheet->Elements.back(), copy);
    EXPECT_EQ(typed->GetDenom(), "Druck");
    EXPECT_EQ(typed->GetSource(), "#7");
    EXPECT_EQ(typed->GetWidth(), 260);
    EXPECT_EQ(typed->GetLeft(), 0);
    EXPECT_EQ(typed->GetTop(), 0);
    EXPECT_TRUE(typed->GetFixedDecimals());
    EXPECT_TRUE(typed->GetFont().Bold);
    EXPECT_EQ(typed->GetFont().Color, 0x0000FFu);
}

TEST_F(NumericDispFileTest, TheKindRegistryKeepsTheSectionOrderOfTheFileFormat) {
    // Every kind that exists registers its section at its place in this order.
    const std::vector<std::string> fileOrder{
        "QDANALOGDISP", "QDNUMERICDISP", "QDTIMECHART", "QDMULTITIMECHART", "QDREMOTELABEL",
        "QDSTRINGSEND", "QDBUTTON",      "QDLED",       "QDFILEREC",        "QDPICTURE",
        "QDSWITCH",     "QDINOUT",       "QDBarGraph",  "QDNUMERICOUT"};
    auto next = fileOrder.begin();
    for (const auto& kind : InstrumentKinds()) {
        // Each search starts at the previous hit, so kinds may skip sections but never go back:
        // once QDLED is reached, QDBUTTON is no longer found and next runs to the end.
        next = std::find(next, fileOrder.end(), kind.Section);
        ASSERT_NE(next, fileOrder.end()) << kind.Section << " is out of order or unknown";
        EXPECT_TRUE(kind.Create && kind.FLInit && kind.Listing) << kind.ClassName;
        EXPECT_EQ(kind.LoadSet(), LoadSets().Find(kind.Section)) << kind.ClassName;
        EXPECT_EQ(kind.Listing().Name, kind.ClassName);
        for (const std::string& picture : kind.Pictures)
            EXPECT_TRUE(QFile::exists(QString::fromStdString(picture)))
                << kind.ClassName << ": " << picture;
    }
    const TInstrumentKind* numeric = FindInstrumentKind("TQDNumericDisp");
    ASSERT_NE(numeric, nullptr);
    EXPECT_EQ(numeric->LoadSet(), &NumericDispSet());
    // No parent is passed in; the host checked below is the sheet that SetUp made current.
    TQDElement* created = ElemCreate(*numeric);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->Host(), Sheet.get());
    EXPECT_EQ(FindInstrumentKind("TQDUnknown"), nullptr);
}

} // namespace
