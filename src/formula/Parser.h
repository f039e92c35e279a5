#pragma once

#include "Token.h"

#include <cstddef>
#include <string_view>

// Checks a token list from TLexer against the formula grammar and writes the same tokens in
// reverse Polish order: recursive descent, priority climbing for binary operators,
// operators of equal priority associate to the left. Keeps no state between calls apart from
// ParseOk.
class TParser {
public:
    // Nesting of expressions (brackets, function arguments, signs) deeper than this is refused,
    // so no token list can exhaust the call stack. A formula of 255 characters stays far below.
    static constexpr int MaxDepth = 256;

    // Empties `upn`, then fills it with references to tokens of `tokens`. Returns ParseOk; on
    // failure `upn` is left empty. The token list is not const: a leading minus is rewritten
    // in place into "*" and a new integer token -1 is inserted before it, so -X is (-1)*X with X
    // the first operand. The token list keeps ownership and must outlive the use of `upn`.
    // Tokens after a top-level ")" or ";" are not examined (#1+2)*5 evaluates #1+2).
    bool Parse(TTokenList& tokens, TUpnList& upn);

    bool ParseOk = false;

private:
    bool Expression();
    bool Operator();
    bool Operand();
    bool Bracket();
    bool Function();
    bool UnaryMinus();

    [[nodiscard]] bool AtEnd() const { return Position >= Tokens->size(); }
    [[nodiscard]] TToken* Current() const { return (*Tokens)[Position].get(); }
    // Null unless the current token is an operator.
    [[nodiscard]] const class TOperatorToken* CurrentOperator() const;
    bool Fail(std::string_view error);
    bool FailWrongOperator(std::string_view prefix, const TOperatorToken& op);

    TTokenList* Tokens = nullptr;
    TUpnList* Upn = nullptr;
    std::size_t Position = 0;
    int Depth = 0;
};
