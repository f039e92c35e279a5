#pragma once

#include "Token.h"

#include <cstdint>
#include <span>
#include <string_view>

// The vocabulary of the formula language: the operator table and the function table,
// shared by the lexer (names), the parser (priorities, binary flags, argument rules) and the
// interpreter (routines). Both are fixed at compile time; indexes are 1-based. Lookups search
// in index order and take the first match, so a name that is a prefix of a later one stands
// after it ("/=" before "/").

// Operator indexes.
enum : std::int32_t {
    opEqual = 1,         // "=="
    opAssign = 2,        // "="
    opOpen = 3,          // "("
    opClose = 4,         // ")"
    opComma = 5,         // ","
    opSemicolon = 6,     // ";"
    opNotEqual = 7,      // "/="
    opLessEqual = 8,     // "<="
    opLess = 9,          // "<"
    opGreaterEqual = 10, // ">="
    opGreater = 11,      // ">"
    opAdd = 12,          // "+"
    opSubtract = 13,     // "-"
    opMultiply = 14,     // "*"
    opDivide = 15,       // "/"
    opPower = 16,        // "^"
};

// Function indexes.
enum : std::int32_t {
    fnMin = 1,
    fnMax,
    fnPi,
    fnSheet,
    fnIf,
    fnSin,
    fnCos,
    fnTan,
    fnArcsin,
    fnArccos,
    fnArctan,
    fnDeg,
    fnRad,
    fnSqrt,
    fnNroot,
    fnEule,
    fnLog,
    fnLn,
    fnAbs,
};

// One entry of the operator table.
struct TOperatorEntry {
    std::int32_t Index;
    TOperatorRoutine Routine; // null for the separators
    std::string_view Name;    // at most 20 characters
    std::int32_t Priority;
    bool Binary;
};

// One entry of the function table.
struct TFunctionEntry {
    std::int32_t Index;
    TFunctionRoutine Routine;
    std::string_view Name; // lower case, at most 20 characters
    bool Variadic;
    std::int32_t ArgCount;    // exact count, or the minimum of a variadic function
    std::int32_t MaxArgCount; // variadic only; 0 = no maximum
};

// Capacity of each table: 100 entries of which indexes 1 to 99 can be used.
inline constexpr int FormulaTableCapacity = 100;

// The entries in index order: element i holds index i + 1.
std::span<const TOperatorEntry> OperatorTable();
std::span<const TFunctionEntry> FunctionTable();

// The entry of an index, or null when the index is not in the table.
const TOperatorEntry* OperatorEntry(std::int32_t index);
const TFunctionEntry* FunctionEntry(std::int32_t index);
