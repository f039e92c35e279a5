#pragma once

#include "core/ElementCore.h"
#include "core/PortHub.h"
#include "core/Terminal.h"
#include "core/TerminalView.h"

#include <string>
#include <vector>

// An instrument whose formula is "the channel's value": enough to see who reacted.
class TEchoElement : public TElementCore {
public:
    // Sets by hand what a formula would yield. The caller still has to register the element with
    // AddDependent, or no frame will reach it.
    TEchoElement(TTerminal& terminal, int channel, std::int32_t kind = ikNumeric)
        : Terminal(terminal) {
        InputKind = kind;
        Valid = true;
        ChannelList.Add(channel);
    }
    void RecalculateNumeric() override {
        // Counted before the check, so a call that sets no value shows up as well.
        ++Recalculations;
        if (Valid && (InputKind == ikNumeric || InputKind == ikNumericOrString))
            SetValue(Terminal.ChannelValue(ChannelList[0]));
    }
    int Recalculations = 0;

private:
    // Only a reference: the terminal must outlive the element.
    TTerminal& Terminal;
};

class TRecordingConsole : public TConsoleSink {
public:
    bool Active = false;
    std::vector<std::string> Texts;
    bool ConsoleActive() const override { return Active; }
    // Copies the text, since a string_view may not be valid after the call.
    void ConsoleText(std::string_view text) override { Texts.emplace_back(text); }
};
