/*
 * Turns single tokens and whole token lists into readable text. The kind stored in a token picks
 * the cast, and operator and function names are looked up in the formula tables by index. Both
 * list functions share one joining template, which asks for each token's text in turn.
 */
#include "Token.h"

#include "FormulaTables.h"

#include <charconv>

namespace {

// A template because one list holds unique_ptr and the other raw pointers; dereferencing works for
// both, but neither may contain null.
template <class List> std::string JoinTexts(const List& list) {
    std::string text;
    for (const auto& token : list) {
        if (!text.empty())
            text += ' ';
        text += TokenText(*token);
    }
    return text;
}

} // namespace

std::string TokenText(const TToken& token) {
    switch (token.Kind) {
    case tkInt:
        return std::to_string(static_cast<const TIntToken&>(token).IntValue);
    case tkReal: {
        char buffer[64];
        // Writes the shortest digits that read back as the same double, with a point in any
        // locale: 2.5 gives "2.5", and 2.0 gives "2", just like an integer token.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer,
                                       static_cast<const TRealToken&>(token).RealValue);
        return ec == std::errc() ? std::string(buffer, end) : std::string("?");
    }
    case tkString:
        return "'" + static_cast<const TStringToken&>(token).StringValue + "'";
    case tkOperator: {
        const TOperatorEntry* entry =
            OperatorEntry(static_cast<const TOperatorToken&>(token).OpIndex);
        return entry != nullptr ? std::string(entry->Name) : std::string("?");
    }
    case tkFunction: {
        const TFunctionEntry* entry =
            FunctionEntry(static_cast<const TFunctionToken&>(token).FuncIndex);
        return entry != nullptr ? std::string(entry->Name) : std::string("?");
    }
    case tkChannel: {
        // Appended, not "#" + ...: GCC 12 warns falsely (-Wrestrict) on that insert at -O2.
        std::string text = "#";
        text += std::to_string(static_cast<const TChannelToken&>(token).Channel);
        return text;
    }
    default:
        return "?";
    }
}

std::string TokenListText(const TTokenList& tokens) {
    return JoinTexts(tokens);
}

std::string UpnText(const TUpnList& upn) {
    return JoinTexts(upn);
}
