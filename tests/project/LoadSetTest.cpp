/*
 * Checks how named keys are tied to the accessors of an object and how sets of such keys are
 * found, written, loaded and copied. A binder made by AddLoadSet fills a set in the registry; its
 * entries then turn object values into text and back. Save and Load take no object as argument but
 * work on the global CurrentObject, which has to be set first, whereas ValueCopy is given source
 * and target. The fixture clears these globals after each of its tests so that no pointer to a
 * finished test's objects stays behind.
 */
#include "project/LoadSetBinder.h"

#include "core/ValueText.h"
#include "project/FontConvert.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// An object kind with one key of every value kind, bound the ways instruments will bind them.
class TGadget {
public:
    std::string Denom = "gadget";
    // A QString, unlike Denom, so that the string binding is tried with both string types.
    QString Unit = "V";
    std::int32_t Left = 10;
    std::int32_t Top = 20;
    std::int32_t Width = 100;
    double Scale = 1.5;
    bool Visible = true;
    TColor Back = 0x00FFFFFF;
    TFontDesc Font{"Start", 9};
    std::int32_t Mode = 0;
    std::array<std::string, 3> Captions{"a", "b", "c"};
    // Counts calls of the font setter. The value alone would not tell whether an unchanged font
    // was handed over again.
    int FontSets = 0;

    [[nodiscard]] const std::string& GetDenom() const { return Denom; }
    void SetDenom(const std::string& value) { Denom = value; }
    [[nodiscard]] std::int32_t GetWidth() const { return Width; }
    void SetWidth(std::int32_t value) { Width = value; }
    [[nodiscard]] std::string Caption(std::int32_t index) const {
        // at() throws on an index outside 0 to 2, so a wrongly bound Index would not go unnoticed.
        return Captions.at(static_cast<std::size_t>(index));
    }
    void SetCaption(std::int32_t index, const std::string& value) {
        Captions.at(static_cast<std::size_t>(index)) = value;
    }
};

TFLSet& BuildGadgetSet(TFLRegistry& registry, TGadget* instance) {
    // The callable supplies the set's own instance, available through GetInstance. The helpers
    // below do not use it and set CurrentObject themselves.
    auto set = AddLoadSet<TGadget>(registry, "QDGADGET", [instance] { return instance; });
    set.String("denom", &TGadget::GetDenom, &TGadget::SetDenom);
    set.String(
        "unit", [](TGadget& g) { return g.Unit; },
        [](TGadget& g, const QString& value) { g.Unit = value; });
    set.IntXY(
        "position", [](TGadget& g) { return g.Left; },
        [](TGadget& g, std::int32_t value) { g.Left = value; }, [](TGadget& g) { return g.Top; },
        [](TGadget& g, std::int32_t value) { g.Top = value; });
    set.Integer("width", &TGadget::GetWidth, &TGadget::SetWidth);
    set.Real(
        "scale", [](TGadget& g) { return g.Scale; }, [](TGadget& g, double v) { g.Scale = v; });
    set.Bool(
        "visible", [](TGadget& g) { return g.Visible; }, [](TGadget& g, bool v) { g.Visible = v; });
    set.Color(
        "bckGndColor", [](TGadget& g) { return g.Back; }, [](TGadget& g, TColor v) { g.Back = v; });
    set.Font(
        "font", [](TGadget& g) { return g.Font; },
        [](TGadget& g, const TFontDesc& v) {
            g.Font = v;
            ++g.FontSets;
        });
    set.Enum(
        "mode", {"horz", "vert"}, [](TGadget& g) { return g.Mode; },
        [](TGadget& g, std::int32_t v) { g.Mode = v; });
    // The three keys share one pair of accessors. Index is passed to them as first argument and
    // selects the caption, so "caption1" reads and writes Captions[1].
    for (std::int32_t i = 0; i < 3; ++i)
        set.String("caption" + std::to_string(i), &TGadget::Caption, &TGadget::SetCaption).Index =
            i;
    // Takes the key out of the written lines only; it can still be loaded and copied.
    set.Set().FindEntry("caption2")->Saved = false;
    return set.Set();
}

// What the writer puts on a key line for each written entry.
std::vector<std::string> SavedLines(const TFLSet& set, TGadget& gadget) {
    // The entries fetch their object from here, so this must come before the first Save.
    CurrentObject = FLObject(&gadget);
    std::vector<std::string> lines;
    for (const auto& entry : set.Entries())
        if (entry->Saved)
            lines.push_back(entry->Name() + " " + entry->Save());
    return lines;
}

