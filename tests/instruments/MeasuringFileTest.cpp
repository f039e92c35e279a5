/*
 * Checks how the gauge, the bar graph and the numeric output are written to and read from project
 * files. Keys turns an instrument into key lines and Load builds a new instrument from such lines,
 * so a round trip is a comparison of two lists of text. Both work through the global
 * CurrentObject, which the entries of a load set read and write, and new instruments appear on the
 * current host. Further tests fix the order of the keys, the limits for extreme values and what a
 * duplicate takes over.
 */
#include "InstrumentFixture.h"

#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/measuring/QDBargraph.h"
#include "instruments/measuring/QDNumericOut.h"

#include <QLabel>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

using TKeys = std::vector<std::pair<std::string, std::string>>;

class MeasuringFileTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        // Fills the global load sets on first use; without this Load would find no section.
        InstrumentLoadSets();
        SetCurrentHost(Sheet.get());
    }
    void TearDown() override {
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }

    // Every key line the writer would produce for the instrument, in order.
    static TKeys Keys(TQDElement& element) {
        TKeys keys;
        // Save takes no argument: the entries read from CurrentObject, so it must be set before
        // the loop.
        CurrentObject = FLObject(&element);
        for (const auto& entry : element.QDFileLoadSet->Entries())
            if (entry->Saved)
                keys.emplace_back(entry->Name(), entry->Save());
        return keys;
    }
    // Reads key lines into a new instrument of the section, as the loader does.
    static TQDElement* Load(const std::string& section, const TKeys& keys) {
        TFLSet* set = LoadSets().Find(section);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null return ends the work.
        EXPECT_NE(set, nullptr) << section;
        if (set == nullptr)
            return nullptr;
        // Creates the instrument on the current host and makes it the target of the key lines that
        // follow.
        CurrentObject = set->GetInstance();
        for (const auto& [name, value] : keys) {
            const std::string line = name + " " + value;
            // A key that the section does not know counts as a test failure, so a misspelt or
            // renamed key cannot be skipped unnoticed.
            if (TFLEintrag* entry = set->EntryFor(line))
                entry->Load(line);
            else
                ADD_FAILURE() << "no key for " << line;
        }
        // The instrument, not the output element it made after itself.
        const auto& elements = CurrentHost()->Elements;
        // New elements stand at the end of the list. The search runs backwards because the sheet
        // may also hold older instruments, among them the one whose keys are being loaded.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it)
            if (!(*it)->SubElement)
                return *it;
        return nullptr;
    }
};

// Sets many values of different kinds, writes them, loads them into a second instrument and writes
// that one again. Equal text means that no saved key was lost or changed on the way.
TEST_F(MeasuringFileTest, EachSectionReadsBackToTheSameText) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetDenom("Drehzahl");
    gauge->SetOutDenom("Sollwert");
    gauge->SetSource("#3*60");
    gauge->SetOutSource("#4");
    gauge->SetUnit("U/min");
    gauge->SetShowName(true);
    gauge->SetShowNumeric(true);
    gauge->SetMode(2);
    gauge->SetOrientation(1);
    gauge->SetScaleLabeling(true);
    // A negative fraction checks sign and decimals in the file text while ',' is the separator for
    // shown numbers.
    gauge->SetMinScale(-50.5);
    gauge->SetMaxScale(3000);
    gauge->SetDivisions(6);
    gauge->SetSubDivisions(2);
    gauge->SetThickness(2.5);
    gauge->SetSliderSteps(60);
    gauge->SetNeedleColor(0x00FF00);
    gauge->SetLeft(40);

    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetSource("#1");
    bar->SetOutSource("#2");
    bar->SetMode(1);
    bar->SetOrientation(0);
    bar->SetShowMarks(true);
    bar->SetStepCount(25);
    bar->SetStepClearance(1);
    bar->SetClearanceX(3);
    bar->SetClearanceY(7);
    bar->SetEffectB(true);
    bar->SetDarkColor(0x123456);

    auto* out = new TQDNumericOut(Sheet.get());
    out->SetSource("#9");
    out->SetUnit("V");
    out->SetShowUnit(true);
    out->SetIntOnly(true);
    out->SetFrameWidth(3);

    const std::vector<std::pair<TQDElement*, std::string>> cases = {
        {gauge, "QDANALOGDISP"}, {bar, "QDBarGraph"}, {out, "QDNUMERICOUT"}};
    for (const auto& [element, section] : cases) {
        ASSERT_NE(element->QDFileLoadSet, nullptr) << section;
        // Section names are compared exactly, including the mixed case of QDBarGraph.
        EXPECT_EQ(element->QDFileLoadSet->Name(), section);
        const TKeys written = Keys(*element);
        TQDElement* loaded = Load(section, written);
        ASSERT_NE(loaded, nullptr);
        // Original and loaded instrument share one sheet; comparing an instrument with itself
        // would prove nothing.
        EXPECT_NE(loaded, element);
        EXPECT_EQ(Keys(*loaded), written) << section;
    }
}

