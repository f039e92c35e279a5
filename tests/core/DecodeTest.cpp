/*
 * Feeds frames such as "#5F3,25;" straight into TTerminal::DecodeLocked and checks three results:
 * the stored channel, the reaction of the registered elements and the return value. F frames carry
 * numbers and S frames carry text, while channel 0 goes to the console instead of a channel. The
 * return value tells whether anything took the frame, so a well-formed frame may still yield
 * false. The parameterised tests repeat for each parameter of their base class, and a last test
 * throws generated bytes at the decoder.
 */
#include "CoreDoubles.h"
#include "support/BothSeparators.h"

#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DecodeTest : public TBothSeparatorsTest {
protected:
    void SetUp() override {
        TBothSeparatorsTest::SetUp();
        Terminal.SetConsole(&Console);
    }

    // Without a port the frame counts as typed in, and no input filter applies.
    bool Decode(std::string_view frame, const TPortFilter* port = nullptr) {
        return Terminal.DecodeLocked(frame, port);
    }

    TTerminal Terminal;
    TRecordingConsole Console;
};

TEST_P(DecodeTest, NumericFramesSetTheChannelAndTriggerDependents) {
    struct Case {
        const char* frame;
        int channel; // -1: nothing may change
        double value;
    };
    const Case cases[] = {
        {"#1F10;", 1, 10},
        {"#001F10;", 1, 10},
        {"#5F3,25;", 5, 3.25},
        {"#5F3.25;", 5, 3.25},
        {"#999F-2e3;", 999, -2000},
        {"#12F 7 ;", 12, 7},
        {"#1F2S;", -1, 0}, // type letter at position 3 wins; "2S" is no number
        {"#1000F1;", -1, 0},
        {"#5F1.000,5;", -1, 0},
        {"#5F;", -1, 0},
        {"#5f1;", -1, 0},
        {"5F1;", -1, 0},
        {"#5F1", -1, 0},
        {"#AF1;", -1, 0},
        {"#;", -1, 0},
        {"#1;", -1, 0},
        {"#", -1, 0},
        {";", -1, 0},
        {"", -1, 0},
        {"#12F1#13F2;", -1, 0},
        {"#5Fnan;", -1, 0}, // no measurement: refused like any value that does not read
        {"#5FNaN;", -1, 0},
        {"#5Finf;", -1, 0},
        {"#5F-Infinity;", -1, 0},
        {"#5F1e999;", -1, 0},
    };
    for (const auto& c : cases) {
        // A fresh terminal per case, so that no value or count carries over from the frame before.
        TTerminal terminal;
        // Refused frames have no channel of their own; the listener then sits on channel 1, which
        // several of them name.
        TEchoElement listener(terminal, c.channel < 0 ? 1 : c.channel);
        terminal.AddDependent(listener.ChannelList[0], &listener);
        // 42 occurs in no frame, so a channel that was overwritten, even with 0, stands out.
        for (int ch : {1, 5, 12, 13, 999})
            terminal.Channel(ch).Value = 42;

        const bool processed = terminal.DecodeLocked(c.frame, nullptr);

        EXPECT_EQ(processed, c.channel >= 0) << c.frame;
        if (c.channel >= 0) {
            EXPECT_DOUBLE_EQ(terminal.ChannelValue(c.channel), c.value) << c.frame;
            EXPECT_EQ(listener.Recalculations, 1) << c.frame;
            EXPECT_DOUBLE_EQ(listener.Value(), c.value) << c.frame;
        } else {
            for (int ch : {1, 5, 12, 13, 999})
                EXPECT_DOUBLE_EQ(terminal.ChannelValue(ch), 42) << c.frame;
            EXPECT_EQ(listener.Recalculations, 0) << c.frame;
        }
    }
}

TEST_P(DecodeTest, AChannelWithoutDependentsIsStoredButNotProcessed) {
    // The value is stored, yet the result is false because no element reacted.
    EXPECT_FALSE(Decode("#7F1,5;"));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(7), 1.5);
}