// Offers each line to the set's entries as the loader does; true for each accepted line.
std::vector<bool> LoadLines(const TFLSet& set, TGadget& gadget,
                            const std::vector<std::string>& lines) {
    CurrentObject = FLObject(&gadget);
    std::vector<bool> accepted;
    for (const auto& line : lines) {
        TFLEintrag* entry = set.EntryFor(line);
        // A line that belongs to no key counts as refused, and the null check must come first to
        // keep Load from being called without an entry.
        accepted.push_back(entry != nullptr && entry->Load(line));
    }
    return accepted;
}

class LoadSetTest : public ::testing::Test {
protected:
    // Sets the separator anew for each test, since it is global and one of the tests switches it.
    void SetUp() override { SetDecimalSeparator(','); }
    void TearDown() override { CurrentObject = CopySource = CopyTarget = {}; }

    TFLRegistry Registry;
    TGadget Loaded;
    // Members are initialized in the order of their declaration, so Registry and Loaded must stay
    // above Set, whose initializer uses both.
    TFLSet& Set = BuildGadgetSet(Registry, &Loaded);
};

// The order is that of the calls in BuildGadgetSet, not alphabetical. "caption2" is missing
// because its Saved flag is off.
TEST_F(LoadSetTest, WritesSavedKeysInCreationOrder) {
    TGadget gadget;
    const std::vector<std::string> expected = {
        "denom \"gadget\"",
        "unit \"V\"",
        "position x=10 y=20",
        "width 100",
        "scale 1,5",
        "visible true",
        "bckGndColor $00FFFFFF",
        "font name=\"Start\" size=9 color=$00000000",
        "mode horz",
        "caption0 \"a\"",
        "caption1 \"b\"",
    };
    EXPECT_EQ(SavedLines(Set, gadget), expected);
}

TEST_F(LoadSetTest, SavedLinesLoadBackIntoAFreshObject) {
    // The values set below differ from those of a new TGadget, so a key that was not loaded cannot
    // pass by accident.
    TGadget written;
    written.Denom = "a \"quoted\" name";
    written.Unit = "°C";
    written.Left = -40;
    written.Top = 7;
    written.Width = -3;
    written.Scale = -0.125;
    written.Visible = false;
    written.Back = 0x00123456;
    written.Font = {"DejaVu Sans", 14, 0x000000FF, true, false, false, true};
    written.Mode = 1;
    written.Captions = {"Aus", "Ein", "unsaved"};

    auto lines = SavedLines(Set, written);
    // The scale was written as -0,125 and must still load after the separator has changed.
    SetDecimalSeparator('.');
    auto accepted = LoadLines(Set, Loaded, lines);

    EXPECT_EQ(accepted, std::vector<bool>(lines.size(), true));
    EXPECT_EQ(Loaded.Denom, written.Denom);
    EXPECT_EQ(Loaded.Unit, written.Unit);
    EXPECT_EQ(Loaded.Left, -40);
    EXPECT_EQ(Loaded.Top, 7);
    EXPECT_EQ(Loaded.Width, -3);
    EXPECT_EQ(Loaded.Scale, -0.125);
    EXPECT_FALSE(Loaded.Visible);
    EXPECT_EQ(Loaded.Back, 0x00123456u);
    EXPECT_EQ(Loaded.Font, written.Font);
    EXPECT_EQ(Loaded.Mode, 1);
    // The third caption was never written, so the loaded object keeps its own "c".
    EXPECT_EQ(Loaded.Captions, (std::array<std::string, 3>{"Aus", "Ein", "c"}));
}

TEST_F(LoadSetTest, KeyLinesAreMatchedExactlyAndRefusedValuesChangeNothing) {
    struct Case {
        const char* line;
        bool accepted;
    };
    const Case cases[] = {
        {"width  5", false}, // value text begins with a blank
        {"width5", false},   // no blank after the key
        {"Width 5", false},  // keys are case-sensitive
        {"width 5 ", false}, // trailing blank belongs to the value
        {"visible TRUE", false},    {"position x=1y=2", false},
        {"position x=1 y=", false}, {"denom \"open", false},
        {"mode diagonal", false},   {"bckGndColor $XYZ", false},
        {"scale 1,5,5", false},     {"caption1 unquoted", false},
        {"unknown 5", false},       {"", false},
    };
    // Stays as constructed and serves as the reference for an object that refused all the lines.
    TGadget before;
    for (const auto& c : cases)
        EXPECT_EQ(LoadLines(Set, Loaded, {c.line}).front(), c.accepted) << c.line;
    EXPECT_EQ(SavedLines(Set, Loaded), SavedLines(Set, before));
    // Compared separately because the saved lines leave out the third caption.
    EXPECT_EQ(Loaded.Captions, before.Captions);
    EXPECT_EQ(Loaded.FontSets, 0);
}

