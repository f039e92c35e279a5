/*
 * Checks an element that takes values from one channel formula and sends them on through another.
 * Frames go into Terminal.DecodeLocked, the element evaluates its source, and a result that may be
 * forwarded ends up as a command in the recording hub, where the tests pick it up with Take. The
 * forwarding tests compile the formulas and connect the terminal before they feed a frame, unless
 * a case is meant to stay disconnected. The other tests cover layout, compile colours, saved keys
 * and the property list.
 */
#include "InstrumentFixture.h"

#include "core/PortHub.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/extended/QDInOut.h"

#include <QLabel>
#include <QPixmap>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Interfaces that open at once and record what is sent to them.
class TRecordingHub : public TPortHub {
public:
    void BeginConnectAll() override {}
    TConnectOutcome PollConnectAll() override { return TConnectOutcome::Connected; }
    void DisconnectAll() override {}
    void StartAllReaders() override {}
    bool AnyConnectionLost() override { return false; }
    bool SendToPorts(int, std::string_view text) override {
        std::lock_guard lock(Lock);
        Sent.emplace_back(text);
        return true;
    }
    void HideAllResults() override {}
    std::vector<std::string> Take() {
        std::lock_guard lock(Lock);
        // Hands out the texts and leaves an empty list, so each case sees only what its own frame
        // caused.
        return std::exchange(Sent, {});
    }

private:
    std::mutex Lock;
    std::vector<std::string> Sent;
};

class InOutTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        Set = InstrumentLoadSets().Find("QDINOUT");
        ASSERT_NE(Set, nullptr);
        SetCurrentHost(Sheet.get());
        Sheet->Widget.show(); // hidden widgets get their resize events only when shown
        Terminal.SetPorts(&Hub);
    }
    void TearDown() override {
        // Hub is a member of this fixture and dies with it, so the terminal disconnects while the
        // hub is still set and then lets go of the pointer.
        Terminal.Disconnect();
        Terminal.SetPorts(nullptr);
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }
    void Connect() {
        // A single poll is enough because the hub reports Connected at the first one.
        Terminal.Connect();
        Terminal.PollConnection();
        ASSERT_TRUE(Terminal.Connected());
    }

    TFLSet* Set = nullptr;
    TRecordingHub Hub;
};

TEST_F(InOutTest, CreationLooksAsDescribedAndTheNameLineFolds) {
    auto* inOut = new TQDInOut(Sheet.get());
    EXPECT_EQ(inOut->size(), QSize(120, 60));
    EXPECT_EQ(inOut->GetFrameWidth(), 4);
    EXPECT_EQ(inOut->GetBckGndColor(), TQDInOut::PanelColor);
    EXPECT_EQ(inOut->GetDenom(), "E/A-Kanal");
    EXPECT_EQ(inOut->NameLabelWidget()->text(), "E/A-Kanal");
    EXPECT_TRUE(inOut->Streams);
    EXPECT_FALSE(inOut->InDisplayList);
    EXPECT_TRUE(inOut->EditOnly);
    EXPECT_EQ(inOut->Output().InputKind, ikOutput);
    EXPECT_TRUE(inOut->Output().SubElement);
    EXPECT_FALSE(inOut->IconWidget()->pixmap().isNull());
    for (const QLabel* label :
         {inOut->NameLabelWidget(), inOut->InLabelWidget(), inOut->OutLabelWidget()})
        EXPECT_EQ(label->textFormat(), Qt::PlainText);

    inOut->SetSource("#3*2");
    inOut->SetOutSource("#7");
    EXPECT_EQ(inOut->InLabelWidget()->text(), "#3*2");
    EXPECT_EQ(inOut->OutLabelWidget()->text(), "#7");

    struct Case {
        bool show;
        int height, inTop, outTop, iconTop;
    };
    // Each line is 20 high. Without the name line the input label moves from 20 to 0, the output
    // label from 40 to 20 and the icon from 27 to 7, and the height drops from 60 to 40.
    for (const Case& k : {Case{false, 40, 0, 20, 7}, Case{true, 60, 20, 40, 27}}) {
        inOut->SetShowDenom(k.show);
        EXPECT_EQ(inOut->height(), k.height);
        EXPECT_EQ(inOut->InLabelWidget()->y(), k.inTop);
        EXPECT_EQ(inOut->OutLabelWidget()->y(), k.outTop);
        EXPECT_EQ(inOut->IconWidget()->y(), k.iconTop);
        EXPECT_EQ(inOut->NameLabelWidget()->isHidden(), !k.show);
    }
    inOut->SetWidth(200);
    EXPECT_EQ(inOut->InLabelWidget()->width(), 197);
}

TEST_F(InOutTest, CompileStateColoursWeighBothFormulas) {
    struct Case {
        const char* in;
        const char* out;
        TColor colour;
    };
    // An output needs an input, but an input alone is valid; only two empty formulas count as
    // empty. One faulty formula, such as the unfinished #7+, makes the whole element invalid.
    const Case cases[] = {
        {"", "", TQDElement::EmptyColor},        {"#3", "", TQDElement::ValidColor},
        {"#3", "#7", TQDElement::ValidColor},    {"#3", "#7+", TQDElement::InvalidColor},
        {"#3+", "#7", TQDElement::InvalidColor}, {"", "#7", TQDElement::InvalidColor},
    };
    auto* inOut = new TQDInOut(Sheet.get());
    for (const Case& k : cases) {
        inOut->SetSource(k.in);
        inOut->SetOutSource(k.out);
        Compile();
        inOut->MarkCompileState();
        EXPECT_EQ(inOut->FramePenColor(), k.colour) << k.in << " / " << k.out;
    }
    inOut->UnmarkCompileState();
    EXPECT_EQ(inOut->FramePenColor(), TQDInOut::PanelColor);
}

