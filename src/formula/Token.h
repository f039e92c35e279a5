#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TUPNStack;
class TSheetSwitch;

// Token kinds. 6 is not used.
enum : std::int32_t {
    tkInt = 1,
    tkReal = 2,
    tkString = 3,
    tkOperator = 4,
    tkFunction = 5,
    tkChannel = 7,
};

// Evaluation routines of the tables: each replaces its operands on the stack by its
// result. Function routines get the argument count of their token and the sheet switch, which
// only "sheet" uses.
using TOperatorRoutine = void (*)(TUPNStack& stack);
using TFunctionRoutine = void (*)(TUPNStack& stack, int argCount, TSheetSwitch& sheets);

// One lexical unit of a formula. Tokens are owned by their token list (TTokenList); the reverse
// Polish list (TUpnList) only refers to them. The concrete class follows from Kind, so the
// interpreter dispatches with a switch and a static_cast rather than a virtual call.
class TToken {
public:
    explicit TToken(std::int32_t kind) : Kind(kind) {}
    TToken(const TToken&) = delete;
    TToken& operator=(const TToken&) = delete;
    virtual ~TToken() = default;

    const std::int32_t Kind;
};

// An integer literal, and the -1 that the parser inserts for a leading minus.
class TIntToken final : public TToken {
public:
    explicit TIntToken(std::int32_t value) : TToken(tkInt), IntValue(value) {}
    std::int32_t IntValue;
};

// A number literal with a decimal separator ("2,5" or "2.5").
class TRealToken final : public TToken {
public:
    explicit TRealToken(double value) : TToken(tkReal), RealValue(value) {}
    double RealValue;
};

// A string literal; the language has no string operand, so the parser refuses it.
class TStringToken final : public TToken {
public:
    explicit TStringToken(std::string value) : TToken(tkString), StringValue(std::move(value)) {}
    std::string StringValue;
};

// An operator or separator of the operator table; Routine is null for "=", "(", ")", "," and ";".
// The parser turns a leading "-" into "*" in place (OpIndex and Routine change).
class TOperatorToken final : public TToken {
public:
    TOperatorToken(std::int32_t opIndex, TOperatorRoutine routine)
        : TToken(tkOperator), OpIndex(opIndex), Routine(routine) {}
    std::int32_t OpIndex;
    TOperatorRoutine Routine;
};

// A function of the function table; ArgCount is 0 from the lexer and set by the parser.
class TFunctionToken final : public TToken {
public:
    TFunctionToken(std::int32_t funcIndex, TFunctionRoutine routine)
        : TToken(tkFunction), FuncIndex(funcIndex), Routine(routine) {}
    std::int32_t FuncIndex;
    TFunctionRoutine Routine;
    std::int32_t ArgCount = 0;
};

// A channel reference "#n"; the lexer creates it only for 0 <= n <= 999.
class TChannelToken final : public TToken {
public:
    explicit TChannelToken(std::int32_t channel) : TToken(tkChannel), Channel(channel) {}
    std::int32_t Channel;
};

// The token list owns its tokens; the reverse Polish list refers to tokens of one token list and
// must be emptied before that list is cleared or destroyed.
using TTokenList = std::vector<std::unique_ptr<TToken>>;
using TUpnList = std::vector<TToken*>;

// Readable text of a token: "#3", "2", "2.5", "'abc'", "+", "max". For tests and the trace.
std::string TokenText(const TToken& token);
// The tokens' texts separated by single blanks, e.g. "#1 2 #3 * +".
std::string TokenListText(const TTokenList& tokens);
std::string UpnText(const TUpnList& upn);
