#include "CompiledFormula.h"

bool TCompiledFormula::Compile(std::string_view source, TIntList& channels) {
    channels.Clear();
    Clear();
    TLexer lexer;
    lexer.Tokenise(source, Tokens, channels);
    Empty = lexer.LexEmpty;
    if (!lexer.LexOk)
        return false; // Upn stays empty: it never refers to tokens of a failed lex
    TParser parser;
    Valid = parser.Parse(Tokens, Upn);
    return Valid;
}

void TCompiledFormula::Clear() {
    Valid = false;
    Empty = true;
    Upn.clear();
    TLexer::ClearTokens(Tokens);
}
