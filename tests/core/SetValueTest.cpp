#include "CoreDoubles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What one way of setting a channel left behind.
struct TEffect {
    bool Processed = false;
    double Value = 0;
    std::string Text;
    int Recalculations = 0;
    std::string StrValue;
    std::vector<std::string> Console;

    bool operator==(const TEffect&) const = default;
};

struct TSetCase {
    const char* Frame; // the command whose effect SetNumber/SetText must have
    int Channel;
    bool IsText;
    double Number;
    const char* Text;
};

template <class TApply> TEffect Apply(const TSetCase& c, bool filtered, TApply&& apply) {
    TTerminal terminal;
    TRecordingConsole console;
    console.Active = true;
    terminal.SetConsole(&console);
    TPortFilter port;
    port.FilterActive = filtered;
    port.FilterLow = 100;
    port.FilterHigh = 200;
    TEchoElement numeric(terminal, c.Channel == 0 ? 1 : c.Channel);
    TEchoElement text(terminal, c.Channel == 0 ? 1 : c.Channel, ikString);
    if (c.Channel != 77) { // channel 77 has no dependents
        terminal.AddDependent(numeric.ChannelList[0], &numeric);
        terminal.AddDependent(text.ChannelList[0], &text);
    }
    terminal.Channel(c.Channel).Value = 42;
    TEffect effect;
    {
        TDecoderGuard lock(terminal.DecoderMutex());
        effect.Processed = apply(terminal, &port);
    }
    effect.Value = terminal.ChannelValue(c.Channel);
    effect.Text = terminal.ChannelText(c.Channel);
    effect.Recalculations = numeric.Recalculations;
    effect.StrValue = text.StrValue();
    effect.Console = console.Texts;
    return effect;
}

// A value from a line has exactly the effect of the command that would carry it.
TEST(SetValue, HasTheEffectsOfTheDecodedCommand) {
    const TSetCase cases[] = {
        {"#1F514;", 1, false, 514, ""},     {"#2F3.5;", 2, false, 3.5, ""},
        {"#150F7;", 150, false, 7, ""}, // inside the filter's range
        {"#250F7;", 250, false, 7, ""}, // outside it: dropped when the filter is on
        {"#20F7;", 20, false, 7, ""},   // broadcast channels always pass
        {"#77F1;", 77, false, 1, ""},   // stored, but nobody reacted
        {"#3Sidle;", 3, true, 0, "idle"},   {"#250Sx;", 250, true, 0, "x"},
        {"#0SHallo;", 0, true, 0, "Hallo"}, // the console's channel
        {"#0F2;", 0, false, 2, ""},
    };
    for (const TSetCase& c : cases)
        for (const bool filtered : {false, true}) {
            const TEffect decoded = Apply(c, filtered, [&](TTerminal& t, const TPortFilter* p) {
                return t.Decode(c.Frame, p);
            });
            const TEffect set = Apply(c, filtered, [&](TTerminal& t, const TPortFilter* p) {
                return c.IsText ? t.SetText(c.Channel, c.Text, p)
                                : t.SetNumber(c.Channel, c.Number, p);
            });
            EXPECT_EQ(set, decoded) << c.Frame << (filtered ? " filtered" : "");
        }
}

TEST(SetValue, ChannelsOutsideTheTableAreRefused) {
    TTerminal terminal;
    TDecoderGuard lock(terminal.DecoderMutex());
    EXPECT_FALSE(terminal.SetNumber(1000, 1, nullptr));
    EXPECT_FALSE(terminal.SetNumber(-1, 1, nullptr));
    EXPECT_FALSE(terminal.SetText(1000, "x", nullptr));
}

} // namespace
