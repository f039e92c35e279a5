#pragma once

#include "Lexer.h"
#include "Parser.h"
#include "Token.h"

#include "core/Lists.h"

#include <string_view>

// A formula compiled for evaluation: its tokens and its reverse Polish list, kept together so
// that the list never outlives the tokens it refers to. This is what the compile pass
// keeps per instrument; evaluate it with TInterpreter::Evaluate(formula.Upn).
// Movable (the tokens stay where they are), not copyable.
struct TCompiledFormula {
    TTokenList Tokens;
    TUpnList Upn;
    bool Valid = false; // lexed and parsed
    bool Empty = true;  // the source was empty after trimming

    // Empties the channel list, the reverse Polish list and the tokens (in that order), then
    // lexes and parses `source`. Channels receive every channel number met, in order, even
    // when the formula turns out invalid. Returns Valid; when false, Upn is empty.
    bool Compile(std::string_view source, TIntList& channels);
    // Empties the reverse Polish list, then the tokens.
    void Clear();
};