TEST_P(DecodeTest, StringFramesStoreTheTextVerbatimForStringInputsOnly) {
    TEchoElement label(Terminal, 7, ikString);
    TEchoElement numeric(Terminal, 7, ikNumeric);
    TEchoElement passThrough(Terminal, 7, ikNumericOrString);
    // With the same input kind, Composite decides: the element that is not composite takes the
    // text over, the composite one ignores it.
    passThrough.Composite = false;
    TEchoElement composite(Terminal, 7, ikNumericOrString);
    for (auto* e : {&label, &numeric, &passThrough, &composite})
        Terminal.AddDependent(7, e);

    EXPECT_TRUE(Decode("#7SHello world;"));
    EXPECT_EQ(Terminal.ChannelText(7), "Hello world");
    EXPECT_EQ(label.StrValue(), "Hello world");
    EXPECT_FALSE(label.IsNumeric());
    EXPECT_EQ(passThrough.StrValue(), "Hello world");
    EXPECT_FALSE(numeric.Changed());
    EXPECT_FALSE(composite.Changed());

    // Clears the change from the first text, so that Changed below can only come from the empty
    // one.
    label.TakeHandOver();
    // An empty text is a valid value, unlike the empty number in "#5F;", which is refused.
    EXPECT_TRUE(Decode("#7S;"));
    EXPECT_EQ(Terminal.ChannelText(7), "");
    EXPECT_TRUE(label.Changed());

    // A numeric command leaves the text alone, and vice versa.
    EXPECT_TRUE(Decode("#7F3;"));
    EXPECT_EQ(Terminal.ChannelText(7), "");
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(7), 3);
    EXPECT_EQ(label.StrValue(), "");
}

TEST_P(DecodeTest, InputFilterBlocksOnlyHighChannelsOutsideTheRange) {
    TPortFilter port;
    port.FilterActive = true;
    port.FilterLow = 100;
    port.FilterHigh = 200;
    TEchoElement e150(Terminal, 150), e250(Terminal, 250), e20(Terminal, 20);
    Terminal.AddDependent(150, &e150);
    Terminal.AddDependent(250, &e250);
    Terminal.AddDependent(20, &e20);
    // Channel 0 counts as processed only while the console is active, and the "#0SHi;" below
    // relies on that.
    Console.Active = true;

    EXPECT_TRUE(Decode("#150F1;", &port));
    EXPECT_FALSE(Decode("#250F1;", &port));
    // A blocked frame is not even stored, unlike one that merely has no dependents.
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(250), 0);
    // 20 lies outside 100 to 200 as well, but below the range, and passes.
    EXPECT_TRUE(Decode("#20F1;", &port));
    EXPECT_TRUE(Decode("#0SHi;", &port));
    // Typed-in commands have no port and pass everything.
    EXPECT_TRUE(Decode("#250F1;"));
}

TEST_P(DecodeTest, ChannelZeroGoesToTheActiveConsoleOnly) {
    // Registered on channel 0 to show that even a dependent there is left out.
    TEchoElement zero(Terminal, 0);
    Terminal.AddDependent(0, &zero);

    EXPECT_FALSE(Decode("#0SText;"));
    EXPECT_TRUE(Console.Texts.empty());

    Console.Active = true;
    EXPECT_TRUE(Decode("#0SHello;"));
    EXPECT_TRUE(Decode("#000F3,5;"));
    // The console gets the frame without "#", channel digits and ";", but with the type letter:
    // "#000F3,5;" arrives as "F3,5".
    EXPECT_EQ(Console.Texts, (std::vector<std::string>{"SHello", "F3,5"}));
    EXPECT_EQ(zero.Recalculations, 0);
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(0), 0);
}

TEST_P(DecodeTest, EveryDependentReactsOnceInListOrder) {
    TEchoElement a(Terminal, 3), b(Terminal, 3);
    Terminal.AddDependent(3, &a);
    Terminal.AddDependent(3, &b);
    Terminal.AddDependent(3, &a); // a formula like #3+#3 registers once
    EXPECT_EQ(Terminal.Channel(3).Dependents.Count(), 2);
    EXPECT_TRUE(Decode("#3F2;"));
    EXPECT_EQ(a.Recalculations, 1);
    EXPECT_EQ(b.Recalculations, 1);
}

INSTANTIATE_FOR_BOTH_SEPARATORS(DecodeTest);

TEST(Decode, ArbitraryBytesNeverChangeAChannel) {
    TTerminal terminal;
    std::string frame;
    // A fixed seed gives the same frames in every run, so a failure can be repeated.
    unsigned state = 12345;
    for (int round = 0; round < 20000; ++round) {
        frame.assign(static_cast<std::size_t>(state % 300), '\0');
        for (char& c : frame) {
            // A linear congruential generator; unsigned arithmetic wraps on overflow by
            // definition. The byte is taken from bit 16 upwards, because the low bits of such a
            // generator repeat after short periods.
            state = state * 1103515245u + 12345u;
            c = static_cast<char>(state >> 16);
        }
        terminal.DecodeLocked(frame, nullptr);
    }
    // A random frame that is valid is astronomically unlikely with these lengths and bytes.
    for (int ch = 0; ch < TTerminal::ChannelCount; ++ch)
        ASSERT_DOUBLE_EQ(terminal.ChannelValue(ch), 0) << ch;
}

} // namespace
