/*
 * Checks the lamp instrument: how a value picks a colour, when the lamp changes, what its label
 * shows, and how its settings survive saving, loading and duplicating. SetValue only chooses a
 * colour and UpdateDisplay applies it, so the tests go through Shown when they need both steps.
 * Colour 0 is the night colour and the light colours count from 1. The fixture makes the test
 * sheet the current host and clears it again before the sheet is destroyed.
 */
#include "InstrumentFixture.h"

#include "instruments/optical/QDled.h"

#include <QLabel>

#include <algorithm>

namespace {

class LedTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        // Registration happens on the first call in the test binary; later tests find the same
        // load set again.
        Set = InstrumentLoadSets().Find("QDLED");
        ASSERT_NE(Set, nullptr);
        SetCurrentHost(Sheet.get());
    }
    void TearDown() override {
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }
    // The colour shown after a value, once the refresh applied it.
    static TColor Shown(TQDled& led, double value) {
        led.SetValue(value);
        led.UpdateDisplay();
        return led.LampColor();
    }

    TFLSet* Set = nullptr;
};

// The value is rounded up to a colour number and limited to the range from 0 to the count. With
// three colours 1.2 gives colour 2, 100 gives colour 3 and -5 the night colour. A tiny excess is
// ignored: 1.0000005 still gives colour 1 and 0.0000005 stays dark, while 0.000002 already lights
// the lamp.
TEST_F(LedTest, ValuesChooseTheNightOrALightColourRoundedUp) {
    const auto& c = TQDled::DefaultColors;
    struct Case {
        int count;
        double value;
        TColor colour;
    };
    const Case cases[] = {
        {1, 0, c[0]},         {1, 0.0000005, c[0]}, {1, 0.000002, c[1]}, {1, 1, c[1]},
        {1, 99, c[1]},        {3, 0, c[0]},         {3, 0.5, c[1]},      {3, 1, c[1]},
        {3, 1.0000005, c[1]}, {3, 1.2, c[2]},       {3, 2, c[2]},        {3, 2.7, c[3]},
        {3, 100, c[3]},       {3, -5, c[0]},        {10, 9.5, c[10]},
    };
    // One lamp runs through all cases, so each result must replace the colour left by the case
    // before it.
    auto* led = new TQDled(Sheet.get());
    for (const auto& k : cases) {
        led->SetColorQty(k.count);
        EXPECT_EQ(Shown(*led, k.value), k.colour) << k.count << " colours, value " << k.value;
    }
}

