#include "instruments/base/OutputCommand.h"

#include "core/TranslateNoop.h"

TOutputCommand BuildOutputCommand(int channel, char type, std::string_view valueText) {
    TOutputCommand result;
    for (const char c : valueText) {
        if (c == ';') {
            result.Refusal = TCommandRefusal::Semicolon;
            return result;
        }
        if (static_cast<unsigned char>(c) < 32) {
            result.Refusal = TCommandRefusal::ControlCharacter;
            return result;
        }
    }
    // Appended, not "#" + ...: GCC 12 warns falsely (-Wrestrict) on that insert at -O2.
    std::string command = "#";
    command += std::to_string(channel);
    command += type;
    command += valueText;
    command += ';';
    // The device counts bytes on the wire, so the limit is on the encoded command; a refusal
    // never cuts a text, so no character is split.
    if (command.size() > MaxCommandBytes) {
        result.Refusal = TCommandRefusal::TooLong;
        return result;
    }
    result.Text = std::move(command);
    return result;
}

std::string RefusalText(TCommandRefusal refusal) {
    switch (refusal) {
    case TCommandRefusal::Semicolon:
        return QT_TRANSLATE_NOOP("TQDElement", "Nicht gesendet: Der Text enthält \";\".");
    case TCommandRefusal::ControlCharacter:
        return QT_TRANSLATE_NOOP("TQDElement",
                                 "Nicht gesendet: Der Text enthält ein Steuerzeichen.");
    case TCommandRefusal::TooLong:
        return QT_TRANSLATE_NOOP("TQDElement",
                                 "Nicht gesendet: Der Befehl ist länger als 255 Zeichen.");
    case TCommandRefusal::None:
        break;
    }
    return {};
}
