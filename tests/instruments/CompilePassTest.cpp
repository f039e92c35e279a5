/*
 * Checks what a compile pass registers in the terminal's channels for elements of different input
 * kinds, and that recompiling or freeing an element removes those entries again. An element gets
 * its kind and source first, then Compile enters it as a dependent or an output user of its
 * channels, and DecodeLocked delivers incoming frames to it through these lists.
 */
#include "InstrumentFixture.h"

namespace {

using CompilePassTest = InstrumentTest;

// A bare element of a given input kind, as instruments and their sub-elements are compiled.
class TKindElement : public TQDElement {
public:
    TKindElement(TElementHost* host, std::int32_t kind, const std::string& source)
        : TQDElement(host) {
        InputKind = kind;
        SetSource(source);
    }
};

TEST_F(CompilePassTest, EachInputKindRegistersWhereItBelongs) {
    struct Case {
        std::int32_t kind;
        const char* source;
        bool valid;
        bool dependentOf5;
        bool outputOf5;
        bool composite;
    };
    // Numeric input takes a formula, while text input and outputs take a bare channel, so "#5+1"
    // and "#5+#6" fail for them.
    const Case cases[] = {
        {ikNumeric, "#5+#5", true, true, false, true},
        {ikNumeric, "", false, false, false, true},
        {ikNumeric, "#5+", false, false, false, true},
        {ikString, "#5", true, true, false, true},
        {ikString, "#5+1", false, false, false, true},
        {ikOutput, "#5", true, false, true, true},
        {ikOutput, "#5+#6", false, false, false, true},
        {ikNumericOrString, "#5", true, true, false, false},
        {ikNumericOrString, "#5*2", true, true, false, true},
    };
    for (const auto& c : cases) {
        auto* element = new TKindElement(Sheet.get(), c.kind, c.source);
        Compile();
        EXPECT_EQ(element->Valid, c.valid) << c.source;
        EXPECT_EQ(Terminal.Channel(5).Dependents.Contains(element), c.dependentOf5) << c.source;
        EXPECT_EQ(Terminal.Channel(5).OutputUsers.Contains(element), c.outputOf5) << c.source;
        // Composite is compared for this kind alone: false for the bare "#5", true for the formula
        // "#5*2".
        if (c.kind == ikNumericOrString) {
            EXPECT_EQ(element->Composite, c.composite) << c.source;
        }
        if (c.kind == ikOutput) {
            // An output writes to its channel and does not listen to it, so it has an OutChannel
            // but an empty ChannelList. An invalid one has channel 0.
            EXPECT_EQ(element->OutChannel, c.valid ? 5 : 0) << c.source;
            EXPECT_EQ(element->ChannelList.Count(), 0) << c.source;
        }
        if (!c.valid) {
            EXPECT_TRUE(element->UpnList.empty()) << c.source;
        }
        FreeElement(element);
    }
}

// "#3+#3" names the channel twice but enters one dependent. After the change to "#4", the next
// Compile must also clear the old entry on channel 3.
TEST_F(CompilePassTest, ARepeatedChannelIsOneDependentAndTheRebuildStartsAfresh) {
    auto* element = new TKindElement(Sheet.get(), ikNumeric, "#3+#3");
    Compile();
    EXPECT_EQ(Terminal.Channel(3).Dependents.Count(), 1);
    element->SetSource("#4");
    Compile();
    EXPECT_EQ(Terminal.Channel(3).Dependents.Count(), 0);
    EXPECT_EQ(Terminal.Channel(4).Dependents.Count(), 1);
}

TEST_F(CompilePassTest, NumberOrTextElementTakesBothOnlyForABareChannel) {
    auto* bare = new TKindElement(Sheet.get(), ikNumericOrString, "#7");
    auto* scaled = new TKindElement(Sheet.get(), ikNumericOrString, "#7*2");
    Compile();
    Terminal.DecodeLocked("#7F3;", nullptr);
    EXPECT_DOUBLE_EQ(bare->Value(), 3);
    EXPECT_DOUBLE_EQ(scaled->Value(), 6);
    // A text frame replaces the bare element's number, while the one with "*2" stays numeric.
    Terminal.DecodeLocked("#7SAn;", nullptr);
    EXPECT_EQ(bare->StrValue(), "An");
    EXPECT_FALSE(bare->IsNumeric());
    EXPECT_TRUE(scaled->IsNumeric());
}

TEST_F(CompilePassTest, FreeingAnElementLeavesNothingPointingAtIt) {
    auto* element = new TKindElement(Sheet.get(), ikNumeric, "#9");
    element->InDisplayList = true;
    // The sub-element has the element as its host, yet it counts in the sheet's list. Freeing the
    // element takes it along, so it must not be freed separately.
    auto* sub = new TQDElement(element, ikOutput);
    sub->SetSource("#10");
    Compile();
    ASSERT_TRUE(Terminal.DisplayList.Contains(element));
    ASSERT_EQ(Sheet->Elements.size(), 2u);

    FreeElement(element);
    EXPECT_TRUE(Sheet->Elements.empty());
    EXPECT_TRUE(Terminal.Channel(9).Dependents.IsEmpty());
    EXPECT_TRUE(Terminal.Channel(10).OutputUsers.IsEmpty());
    EXPECT_TRUE(Terminal.DisplayList.IsEmpty());
    // With nothing left on channel 9 the frame is reported as unused; a leftover entry would lead
    // to the freed element.
    EXPECT_FALSE(Terminal.DecodeLocked("#9F1;", nullptr));
}

} // namespace
