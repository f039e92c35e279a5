/*
 * Compares the operator and function tables row by row with a written-out copy, so a changed name,
 * order, priority or argument rule is noticed. Both tables are numbered from 1, and the lookup by
 * index must return the very entry the table shows, or null just outside the range.
 */
#include "formula/FormulaTables.h"
#include "formula/Interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FormulaTables, OperatorsExactlyAsListed) {
    struct TRow {
        std::string Name;
        int Priority;
        bool Binary;
    };
    // A higher priority binds tighter: "^" 10, then "*" and "/" 9, "+" and "-" 8, comparisons 6.
    // Longer names stand before their own prefixes, as "<=" before "<".
    const std::vector<TRow> rows = {
        {"==", 6, true}, {"=", 4, false}, {"(", 3, false}, {")", 3, false},
        {",", 3, false}, {";", 3, false}, {"/=", 6, true}, {"<=", 6, true},
        {"<", 6, true},  {">=", 6, true}, {">", 6, true},  {"+", 8, true},
        {"-", 8, true},  {"*", 9, true},  {"/", 9, true},  {"^", 10, true},
    };
    const auto table = OperatorTable();
    ASSERT_EQ(table.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(table[i].Index, static_cast<int>(i) + 1);
        EXPECT_EQ(std::string(table[i].Name), rows[i].Name);
        EXPECT_EQ(table[i].Priority, rows[i].Priority);
        EXPECT_EQ(table[i].Binary, rows[i].Binary);
        // Exactly the binary operators evaluate something.
        EXPECT_EQ(table[i].Routine != nullptr, rows[i].Binary);
        // Compares addresses, so both ways of access must lead to the same stored entry and not to
        // equal copies.
        EXPECT_EQ(OperatorEntry(table[i].Index), &table[i]);
    }
    // The 16 operators use 1 to 16, so 0 and 17 are the nearest indexes outside.
    EXPECT_EQ(OperatorEntry(0), nullptr);
    EXPECT_EQ(OperatorEntry(17), nullptr);
    EXPECT_EQ(OperatorEntry(opPower)->Routine, &formula_routines::OpPower);
}

TEST(FormulaTables, FunctionsExactlyAsListed) {
    struct TRow {
        std::string Name;
        bool Variadic;
        int Count;
        int Max;
    };
    // For a variadic function Count is the least number of arguments and Max the most, with 0 for
    // no upper limit: "if" takes 2 or 3, "min" 1 or more. For the others Count is exact and Max
    // stays 0.
    const std::vector<TRow> rows = {
        {"min", true, 1, 0},     {"max", true, 1, 0},     {"pi", false, 0, 0},
        {"sheet", false, 1, 0},  {"if", true, 2, 3},      {"sin", false, 1, 0},
        {"cos", false, 1, 0},    {"tan", false, 1, 0},    {"arcsin", false, 1, 0},
        {"arccos", false, 1, 0}, {"arctan", false, 1, 0}, {"deg", false, 1, 0},
        {"rad", false, 1, 0},    {"sqrt", false, 1, 0},   {"nroot", false, 2, 0},
        {"eule", false, 0, 0},   {"log", false, 1, 0},    {"ln", false, 1, 0},
        {"abs", false, 1, 0},
    };
    const auto table = FunctionTable();
    ASSERT_EQ(table.size(), 19u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Name);
        EXPECT_EQ(table[i].Index, static_cast<int>(i) + 1);
        EXPECT_EQ(std::string(table[i].Name), rows[i].Name);
        EXPECT_EQ(table[i].Variadic, rows[i].Variadic);
        EXPECT_EQ(table[i].ArgCount, rows[i].Count);
        EXPECT_EQ(table[i].MaxArgCount, rows[i].Max);
        EXPECT_NE(table[i].Routine, nullptr);
        EXPECT_EQ(FunctionEntry(table[i].Index), &table[i]);
    }
    EXPECT_EQ(FunctionEntry(0), nullptr);
    EXPECT_EQ(FunctionEntry(20), nullptr);
}

} // namespace
