/*
 * Runs the general settings through the same two routes a program would use: text lines read and
 * written through the QDGENERAL load set, and direct setter calls. The fixture ties a TSettings
 * object to its own registry and records the signals of the two flags, so a test can compare
 * stored value, notification, written text and the project's modified mark. That mark and
 * CurrentObject are global, so both are reset around each test. The load set order tests need no
 * fixture: they register sets that have little more than a name and check the order, the default
 * general set and the refusal of clashing names.
 */
#include "project/Settings.h"

#include "project/FileWriter.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectModified.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // The load set is built first, because Set() looks it up by name and dereferences the result.
    // The modified mark is cleared last, so that a test starts from false whatever ran before it.
    void SetUp() override {
        BuildGeneralLoadSet(Registry, General);
        QObject::connect(&General, &TSettings::ShowCompileStateChanged,
                         [this](bool value) { CompileStateBox.push_back(value); });
        QObject::connect(&General, &TSettings::ConsoleActiveChanged,
                         [this](bool value) { ConsoleBox.push_back(value); });
        SetProjectModified(false);
    }
    void TearDown() override {
        // CurrentObject may still point at General, which ends with this fixture, so it is emptied
        // before the next test can use it.
        CurrentObject = {};
        SetProjectModified(false);
    }

    // The key lines the writer gives, without the section header.
    std::vector<std::string> Save() {
        // Starts behind the first line break, which ends the header, and cuts at each further one.
        // The writer has to end the last line with a break too, because the next start is always
        // taken as the end plus the two characters of "\r\n".
        std::string text;
        WriteSection(Set(), Set().GetInstance(), text);
        std::vector<std::string> lines;
        for (std::size_t at = text.find("\r\n") + 2; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    bool Load(const std::string& line) {
        // The entry is handed only the text line, so the object to fill is named beforehand
        // through CurrentObject. The result is false both when no entry claims the line and when
        // the entry refuses its value.
        CurrentObject = Set().GetInstance();
        TFLEintrag* entry = Set().EntryFor(line);
        return entry != nullptr && entry->Load(line);
    }

    // Valid only after SetUp has registered the general set, since the result of Find is not
    // checked here.
    TFLSet& Set() { return *Registry.Find("QDGENERAL"); }

    TFLRegistry Registry;
    TSettings General;
    std::vector<bool> CompileStateBox;
    std::vector<bool> ConsoleBox;
};

TEST_F(SettingsTest, NewSettingsWriteBothKeysInOrder) {
    EXPECT_EQ(Save(), (std::vector<std::string>{"showCompileState true", "consoleActive false"}));
}

TEST_F(SettingsTest, LoadingUpdatesTheFlagsAndTellsTheWindow) {
    EXPECT_TRUE(Load("consoleActive true"));
    EXPECT_TRUE(Load("showCompileState false"));
    // The key is known but "no" is not accepted as a flag. The flag stays false from the line
    // before, and the single value in CompileStateBox below shows that the refusal sent no signal.
    EXPECT_FALSE(Load("showCompileState no"));

    EXPECT_TRUE(General.ConsoleActive());
    EXPECT_FALSE(General.ShowCompileState());
    EXPECT_EQ(ConsoleBox, std::vector<bool>{true});
    EXPECT_EQ(CompileStateBox, std::vector<bool>{false});
    EXPECT_EQ(Save(), (std::vector<std::string>{"showCompileState false", "consoleActive true"}));
}

TEST_F(SettingsTest, OnlyAChangeMarksTheProjectAndTellsTheWindow) {
    // Both calls repeat the defaults, false and true. A setter has to compare before it stores,
    // otherwise merely showing the settings in a window could mark the project as modified.
    General.SetConsoleActive(false);
    General.SetShowCompileState(true);
    EXPECT_FALSE(ProjectModified());
    EXPECT_TRUE(ConsoleBox.empty());
    EXPECT_TRUE(CompileStateBox.empty());

    General.SetConsoleActive(true); // the user checked "Konsole aktiv"
    EXPECT_TRUE(ProjectModified());
    EXPECT_EQ(ConsoleBox, std::vector<bool>{true});
    EXPECT_EQ(Save().back(), "consoleActive true");
}

TEST_F(SettingsTest, TheRefreshIntervalTakesAnOfferedValueAndIsWrittenOnlyAwayFromItsDefault) {
    std::vector<int> shown;
    QObject::connect(&General, &TSettings::RefreshIntervalChanged,
                     [&shown](int ms) { shown.push_back(ms); });
    EXPECT_EQ(General.RefreshInterval(), 400);
    // Two lines are the two flags alone: at its default of 400 the interval is left out of the
    // section.
    EXPECT_EQ(Save().size(), 2u);

    EXPECT_TRUE(Load("refreshInterval 50"));
    EXPECT_TRUE(ProjectModified());
    EXPECT_EQ(Save().back(), "refreshInterval 50");
    // From 50, neither 60 nor the lowest int changes the interval, so they add nothing to the
    // list. 190 becomes 200 and the highest int becomes 400, which gives 50, 200, 400. Back at
    // 400, the key disappears from the saved text again.
    General.SetRefreshInterval(60);
    General.SetRefreshInterval(-2147483647 - 1);
    General.SetRefreshInterval(190);
    General.SetRefreshInterval(2147483647);
    EXPECT_EQ(shown, (std::vector<int>{50, 200, 400}));
    EXPECT_EQ(Save(), (std::vector<std::string>{"showCompileState true", "consoleActive false"}));
}

TEST_F(SettingsTest, TheStaleTimeIsOffByDefaultAndWrittenOnlyWhenSet) {
    std::vector<int> shown;
    QObject::connect(&General, &TSettings::StaleAfterChanged,
                     [&shown](int seconds) { shown.push_back(seconds); });
    EXPECT_EQ(General.StaleAfter(), 0);
    // Kept for the end of the test, where a stale time of 0 must give exactly this text again.
    const std::vector<std::string> untouched = Save();
    EXPECT_EQ(untouched.size(), 2u);

    EXPECT_TRUE(Load("staleAfter 30"));
    EXPECT_TRUE(ProjectModified());
    EXPECT_EQ(Save().back(), "staleAfter 30");
    // A file may hold anything: below a second is off, above an hour an hour.
    struct TCase {
        int Given;
        int Kept;
    };
    // The order matters: each kept value differs from the one before it (30, then 3600, 1, 0,
    // 3600, 0), so every call must send a signal and the recorded list can be compared whole. The
    // lowest int is written as a subtraction because 2147483648 does not fit an int literal.
    for (const TCase& c : {TCase{3601, 3600}, TCase{1, 1}, TCase{-5, 0}, TCase{2147483647, 3600},
                           TCase{-2147483647 - 1, 0}}) {
        General.SetStaleAfter(c.Given);
        EXPECT_EQ(General.StaleAfter(), c.Kept) << c.Given;
    }
    EXPECT_EQ(shown, (std::vector<int>{30, 3600, 1, 0, 3600, 0}));
    EXPECT_EQ(Save(), untouched);
}

TEST(LoadSetOrderTest, SetsRegisterInTheirFixedOrderWithTheGeneralSetByDefault) {
    TFLRegistry registry;
    // Only names and their order are compared, so typeid(void) serves as the type of each set.
    auto builder = [](const char* name) {
        return [name](TFLRegistry& r) { r.CreateSet(name, typeid(void)); };
    };
    // General is left unset on purpose, which makes RegisterLoadSets fall back to its own general
    // set. The fields are filled in another order than the expected one, so the result shows the
    // fixed order and not that of the assignments.
    TLoadSetBuilders builders;
    builders.Instruments = {{"QDNUMERICDISP", builder("QDNUMERICDISP")},
                            {"QDNUMERICOUT", builder("QDNUMERICOUT")}};
    builders.ComPort = builder("QDCOMPORT");
    builders.Sheet = builder("QDSHEET");
    RegisterLoadSets(registry, builders);

    std::vector<std::string> names;
    for (const auto& set : registry.Sets())
        names.push_back(set->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"QDSHEET", "QDGENERAL", "QDCOMPORT", "QDNUMERICDISP",
                                               "QDNUMERICOUT"}));
    // The fallback set must work on the program-wide Settings() object, not on a copy.
    CurrentObject = registry.Find("QDGENERAL")->GetInstance();
    EXPECT_EQ(CurrentObject.Ptr, &Settings());
    CurrentObject = {};
}

