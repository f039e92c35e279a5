/*
 * Compiles formula texts and checks what success, failure, clearing and moving leave in the flags,
 * the token list, the reverse Polish list and the caller's channel list. The reverse Polish list
 * refers to tokens held by the same object, so the two have to change together. The failure cases
 * therefore reuse an object that has already compiled something, to show that the old list goes
 * too.
 */
#include "FormulaTestSupport.h"

#include "formula/CompiledFormula.h"
#include "formula/Interpreter.h"

#include "core/Terminal.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

std::vector<int> Items(const TIntList& list) {
    return {list.begin(), list.end()};
}

TEST(CompiledFormula, ValidFormula) {
    TIntList channels;
    channels.Add(42);
    TCompiledFormula formula;
    // The 42 entered beforehand must vanish: Compile starts the channel list afresh and adds
    // numbers as it meets them.
    EXPECT_TRUE(formula.Compile("#3*2+#4", channels));
    EXPECT_TRUE(formula.Valid);
    EXPECT_FALSE(formula.Empty);
    EXPECT_EQ(Items(channels), (std::vector<int>{3, 4}));
    EXPECT_EQ(UpnText(formula.Upn), "#3 2 * #4 +");
}

// A lexer failure must not leave a reverse Polish list that refers to freed tokens.
TEST(CompiledFormula, LexerFailureLeavesNoReversePolishList) {
    TIntList channels;
    TCompiledFormula formula;
    ASSERT_TRUE(formula.Compile("#1+#2", channels));
    ASSERT_FALSE(formula.Upn.empty());
    EXPECT_FALSE(formula.Compile("#1+#2+x", channels));
    EXPECT_FALSE(formula.Valid);
    EXPECT_FALSE(formula.Empty);
    EXPECT_TRUE(formula.Upn.empty());
    EXPECT_EQ(Items(channels), (std::vector<int>{1, 2})); // channels met before the error
    // Evaluating what is left is harmless: 0.
    TTerminal terminal;
    TUPNStack stack;
    TInterpreter interpreter(terminal, stack);
    EXPECT_EQ(interpreter.Evaluate(formula.Upn), 0);
}

TEST(CompiledFormula, ParserFailureLeavesNoReversePolishList) {
    TIntList channels;
    TCompiledFormula formula;
    ASSERT_TRUE(formula.Compile("#1", channels));
    EXPECT_FALSE(formula.Compile("#1+#2+", channels));
    EXPECT_FALSE(formula.Valid);
    EXPECT_TRUE(formula.Upn.empty());
    EXPECT_EQ(Items(channels), (std::vector<int>{1, 2}));
}

TEST(CompiledFormula, EmptySource) {
    TIntList channels;
    TCompiledFormula formula;
    ASSERT_TRUE(formula.Compile("#1", channels));
    // Blank text also returns false; Empty is what tells it from a faulty formula. The channel
    // from the first compile goes as well.
    EXPECT_FALSE(formula.Compile("  \t", channels));
    EXPECT_TRUE(formula.Empty);
    EXPECT_FALSE(formula.Valid);
    EXPECT_TRUE(formula.Tokens.empty());
    EXPECT_TRUE(formula.Upn.empty());
    EXPECT_EQ(channels.Count(), 0);
}

TEST(CompiledFormula, MovingKeepsTheListValid) {
    TIntList channels;
    TCompiledFormula formula;
    ASSERT_TRUE(formula.Compile("-#1+2", channels));
    // The moved list must still reach living tokens: with #1 = 5 it gives -5 + 2 = -3.
    TCompiledFormula moved = std::move(formula);
    TTerminal terminal;
    terminal.Channel(1).Value.store(5);
    TUPNStack stack;
    TInterpreter interpreter(terminal, stack);
    EXPECT_EQ(interpreter.Evaluate(moved.Upn), -3);
    moved.Clear();
    EXPECT_TRUE(moved.Tokens.empty());
    EXPECT_TRUE(moved.Upn.empty());
    EXPECT_FALSE(moved.Valid);
}

} // namespace
