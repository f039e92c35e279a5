#pragma once

#include "Token.h"

#include "core/Lists.h"

#include <string_view>

// Turns a formula text into typed tokens and collects the channels it reads.
// Keeps no state between calls apart from the two results of the last call.
class TLexer {
public:
    // Formulas hold at most 255 characters; a longer text is cut to this length first, which
    // also bounds the work of the parser.
    static constexpr int MaxSourceLength = 255;

    // Appends the tokens of `source` to `tokens` and every channel number met to `channels` (in
    // order, duplicates kept). The caller empties both first (ClearTokens; channels.Clear()),
    // after emptying any reverse Polish list that refers to the tokens. Returns LexOk.
    // On an error the tokens created so far stay in the list; nothing is raised.
    bool Tokenise(std::string_view source, TTokenList& tokens, TIntList& channels);

    // Frees all tokens, last first. Empty every reverse Polish list that refers to them before.
    static void ClearTokens(TTokenList& tokens);

    bool LexOk = false;    // the whole text was tokenised
    bool LexEmpty = false; // the text is empty after trimming (then LexOk is false)
};
