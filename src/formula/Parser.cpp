/*
 * Turns the token list into reverse Polish order by recursive descent. Expression reads an operand
 * and then operators; Operand handles values, brackets and function calls, the last two leading
 * back into Expression; Operator compares priorities to decide how far its right side extends. The
 * resulting list holds plain pointers to tokens that the token list owns, so that list must
 * outlive it. Parsing also changes the tokens: a function receives its argument count, and a
 * leading minus is rewritten as a multiplication by -1.
 */
#include "Parser.h"

#include "FormulaTables.h"
#include "FormulaTrace.h"

#include <string>

namespace {

// Accepts null, so the result of CurrentOperator can be passed straight in when the token is no
// operator.
bool IsOperator(const TOperatorToken* op, std::int32_t index) {
    return op != nullptr && op->OpIndex == index;
}

const TOperatorEntry& EntryOf(const TOperatorToken& op) {
    // Operator tokens come from the lexer, which takes their index from the table.
    static constexpr TOperatorEntry Unknown{0, nullptr, "?", 0, false};
    const TOperatorEntry* entry = OperatorEntry(op.OpIndex);
    return entry != nullptr ? *entry : Unknown;
}

// Leaves the depth counter as it found it, on every way out.
class TDepthGuard {
public:
    explicit TDepthGuard(int& depth) : Depth(depth) { ++Depth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
    ~TDepthGuard() { --Depth; }

private:
    int& Depth;
};

} // namespace

bool TParser::Parse(TTokenList& tokens, TUpnList& upn) {
    upn.clear();
    Tokens = &tokens;
    Upn = &upn;
    Position = 0;
    Depth = 0;
    ParseOk = true;
    // A failure can leave a half-built list; clearing it keeps the interpreter from running a
    // fragment.
    if (!Expression())
        upn.clear();
    Tokens = nullptr;
    Upn = nullptr;
    return ParseOk;
}

const TOperatorToken* TParser::CurrentOperator() const {
    // There must be a current token: callers test AtEnd first.
    const TToken* token = Current();
    return token->Kind == tkOperator ? static_cast<const TOperatorToken*>(token) : nullptr;
}

// Returns false so that callers can report and leave in one statement; each caller up the chain
// passes the false on.
bool TParser::Fail(std::string_view error) {
    ParseOk = false;
    FormulaTrace(error);
    return false;
}

bool TParser::FailWrongOperator(std::string_view prefix, const TOperatorToken& op) {
    ParseOk = false;
    FormulaTraceWith([&] { return std::string(prefix) + std::string(EntryOf(op).Name); });
    return false;
}

bool TParser::Expression() {
    // Counts nesting through brackets and function arguments, which bounds the recursion and with
    // it the use of the call stack.
    TDepthGuard guard(Depth);
    if (Depth > MaxDepth)
        return Fail("Parser: Nesting too deep");
    if (AtEnd())
        return Fail("Parser: Statement incomplete");
    // A minus sign is accepted only here, at the start of an expression, so 3*(-2) parses but 3*-2
    // does not.
    if (IsOperator(CurrentOperator(), opSubtract)) {
        if (!UnaryMinus())
            return false;
    } else if (!Operand()) {
        return false;
    }
    while (true) {
        if (AtEnd())
            return true;
        const TOperatorToken* op = CurrentOperator();
        if (op == nullptr)
            return Fail("Unclassifiable statement, expected operator");
        // The stop token is not consumed: Bracket and Function look at it to decide how to go on.
        if (op->OpIndex == opClose || op->OpIndex == opSemicolon)
            return true;
        if (!Operator())
            return false;
    }
}

bool TParser::Operator() {
    // The cast needs no test, because both callers have already found an operator at this
    // position.
    auto* op = static_cast<TOperatorToken*>(Current());
    const TOperatorEntry& entry = EntryOf(*op);
    if (!entry.Binary)
        return Fail("Unclassifiable statement, missing or wrong operator");
    ++Position;
    if (!Operand())
        return false;
    while (!AtEnd()) {
        const TOperatorToken* next = CurrentOperator();
        if (next == nullptr)
            return Fail("Unclassifiable statement, expected operator");
        // Equal priority stops as well, which groups from the left: 8-3-2 becomes 8 3 - 2 -,
        // giving 3, and 2^3^2 is 64. Since each nested call needs a strictly higher priority, this
        // recursion goes only as deep as there are priority levels.
        if (EntryOf(*next).Priority <= entry.Priority)
            break;
        if (!Operator())
            return false;
    }
    // Added after both operands, so 1+2*3 comes out as 1 2 3 * +.
    Upn->push_back(op);
    return true;
}

bool TParser::Operand() {
    if (AtEnd())
        return Fail("Parser: Statement incomplete");
    TToken* token = Current();
    switch (token->Kind) {
    case tkInt:
    case tkReal:
    case tkChannel:
        Upn->push_back(token);
        ++Position;
        return true;
    case tkFunction:
        return Function();
    case tkOperator:
        if (IsOperator(CurrentOperator(), opOpen))
            return Bracket();
        break;
    default:
        break;
    }
    return Fail("Unclassifiable statement, expected operand");
}

bool TParser::Bracket() {
    // Brackets leave nothing in the output; they act only through the order in which the inner
    // tokens are added.
    ++Position; // "("
    if (!Expression())
        return false;
    // Expression stops only at the end, at ")" or at ";".
    if (AtEnd() || !IsOperator(CurrentOperator(), opClose))
        return Fail("Closing bracket expected");
    ++Position;
    return true;
}

bool TParser::Function() {
    auto* function = static_cast<TFunctionToken*>(Current());
    ++Position;
    if (AtEnd())
        return Fail("Parser: Statement incomplete");
    // Brackets are required even without arguments, as in pi().
    if (!IsOperator(CurrentOperator(), opOpen))
        return Fail("Parser: Expected '(' ");
    ++Position;
    if (AtEnd())
        return Fail("Parser: Statement incomplete");
    int count = 0;
    if (!IsOperator(CurrentOperator(), opClose)) {
        while (true) {
            if (!Expression())
                return false;
            ++count;
            if (AtEnd())
                return Fail("Parser: Statement incomplete");
            const TOperatorToken* stop = CurrentOperator();
            if (IsOperator(stop, opClose))
                break;
            if (!IsOperator(stop, opSemicolon)) {
                if (stop == nullptr)
                    return Fail("Unclassifiable statement, expected operator");
                return FailWrongOperator("Parser: expected ')' or ';' found ", *stop);
            }
            ++Position; // ";"
        }
    }
    ++Position; // ")"
    const TFunctionEntry* entry = FunctionEntry(function->FuncIndex);
    bool countOk = false;
    if (entry != nullptr) {
        // For "if" the count must lie between 2 and 3; for "sin" it must be exactly 1.
        if (entry->Variadic)
            countOk = count >= entry->ArgCount &&
                      (entry->MaxArgCount == 0 || count <= entry->MaxArgCount);
        else
            countOk = count == entry->ArgCount;
    }
    if (!countOk)
        return Fail("Parser: Wrong number of arguments!");
    // The interpreter hands this count to the routine, so min(1;2) becomes 1 2 min with a count of
    // 2.
    function->ArgCount = count;
    Upn->push_back(function);
    return true;
}

bool TParser::UnaryMinus() {
    auto* minus = static_cast<TOperatorToken*>(Current());
    const TOperatorEntry* multiply = OperatorEntry(opMultiply);
    minus->OpIndex = opMultiply;
    minus->Routine = multiply->Routine;
    // Inserting moves the owning pointers but not the tokens, so minus and the pointers already in
    // the output stay valid. The tokens now read -1, *, operand, and advancing by 2 lands on the
    // operand.
    auto inserted = Tokens->insert(Tokens->begin() + static_cast<std::ptrdiff_t>(Position),
                                   std::make_unique<TIntToken>(-1));
    Upn->push_back(inserted->get());
    Position += 2;
    // Takes just one operand, so the minus binds tighter than any operator: -2^2 becomes -1 2 * 2
    // ^, which is 4.
    if (!Operand())
        return false;
    Upn->push_back(minus);
    return true;
}