TEST_F(InOutTest, ResultsAndTextsAreForwardedOnlyWhenTheyCan) {
    struct Case {
        const char* in;
        const char* out;
        bool connect;
        const char* frame;
        std::vector<std::string> sent;
    };
    // A number goes through the formula, so 4 becomes 8 with #3*2. A text passes from the plain
    // channel #3 but not through the multiplication. An empty or faulty output formula or a closed
    // connection sends nothing.
    const Case cases[] = {
        {"#3", "#7", true, "#3F12,5;", {"#7F12,5;"}},
        {"#3", "#7", true, "#3Sabc;", {"#7Sabc;"}},
        {"#3*2", "#7", true, "#3F4;", {"#7F8;"}},
        {"#3*2", "#7", true, "#3Sabc;", {}},
        {"#3", "", true, "#3F1;", {}},
        {"#3", "#7+", true, "#3F1;", {}},
        {"#3", "#7", false, "#3F1;", {}},
    };
    auto* inOut = new TQDInOut(Sheet.get());
    for (const Case& k : cases) {
        inOut->SetSource(k.in);
        inOut->SetOutSource(k.out);
        Compile();
        if (k.connect)
            Connect();
        Terminal.DecodeLocked(k.frame, nullptr);
        EXPECT_EQ(Hub.Take(), k.sent) << k.in << " / " << k.out << " " << k.frame;
        // The last case expects a closed connection although the one before it connected.
        Terminal.Disconnect();
    }
}

TEST_F(InOutTest, AForwardedTextThatCannotBeACommandIsRefusedAndCounted) {
    auto* inOut = new TQDInOut(Sheet.get());
    inOut->SetSource("#3");
    inOut->SetOutSource("#7");
    Compile();
    Connect();
    struct Case {
        std::string frame;
        std::vector<std::string> sent;
        std::uint64_t refused;
    };
    // The refused count runs on over the cases: two texts with control characters raise it to 2,
    // and the text and number after them go through without changing it.
    const Case cases[] = {
        {"#3Sa\x01b;", {}, 1},
        {"#3Stab\there;", {}, 2},
        {"#3Sfine;", {"#7Sfine;"}, 2},
        {"#3F2,5;", {"#7F2,5;"}, 2},
    };
    for (const Case& k : cases) {
        Terminal.DecodeLocked(k.frame, nullptr);
        EXPECT_EQ(Hub.Take(), k.sent) << k.frame;
        EXPECT_EQ(inOut->RefusedForwards(), k.refused) << k.frame;
    }
}

TEST_F(InOutTest, ResettingValuesSendsNothing) {
    auto* inOut = new TQDInOut(Sheet.get());
    inOut->SetSource("#3");
    inOut->SetOutSource("#7");
    Compile();
    Connect();
    // Both formulas are valid and the connection is open, so an arriving value would be forwarded
    // here; the reset value must not be.
    inOut->ResetValue(); // "Werte löschen"
    EXPECT_TRUE(Hub.Take().empty());
    EXPECT_EQ(inOut->Value(), inOut->GetInitValue());
}

TEST_F(InOutTest, FileKeysAreWrittenInOrderAndReadBack) {
    auto* inOut = new TQDInOut(Sheet.get());
    EXPECT_EQ(inOut->QDFileLoadSet, Set);
    inOut->SetSource("#3");
    inOut->SetOutSource("#7");
    // This and hideInRun differ from the state of a new element, so reading them back proves that
    // the keys had an effect.
    inOut->SetShowDenom(false);
    inOut->SetHideInRun(false);
    inOut->SetLeft(30);
    const auto keys = SavedKeys(*Set, *inOut);
    std::vector<std::string> names;
    std::vector<std::string> lines;
    for (const auto& [name, value] : keys) {
        names.push_back(name);
        lines.push_back(name + " " + value);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"denom", "inSource", "outSource", "showDenom",
                                               "position", "size", "hideInRun"}));
    auto* loaded = new TQDInOut(Sheet.get());
    ASSERT_TRUE(LoadKeys(*Set, *loaded, lines));
    EXPECT_EQ(SavedKeys(*Set, *loaded), keys);
    EXPECT_EQ(loaded->height(), 40);
    EXPECT_FALSE(loaded->EditOnly);

    auto* copy = static_cast<TQDInOut*>(inOut->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetOutSource(), "#7");
    // The original stands at 30; a duplicate does not take over that position.
    EXPECT_EQ(copy->GetLeft(), 0);
}

TEST_F(InOutTest, TheHeightOfTheSizeRowTakesNoInput) {
    const TPropertyListing& listing = TQDInOut::EEList();
    auto* inOut = new TQDInOut(Sheet.get());
    int sizeRows = 0;
    for (const TPropertyRow& row : listing.Rows) {
        if (row.Kind != TRowKind::IntPaar || row.Caption != "Abmaße")
            continue;
        ++sizeRows;
        ASSERT_TRUE(row.Editable2);
        // The height has a condition that answers no, while the width has none.
        EXPECT_FALSE(row.Editable2(listing.Resolve(inOut)));
        EXPECT_FALSE(row.Editable1);
    }
    // Without this count the test would also pass if no row matched the kind and caption.
    EXPECT_EQ(sizeRows, 1);
}

} // namespace