TEST_F(MeasuringFileTest, KeysAreWrittenInTheirFileOrder) {
    // Lists the entries of each section in order. The names are part of the file format and not
    // uniform: the bar graph calls its input formula inSource where the other two use source.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"QDANALOGDISP",
         {"denom",       "outDenom",         "source",       "outSource",     "unit",
          "showName",    "showOutName",      "showSource",   "showOutSource", "showUnit",
          "mode",        "orientation",      "showNumeric",  "scaleLabeling", "position",
          "size",        "decimal",          "minScale",     "maxScale",      "spacing",
          "subspacing",  "thickness",        "subThickness", "slideSpacing",  "font",
          "bckGndColor", "scaleBckGndColor", "needleColor",  "scaleColor",    "frameColor",
          "framewidth"}},
        {"QDBarGraph", {"denom",         "inSource",    "outSource",
                        "unit",          "showName",    "showSource",
                        "showUnit",      "mode",        "orientation",
                        "showMarks",     "position",    "size",
                        "minScale",      "maxScale",    "stepQty",
                        "stepClearance", "clearance",   "effectA",
                        "effectB",       "bckGndColor", "scaleBckGndColor",
                        "lightColor",    "darkColor",   "frameColor",
                        "framewidth"}},
        {"QDNUMERICOUT",
         {"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit",
          "intOnly", "font", "bckGndColor", "frameColor", "framewidth"}},
    };
    for (const auto& [section, expected] : cases) {
        const TFLSet* set = LoadSets().Find(section);
        ASSERT_NE(set, nullptr) << section;
        std::vector<std::string> names;
        // This walks over all entries of the set, whether they are marked as saved or not, so no
        // instrument is needed.
        for (const auto& entry : set->Entries())
            names.push_back(entry->Name());
        EXPECT_EQ(names, expected) << section;
    }
    // The enumerations are written by name.
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(2);
    gauge->SetOrientation(1);
    const TKeys keys = Keys(*gauge);
    // Positions count from 0 in the list above: ten keys from denom to showUnit come first, so
    // mode is number 10 and orientation number 11.
    EXPECT_EQ(keys[10], (std::pair<std::string, std::string>{"mode", "inOut"}));
    EXPECT_EQ(keys[11], (std::pair<std::string, std::string>{"orientation", "vert"}));
}