// A header selects the first set whose name begins it, so a section registered after one whose
// name begins its own could never be read; the program refuses to start with such a pair.
TEST(LoadSetOrderDeathTest, ASectionThatAnEarlierNameBeginsStopsTheStart) {
    // The offscreen application runs threads; fork only what starts afresh.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // The style is a process-wide flag, so the old value is kept above and put back at the end of
    // the test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto builder = [](std::string name) {
        return [name = std::move(name)](TFLRegistry& r) { r.CreateSet(name, typeid(void)); };
    };
    auto registerInstruments = [&](std::string first, std::string second) {
        TFLRegistry registry;
        TLoadSetBuilders builders;
        // A plain set of the same name replaces the default here, so the pairs can also clash with
        // QDGENERAL without the global settings being involved.
        builders.General = builder("QDGENERAL");
        builders.Instruments = {{first, builder(first)}, {second, builder(second)}};
        RegisterLoadSets(registry, builders);
    };
    struct Case {
        const char* first;
        const char* second;
        const char* refusal; // null: both register
    };
    // The pattern expects the later name first and the earlier one after it. Blanks at the end of
    // a name do not count, so "QDPAD  " begins "QDPADDLE", and equal names clash as well. The
    // longer name may come first, as with QDLEDBAR before QDLED, and a match inside a name, as in
    // QDMULTITIMECHART, does no harm.
    const Case cases[] = {
        {"QDLED", "QDLEDBAR", "\"QDLEDBAR\".*\"QDLED\""},
        {"QDLED", "QDLED", "\"QDLED\".*\"QDLED\""},
        {"QDPAD  ", "QDPADDLE", "\"QDPADDLE\".*\"QDPAD  \""},
        {"QDGAUGE", "QDGENERALX", "\"QDGENERALX\".*\"QDGENERAL\""},
        {"QDLEDBAR", "QDLED", nullptr},
        {"QDTIMECHART", "QDMULTITIMECHART", nullptr},
    };
    // A refusal ends the process, so those cases run in a child. The others run right here, where
    // simply returning is the success.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        if (c.refusal != nullptr)
            EXPECT_DEATH(registerInstruments(c.first, c.second), c.refusal);
        else
            registerInstruments(c.first, c.second);
    }
    GTEST_FLAG_SET(death_test_style, style);
}

} // namespace