TEST_F(LedTest, CreationLooksAsDescribed) {
    auto* led = new TQDled(Sheet.get());
    EXPECT_EQ(led->size(), QSize(50, 50));
    EXPECT_EQ(led->LampColor(), 0x001122u);
    EXPECT_EQ(led->GetColorQty(), 1);
    // The label keeps 6 pixels free on each side: 50 - 2 * 6 = 38.
    EXPECT_EQ(led->NameLabelWidget()->geometry(), QRect(6, 6, 38, 38));
    EXPECT_EQ(led->NameLabelWidget()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(led->InDisplayList);
    EXPECT_FALSE(led->Streams);
    EXPECT_FALSE(led->EditOnly);
}

TEST_F(LedTest, ChangingAShownColourRepaintsAtOnceAndTheCountKeepsTheLamp) {
    auto* led = new TQDled(Sheet.get());
    led->SetColorQty(3);
    EXPECT_EQ(Shown(*led, 2), TQDled::DefaultColors[2]);
    led->SetLightColor(2, 0x123456);
    EXPECT_EQ(led->LampColor(), 0x123456u);
    led->SetLightColor(1, 0x654321); // not shown: nothing changes
    EXPECT_EQ(led->LampColor(), 0x123456u);
    led->SetColorQty(1); // the lamp keeps its colour until the next value
    EXPECT_EQ(led->LampColor(), 0x123456u);
    // With the count now 1, the value 2 is limited to colour 1, which shows that the earlier
    // change to the hidden colour was stored.
    EXPECT_EQ(Shown(*led, 2), 0x654321u);
    led->SetNightColor(0x0000AA);
    EXPECT_EQ(Shown(*led, 0), 0x0000AAu);

    // "Werte löschen" shows the initial value at once.
    EXPECT_EQ(Shown(*led, 1), 0x654321u);
    led->ResetValue();
    EXPECT_EQ(led->LampColor(), 0x0000AAu);
}

TEST_F(LedTest, TheLabelShowsNameAndFormulaAsChosen) {
    auto* led = new TQDled(Sheet.get());
    led->SetDenom("Pumpe");
    led->SetSource("#4");
    struct Case {
        bool denom, source;
        const char* text;
    };
    // The '=' belongs to the formula part, so it appears even when the name is hidden.
    for (const Case& k : {Case{false, false, ""}, Case{true, false, "Pumpe"},
                          Case{false, true, "=#4"}, Case{true, true, "Pumpe=#4"}}) {
        led->SetShowDenom(k.denom);
        led->SetShowSource(k.source);
        EXPECT_EQ(led->NameLabelWidget()->text(), k.text);
    }
}

TEST_F(LedTest, FileKeysFollowTheColourCount) {
    auto* led = new TQDled(Sheet.get());
    EXPECT_EQ(led->QDFileLoadSet, Set);
    led->SetDenom("Status");
    led->SetColorQty(2);
    led->SetLightColor(2, 0x00ABCDEF);
    std::vector<std::string> names;
    const auto keys = SavedKeys(*Set, *led);
    for (const auto& [name, value] : keys)
        names.push_back(name);
    // Only the light colours up to the count are written, here two of the ten, and they stand
    // directly after the night colour.
    EXPECT_EQ(names,
              (std::vector<std::string>{"denom", "source", "showDenom", "showSource", "position",
                                        "size", "colorQty", "ledOff", "ledColor1", "ledColor2",
                                        "font", "frameColor", "framewidth"}));

    auto* loaded = new TQDled(Sheet.get());
    std::vector<std::string> lines;
    for (const auto& [name, value] : keys)
        lines.push_back(name + " " + value);
    ASSERT_TRUE(LoadKeys(*Set, *loaded, lines));
    // Comparing the written text of both lamps covers every saved key at once, without naming each
    // getter.
    EXPECT_EQ(SavedKeys(*Set, *loaded), keys);
    EXPECT_EQ(loaded->GetLightColor(2), 0x00ABCDEFu);

    // The count is clamped to 1 ... 10.
    for (const auto& [line, count] :
         {std::pair{"colorQty 0", 1}, std::pair{"colorQty -3", 1}, std::pair{"colorQty 12", 10}}) {
        // The lines are applied to the same lamp in turn. The last one leaves the count at 10,
        // which the check of the written colours below relies on.
        ASSERT_TRUE(LoadKeys(*Set, *loaded, {line}));
        EXPECT_EQ(loaded->GetColorQty(), count) << line;
    }
    // With ten colours every light colour is written.
    const auto all = SavedKeys(*Set, *loaded);
    // rfind with position 0 matches only at the start of the name, so it works as a prefix test.
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& key) { return key.first.rfind("ledColor", 0) == 0; }),
              10);
}

TEST_F(LedTest, DuplicateCopiesTheColoursAboveTheCountToo) {
    auto* led = new TQDled(Sheet.get());
    led->SetColorQty(2);
    // Colour 5 lies above the count of 2 and would not be written to a file, so a copy made from
    // the saved keys would lose it.
    led->SetLightColor(5, 0x00010203);
    led->SetLeft(40);
    auto* copy = static_cast<TQDled*>(led->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetColorQty(), 2);
    EXPECT_EQ(copy->GetLightColor(5), 0x00010203u);
    // The copy does not take over the position: the original stands at 40, the copy starts at 0.
    EXPECT_EQ(copy->GetLeft(), 0);
}

} // namespace
