#pragma once

#include <string>
#include <string_view>

// Builds the commands that instruments send: "#" + channel + type letter + value text + ";".
// Every command made from typed or forwarded text goes through here, so that no text can end
// a command early and smuggle in a second one, and no command is longer than a device frames.

// Why a command could not be built; None when it could.
enum class TCommandRefusal { None, Semicolon, ControlCharacter, TooLong };

struct TOutputCommand {
    std::string Text; // empty when refused
    TCommandRefusal Refusal = TCommandRefusal::None;
    [[nodiscard]] bool Ok() const { return Refusal == TCommandRefusal::None; }
};

// A device frames at most this many bytes from '#' to ';'.
constexpr std::size_t MaxCommandBytes = 255;

// `type` is 'F' or 'S'. A ';' or a character below 32 in the value text, or a command longer
// than MaxCommandBytes, refuses it. A '#' stays allowed: it does not restart a frame.
TOutputCommand BuildOutputCommand(int channel, char type, std::string_view valueText);

// The short reason shown to the user, as the untranslated source of context "TQDElement";
// empty for None.
std::string RefusalText(TCommandRefusal refusal);