// Shows the reading rules of the value kinds at work behind a key: a lone quote is an empty
// string, "falsely" begins with false, "2.5" is read although the separator is ',', and "0042" is
// decimal 42. "caption2" loads although it is not saved.
TEST_F(LoadSetTest, LoadAppliesTheValueTextOfEachKind) {
    auto accepted = LoadLines(Set, Loaded,
                              {"mode VERT", "denom \"", "caption1 \"B\"", "caption2 \"C\"",
                               "visible falsely", "scale 2.5", "width 0042"});
    EXPECT_EQ(accepted, std::vector<bool>(7, true));
    EXPECT_EQ(Loaded.Mode, 1);
    EXPECT_EQ(Loaded.Denom, "");
    EXPECT_EQ(Loaded.Captions, (std::array<std::string, 3>{"a", "B", "C"}));
    EXPECT_FALSE(Loaded.Visible);
    EXPECT_EQ(Loaded.Scale, 2.5);
    EXPECT_EQ(Loaded.Width, 42);
}

// An empty font value is accepted and still reaches the setter. Attributes missing from the line
// come from the default font and not from the object's current one, so "Start" and 9 are gone
// after the first line.
TEST_F(LoadSetTest, FontIsAlwaysHandedOverStartingFromTheDefaultFont) {
    EXPECT_TRUE(LoadLines(Set, Loaded, {"font "}).front());
    EXPECT_EQ(Loaded.FontSets, 1);
    EXPECT_EQ(Loaded.Font, DefaultFontDesc());

    EXPECT_TRUE(LoadLines(Set, Loaded, {"font size=-5 style=italic"}).front());
    TFontDesc expected = DefaultFontDesc();
    expected.Size = -5;
    expected.Italic = true;
    EXPECT_EQ(Loaded.Font, expected);
}

// Load checks the key itself and does not rely on EntryFor having picked the right entry. Neither
// another key nor a shortened one gets through.
TEST_F(LoadSetTest, EntryRefusesALineOfAnotherKey) {
    TFLEintrag* width = Set.FindEntry("width");
    CurrentObject = FLObject(&Loaded);
    EXPECT_FALSE(width->Load("scale 5"));
    EXPECT_FALSE(width->Load("widt 5"));
    EXPECT_EQ(Loaded.Width, 100);
}

TEST_F(LoadSetTest, ValueCopyCopiesEveryKeyIncludingUnsavedAndUncheckedPositions) {
    TGadget source;
    source.Denom = "copy me";
    source.Left = -1;
    source.Top = -2;
    source.Font = {"DejaVu Sans Mono", 11, 0xFF, false, true};
    source.Mode = 7; // outside the names: passed on as it is
    source.Captions = {"x", "y", "z"};
    TGadget target;

    // The copy does not go through the text form: mode 7 has no name and could not be written as
    // text, yet it arrives. The Saved flag is ignored as well.
    Set.ValueCopy(FLObject(&source), FLObject(&target));

    EXPECT_EQ(target.Denom, "copy me");
    EXPECT_EQ(target.Left, -1);
    EXPECT_EQ(target.Top, -2);
    EXPECT_EQ(target.Font, source.Font);
    EXPECT_EQ(target.Mode, 7);
    EXPECT_EQ(target.Captions, source.Captions);
    EXPECT_EQ(source.Denom, "copy me");
}

// Has a Width like TGadget but is unrelated to it, so access through the wrong type would show up
// in that field.
struct TStranger {
    std::int32_t Width = 5;
};

TEST_F(LoadSetTest, ObjectsOfAnotherClassAreLeftAlone) {
    TStranger stranger;
    // Covers an object of another class, an empty object and a null pointer of the right class.
    // Saving gives empty text and loading is refused for all three.
    for (TFLObject object : {FLObject(&stranger), TFLObject{}, FLObject<TGadget>(nullptr)}) {
        CurrentObject = object;
        for (const auto& entry : Set.Entries()) {
            EXPECT_EQ(entry->Save(), "") << entry->Name();
            // "width 1" is a line the entry would accept for a TGadget, so here the refusal comes
            // from the object and not from the text.
            EXPECT_FALSE(entry->Load(entry->Name() + " 1")) << entry->Name();
        }
    }
    TGadget gadget;
    // Both directions are tried, because a wrong class on either side must stop the copy.
    Set.ValueCopy(FLObject(&stranger), FLObject(&gadget));
    Set.ValueCopy(FLObject(&gadget), FLObject(&stranger));
    EXPECT_EQ(stranger.Width, 5);
    EXPECT_EQ(gadget.Width, 100);
}

// The plain base of a class with two bases sits at an offset inside the object, as the channel
// core's base does inside an instrument widget.
class TFirstBase {
public:
    virtual ~TFirstBase() = default;
    std::int64_t Padding = 0;
};
class TCoreBase {
public:
    // The virtual destructor makes the class polymorphic, so the actual class of an object can be
    // found through a pointer to this base.
    virtual ~TCoreBase() = default;
};
class TInstrument : public TFirstBase, public TCoreBase {
public:
    std::int32_t Level = 3;
};

