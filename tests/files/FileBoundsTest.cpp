// Numbers at the ends of what the file format allows, through the loader into every kind, and
// the one general setting that a file holds only when it differs from its default.
#include "FilesFixture.h"

#include "instruments/controls/QDSwitch.h"

namespace FilesTesting {
namespace {

std::vector<std::string> InstrumentSections() {
    std::vector<std::string> sections;
    TLoadSetBuilders builders;
    AddInstrumentLoadSetBuilders(builders);
    for (const TSectionBuilder& builder : builders.Instruments)
        sections.push_back(builder.Section);
    return sections;
}

// Each kind is loaded with each case; the sums inside the setters, layouts and painting must
// stay inside int (the sanitizer lane runs this), and what is kept lies in the placement range.
TEST_F(FilesTest, ExtremePlacementsFramesAndCountsLoadClampedIntoEveryKind) {
    constexpr int Max = TQDElement::MaxPlacement;
    struct Case {
        const char* keys;
        int left;
        int top;
    };
    const Case cases[] = {
        {"position x=-2147483648 y=-2147483648\r\nsize x=-2147483648 y=-2147483648\r\n"
         "framewidth -2147483648\r\n",
         -Max, -Max},
        {"position x=-9001 y=-2000000000\r\nsize x=-1 y=-9001\r\nframewidth -1\r\n", -Max, -Max},
        // Above the range a value is ignored: the one before it stays.
        {"position x=7 y=8\r\nposition x=2147483647 y=2147483647\r\n"
         "size x=2147483647 y=2147483647\r\nframewidth 2147483647\r\n",
         7, 8},
        {"position x=7 y=8\r\nposition x=9001 y=4294967295\r\nsize x=9001 y=9001\r\n"
         "framewidth 9001\r\n",
         7, 8},
    };
    for (const std::string& section : InstrumentSections()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(section + "\n" + c.keys);
            const std::string count = section == "QDSWITCH" ? "switchQty 2000000000\r\n" : "";
            ASSERT_EQ(LoadText(section + "\r\n" + c.keys + count), TLoadResult::Ok);
            auto* element = ElementAt<TQDElement>(0, 0);
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(element->GetLeft(), c.left);
            EXPECT_EQ(element->GetTop(), c.top);
            EXPECT_GE(element->GetWidth(), 0);
            EXPECT_GE(element->GetHeight(), 0);
            EXPECT_LE(element->GetWidth(), 2 * Max);
            EXPECT_LE(element->GetHeight(), 2 * Max);
            if (auto* bar = dynamic_cast<TQDSwitch*>(element)) {
                EXPECT_EQ(bar->GetSwitchQty(), TQDSwitch::MaxSwitches);
            }
            element->grab(QRect(0, 0, 300, 300));
            // A paste copies every value through the same setters.
            FreeElement(element->Duplicate());
            // What was kept is written and read back as it is.
            const std::string saved = SavedText();
            ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
            EXPECT_EQ(SavedText(), saved);
        }
    }
}

TEST_F(FilesTest, PlacementsAtTheEndsOfTheRangeComeBackByteForByte) {
    const std::string text = "QDNUMERICDISP\r\nposition x=-9000 y=9000\r\nsize x=9000 y=9000\r\n";
    ASSERT_EQ(LoadText(text), TLoadResult::Ok);
    const std::string saved = SavedText();
    EXPECT_NE(saved.find("position x=-9000 y=9000\r\nsize x=9000 y=9000\r\n"), std::string::npos);
    ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
    EXPECT_EQ(SavedText(), saved);
}

TEST_F(FilesTest, TheRefreshIntervalIsInTheFileOnlyAwayFromItsDefault) {
    const std::string general = "QDGENERAL\r\nshowCompileState true\r\nconsoleActive false\r\n";
    struct Case {
        std::string key; // the line in the file, if any
        int interval;
        std::string written;
    };
    const Case cases[] = {
        {"", 400, ""},
        {"refreshInterval 50\r\n", 50, "refreshInterval 50\r\n"},
        {"refreshInterval 200\r\n", 200, "refreshInterval 200\r\n"},
        {"refreshInterval 400\r\n", 400, ""},
        // Another number takes the nearest interval offered.
        {"refreshInterval 90\r\n", 100, "refreshInterval 100\r\n"},
        {"refreshInterval -2147483648\r\n", 50, "refreshInterval 50\r\n"},
        {"refreshInterval 2147483647\r\n", 400, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Loaded after a project at another interval: a file without the key means the default.
        Settings().SetRefreshInterval(c.interval == 50 ? 100 : 50);
        ASSERT_EQ(LoadText(general + c.key), TLoadResult::Ok);
        EXPECT_EQ(Settings().RefreshInterval(), c.interval);
        const std::string saved = SavedText();
        EXPECT_EQ(saved.substr(0, saved.find("QD", 2)), general + c.written);
    }
}

TEST_F(FilesTest, TheStaleTimeIsInTheFileOnlyWhenSetAndNeverOutlivesItsProject) {
    const std::string general = "QDGENERAL\r\nshowCompileState true\r\nconsoleActive false\r\n";
    ASSERT_EQ(LoadText(general + "staleAfter 90\r\n"), TLoadResult::Ok);
    EXPECT_EQ(Settings().StaleAfter(), 90);
    const std::string saved = SavedText();
    EXPECT_EQ(saved.substr(0, saved.find("QD", 2)), general + "staleAfter 90\r\n");

    ASSERT_EQ(LoadText(general), TLoadResult::Ok);
    EXPECT_EQ(Settings().StaleAfter(), 0);
    const std::string plain = SavedText();
    EXPECT_EQ(plain.substr(0, plain.find("QD", 2)), general);
}

} // namespace
} // namespace FilesTesting