// Loads numbers far outside the useful range and expects each to end within its limits, then
// paints the instrument to show that drawing copes with the result. 2000000000 still fits into a
// 32-bit int, so it is the limit that must catch it and not the parsing. 1e999 is too large for a
// double and nan is no number at all; the scale ends must be finite all the same.
TEST_F(MeasuringFileTest, HostileCountsAndSizesAreClampedOnLoading) {
    TQDElement* loaded = Load("QDANALOGDISP", {{"spacing", "2000000000"},
                                               {"subspacing", "-7"},
                                               {"slideSpacing", "0"},
                                               {"decimal", "99999"},
                                               {"thickness", "1e300"},
                                               {"subThickness", "-3"},
                                               {"minScale", "1e999"},
                                               {"maxScale", "nan"},
                                               {"scaleLabeling", "true"}});
    auto* gauge = static_cast<TQDAnalogDisp*>(loaded);
    EXPECT_EQ(gauge->GetDivisions(), TAnalogDisp::MaxDivisions);
    // A scale with n divisions has n + 1 marks, so there is one label more than there are
    // divisions.
    EXPECT_EQ(gauge->ScaleLabelWidgets().size(), TAnalogDisp::MaxDivisions + 1u);
    EXPECT_EQ(gauge->GetSubDivisions(), 1);
    EXPECT_EQ(gauge->GetSliderSteps(), 1);
    EXPECT_LE(gauge->GetDecimals(), MaxFormatDecimals);
    EXPECT_LE(gauge->GetThickness(), TAnalogDisp::MaxThickness);
    EXPECT_GE(gauge->GetSubThickness(), 0);
    EXPECT_TRUE(std::isfinite(gauge->GetMinScale()));
    EXPECT_TRUE(std::isfinite(gauge->GetMaxScale()));
    // Grabbing the widget runs its paint code with the limited values; an unlimited count of
    // divisions would keep this loop busy for a very long time.
    EXPECT_FALSE(gauge->Scale()->grab().isNull());

    // One clearance line carries two values, and each is limited on its own: x falls to the
    // maximum and y rises to 0.
    loaded = Load("QDBarGraph", {{"stepQty", "2000000000"},
                                 {"stepClearance", "-1"},
                                 {"clearance", "x=99999999 y=-5"},
                                 {"minScale", "-1e999"},
                                 {"size", "x=300 y=8000"}});
    auto* bar = static_cast<TQDBargraph*>(loaded);
    EXPECT_EQ(bar->GetStepCount(), TBargraph::MaxStepCount);
    EXPECT_EQ(bar->GetStepClearance(), 0);
    EXPECT_EQ(bar->GetClearanceX(), TBargraph::MaxClearance);
    EXPECT_EQ(bar->GetClearanceY(), 0);
    EXPECT_TRUE(std::isfinite(bar->GetMinScale()));
    // Lays out the bar for the loaded size before it is painted.
    bar->PanelResize();
    EXPECT_FALSE(bar->Bar()->grab().isNull());

    // Counts of 0 would divide by zero: at least one division, step and segment.
    gauge->SetDivisions(0);
    // The setters apply the same lower limit as loading does, so a count below 1 cannot get in by
    // this way either.
    gauge->SetSliderSteps(-4);
    bar->SetStepCount(0);
    EXPECT_EQ(gauge->GetDivisions(), 1);
    EXPECT_EQ(gauge->GetSliderSteps(), 1);
    EXPECT_EQ(bar->GetStepCount(), 1);
    EXPECT_FALSE(gauge->Scale()->grab().isNull());
    EXPECT_FALSE(bar->Bar()->grab().isNull());
}

// Duplicate must also carry over the output formula, which acts through a separate output element.
// Each copy starts at the left edge instead of the position of its original.
TEST_F(MeasuringFileTest, DuplicatesCarryEverySettingAndTheirOutputFormula) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetOutSource("#8");
    gauge->SetMode(1);
    gauge->SetLeft(120);
    auto* copy = static_cast<TQDAnalogDisp*>(gauge->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOutSource(), "#8");
    EXPECT_EQ(copy->GetMode(), 1);
    EXPECT_EQ(copy->GetLeft(), 0);
    // Each gauge needs its own output element; with a shared one, changing the formula of the copy
    // would change the original too.
    EXPECT_NE(copy->Output(), gauge->Output());

    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetOutSource("#2");
    auto* barCopy = static_cast<TQDBargraph*>(bar->Duplicate());
    ASSERT_NE(barCopy, nullptr);
    EXPECT_EQ(barCopy->GetOutSource(), "#2");

    auto* out = new TQDNumericOut(Sheet.get());
    // This instrument gets no output formula here; the flag shows that its own setting is copied.
    out->SetIntOnly(true);
    auto* outCopy = static_cast<TQDNumericOut*>(out->Duplicate());
    ASSERT_NE(outCopy, nullptr);
    EXPECT_TRUE(outCopy->GetIntOnly());
}

} // namespace