TEST_F(LoadSetTest, ObjectsHandedOverThroughABaseClassReachTheirOwnAccessors) {
    TInstrument instrument;
    TCoreBase* asCore = &instrument;
    // If both addresses were equal, a missing pointer adjustment would stay hidden and the test
    // would prove nothing.
    ASSERT_NE(static_cast<void*>(asCore), static_cast<void*>(&instrument));

    // The callable returns a TCoreBase pointer although the set is for TInstrument. The object
    // must be recognized by its actual class and its address moved back to the start of the whole
    // object before the accessors run.
    auto binder = AddLoadSet<TInstrument>(Registry, "QDINSTRUMENT", [asCore] { return asCore; });
    binder.Integer(
        "level", [](TInstrument& i) { return i.Level; },
        [](TInstrument& i, std::int32_t v) { i.Level = v; });
    const TFLSet& set = binder.Set();

    CurrentObject = set.GetInstance();
    EXPECT_EQ(set.Entries().front()->Save(), "3");
    EXPECT_TRUE(set.Entries().front()->Load("level 9"));
    EXPECT_EQ(instrument.Level, 9);

    // A set bound to a base class does not take objects of a derived class.
    auto baseSet = AddLoadSet<TCoreBase>(Registry, "QDCORE", [asCore] { return asCore; });
    baseSet.Integer(
        "level", [](TCoreBase&) { return 1; }, [](TCoreBase&, std::int32_t) {});
    CurrentObject = baseSet.Set().GetInstance();
    EXPECT_EQ(baseSet.Set().Entries().front()->Save(), "");
}

// A set is chosen when its name begins the line, and the first registered match wins: "QDAB"
// selects "QDA", which was registered earlier. Case matters. Names are cut to 16 characters, and
// blanks at their end do not count in the match, so "QDPAD" finds "QDPAD  ".
TEST(LoadSetRegistryTest, HeaderSelectsTheFirstRegisteredSetThatBeginsIt) {
    TFLRegistry registry;
    for (const char* name : {"QDSHEET", "QDA", "QDAB", "QDTIMECHART", "QDMULTITIMECHART",
                             "QDBarGraph", "QDPAD  ", "QDVERYLONGSECTIONNAME"})
        registry.CreateSet(name, typeid(void));
    auto selected = [&registry](const char* line) {
        TFLSet* set = registry.FindForHeader(line);
        return set == nullptr ? std::string("-") : set->Name();
    };
    struct Case {
        const char* line;
        const char* set;
    };
    const Case cases[] = {
        {"QDSHEET", "QDSHEET"},
        {"QDSHEET trailing", "QDSHEET"},
        {"QDAB", "QDA"},
        {"QDMULTITIMECHART", "QDMULTITIMECHART"},
        {"QDTIMECHART", "QDTIMECHART"},
        {"QDBarGraph", "QDBarGraph"},
        {"QDBARGRAPH", "-"},
        {"qdsheet", "-"},
        {"QDPAD", "QDPAD  "},
        {"QDVERYLONGSECTIONNAME", "QDVERYLONGSECTIO"},
        {"QDUNKNOWN", "-"},
        {"Q", "-"},
        {"", "-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selected(c.line), c.set) << c.line;
}

// Unlike section headers, a key must match as a whole: "ab 5" goes to "ab" although "a" was added
// first, and "a" without a blank matches nothing. Keys are cut to 16 characters too, turning
// "averyveryverylongkey" into "averyveryverylon".
TEST(LoadSetRegistryTest, KeyLineGoesToTheEntryWhoseWholeNameIsFollowedByABlank) {
    TFLRegistry registry;
    auto set =
        AddLoadSet<TGadget>(registry, "QDKEYS", [] { return static_cast<TGadget*>(nullptr); });
    auto noGet = [](TGadget&) { return 0; };
    auto noSet = [](TGadget&, std::int32_t) {};
    set.Integer("a", noGet, noSet);
    set.Integer("ab", noGet, noSet);
    set.Integer("averyveryverylongkey", noGet, noSet);
    const TFLSet& keys = set.Set();

    EXPECT_EQ(keys.EntryFor("ab 5")->Name(), "ab");
    EXPECT_EQ(keys.EntryFor("a 5")->Name(), "a");
    EXPECT_EQ(keys.EntryFor("a"), nullptr);
    EXPECT_EQ(keys.EntryFor("averyveryverylon 1")->Name(), "averyveryverylon");
    EXPECT_EQ(keys.EntryFor("abc 5"), nullptr);
    EXPECT_EQ(keys.FindEntry("ab"), keys.Entries()[1].get());
}

} // namespace
