/*
 * Stores the operator and function vocabulary as compile-time arrays and hands it out as whole
 * spans for scanning by name, or as single entries for lookup by 1-based index. The lexer copies
 * an entry's index and routine into the token it creates; the parser later uses that index to get
 * back to the priority, the binary flag and the argument limits. Order therefore carries meaning
 * twice: position gives the index, and earlier names win. The static assertions stop the build
 * when an edit breaks either rule.
 */
#include "FormulaTables.h"

#include "Interpreter.h"

#include <array>

namespace {

using namespace formula_routines;

// A higher priority binds tighter, so 1+2*3 groups as 1+(2*3) because 9 exceeds 8. The entries
// that are not binary rank below each binary one, which makes the parser's loop after an operand
// stop at them.
constexpr std::array Operators{
    TOperatorEntry{opEqual, OpEqual, "==", 6, true},
    TOperatorEntry{opAssign, nullptr, "=", 4, false},
    TOperatorEntry{opOpen, nullptr, "(", 3, false},
    TOperatorEntry{opClose, nullptr, ")", 3, false},
    TOperatorEntry{opComma, nullptr, ",", 3, false},
    TOperatorEntry{opSemicolon, nullptr, ";", 3, false},
    TOperatorEntry{opNotEqual, OpNotEqual, "/=", 6, true},
    TOperatorEntry{opLessEqual, OpLessEqual, "<=", 6, true},
    TOperatorEntry{opLess, OpLess, "<", 6, true},
    TOperatorEntry{opGreaterEqual, OpGreaterEqual, ">=", 6, true},
    TOperatorEntry{opGreater, OpGreater, ">", 6, true},
    TOperatorEntry{opAdd, OpAdd, "+", 8, true},
    TOperatorEntry{opSubtract, OpSubtract, "-", 8, true},
    TOperatorEntry{opMultiply, OpMultiply, "*", 9, true},
    TOperatorEntry{opDivide, OpDivide, "/", 9, true},
    TOperatorEntry{opPower, OpPower, "^", 10, true},
};

// After the name come the variadic flag, the argument count and the maximum: "if" takes 2 to 3
// arguments, "min" at least 1 without a limit, "nroot" exactly 2.
constexpr std::array Functions{
    TFunctionEntry{fnMin, FnMin, "min", true, 1, 0},
    TFunctionEntry{fnMax, FnMax, "max", true, 1, 0},
    TFunctionEntry{fnPi, FnPi, "pi", false, 0, 0},
    TFunctionEntry{fnSheet, FnSheet, "sheet", false, 1, 0},
    TFunctionEntry{fnIf, FnIf, "if", true, 2, 3},
    TFunctionEntry{fnSin, FnSin, "sin", false, 1, 0},
    TFunctionEntry{fnCos, FnCos, "cos", false, 1, 0},
    TFunctionEntry{fnTan, FnTan, "tan", false, 1, 0},
    TFunctionEntry{fnArcsin, FnArcsin, "arcsin", false, 1, 0},
    TFunctionEntry{fnArccos, FnArccos, "arccos", false, 1, 0},
    TFunctionEntry{fnArctan, FnArctan, "arctan", false, 1, 0},
    TFunctionEntry{fnDeg, FnDeg, "deg", false, 1, 0},
    TFunctionEntry{fnRad, FnRad, "rad", false, 1, 0},
    TFunctionEntry{fnSqrt, FnSqrt, "sqrt", false, 1, 0},
    TFunctionEntry{fnNroot, FnNroot, "nroot", false, 2, 0},
    TFunctionEntry{fnEule, FnEule, "eule", false, 0, 0},
    TFunctionEntry{fnLog, FnLog, "log", false, 1, 0},
    TFunctionEntry{fnLn, FnLn, "ln", false, 1, 0},
    TFunctionEntry{fnAbs, FnAbs, "abs", false, 1, 0},
};

// The tables' fit in their capacity is checked when compiling rather than at start, together
// with the invariants that lookups rely on.
template <class Table> constexpr bool IndexesInOrder(const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].Index != static_cast<std::int32_t>(i) + 1)
            return false;
    return true;
}

template <class Table> constexpr bool NamesFit(const Table& table) {
    for (const auto& entry : table)
        if (entry.Name.empty() || entry.Name.size() > 20)
            return false;
    return true;
}

// A name that is a prefix of a later name would hide it, since lookups take the first match.
template <class Table> constexpr bool NoHiddenNames(const Table& table) {
    // substr clips at the end of a name, so a shorter later name simply compares unequal. With "/"
    // placed before "/=", the first character of "/=" would equal "/" and the check would fail;
    // duplicate names fail it too.
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (table[j].Name.substr(0, table[i].Name.size()) == table[i].Name)
                return false;
    return true;
}

static_assert(Operators.size() < FormulaTableCapacity, "Internal Error: Operators-Array too small");
static_assert(Functions.size() < FormulaTableCapacity, "Internal Error: Functions-Array too small");
static_assert(IndexesInOrder(Operators) && IndexesInOrder(Functions));
static_assert(NamesFit(Operators) && NamesFit(Functions));
static_assert(NoHiddenNames(Operators) && NoHiddenNames(Functions));

} // namespace

std::span<const TOperatorEntry> OperatorTable() {
    return Operators;
}

std::span<const TFunctionEntry> FunctionTable() {
    return Functions;
}

const TOperatorEntry* OperatorEntry(std::int32_t index) {
    // The range test comes before the subtraction and the cast, since index 0 would otherwise wrap
    // to a huge array position.
    if (index < 1 || index > static_cast<std::int32_t>(Operators.size()))
        return nullptr;
    return &Operators[static_cast<std::size_t>(index - 1)];
}

const TFunctionEntry* FunctionEntry(std::int32_t index) {
    if (index < 1 || index > static_cast<std::int32_t>(Functions.size()))
        return nullptr;
    return &Functions[static_cast<std::size_t>(index - 1)];
}
