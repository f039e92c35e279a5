/*
 * Feeds short formula texts to the lexer and compares the tokens, channel numbers, result flags
 * and trace text with fixed expectations. The main table is replayed by a parameterised test, so
 * the same results must come out for each parameter the suite is instantiated with. A row passes
 * through Tokenise into token and channel lists owned by the caller, and KindedText turns the
 * tokens into one comparable line. The plain tests after it cover table indexes and routines,
 * appending to a used list, the length cut and the exact error text.
 */
#include "FormulaTestSupport.h"
#include "support/BothSeparators.h"

#include "formula/FormulaTables.h"
#include "formula/Lexer.h"

#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One source text and what lexing it must give. A failing row still lists the tokens and channels
// found before the error: "#1+a" stops at the a and leaves "#1 +" and channel 1.
struct TLexCase {
    std::string Source;
    bool Ok;
    std::string Tokens;        // KindedText of the tokens created (also on failure)
    std::vector<int> Channels; // in order, duplicates kept
    std::string Error;         // start of the trace text on failure
};

const std::vector<TLexCase>& LexCases() {
    // A comma directly between digits is a decimal mark, otherwise an operator: "2,3" is the one
    // real 2.3, "2 , 3" is three tokens. Whole numbers end at 2147483647; one more is refused, yet
    // 2147483648.0 passes because it is read as a real.
    static const std::vector<TLexCase> cases = {
        // Typical formulas.
        {"#3*2+#4", true, "#3 * 2 + #4", {3, 4}, ""},
        {"2,5*#1", true, "real:2.5 * #1", {1}, ""},
        {"2.5*#1", true, "real:2.5 * #1", {1}, ""},
        {"MAX(#1;#2)", true, "fn:max ( #1 ; #2 )", {1, 2}, ""},
        {"min(#1;#2;0)", true, "fn:min ( #1 ; #2 ; 0 )", {1, 2}, ""},
        // Blanks and tabs between tokens, trailing control characters.
        {"  #1 +\t2  ", true, "#1 + 2", {1}, ""},
        {"#1+2\n", true, "#1 + 2", {1}, ""},
        {"#1+2\r\n", true, "#1 + 2", {1}, ""},
        {"#1\x01", true, "#1", {1}, ""},
        {"#1\n+2", false, "#1", {1}, "Lexer: Unclassifiable statement, "},
        {"#1\x01+2", false, "#1", {1}, "Lexer: Unclassifiable statement, "},
        // Channels.
        {"#0", true, "#0", {0}, ""},
        {"#999", true, "#999", {999}, ""},
        {"#007", true, "#7", {7}, ""},
        {"#3+#3", true, "#3 + #3", {3, 3}, ""},
        {"#1000", false, "", {}, "Lexer: Highest allowed Channel number #999"},
        {"#99999999999999999999", false, "", {}, "Lexer: Highest allowed Channel number #999"},
        {"#x", false, "", {}, "Lexer: Unclassifiable statement, Incomplete Source identifier, "},
        {"#1+#",
         false,
         "#1 +",
         {1},
         "Lexer: Unclassifiable statement, Incomplete Source identifier, "},
        {"# 1", false, "", {}, "Lexer: Unclassifiable statement, Incomplete Source identifier, "},
        {"#1+#2+#x",
         false,
         "#1 + #2 +",
         {1, 2},
         "Lexer: Unclassifiable statement, Incomplete Source identifier, "},
        // Numbers.
        {"1.5", true, "real:1.5", {}, ""},
        {"1,5", true, "real:1.5", {}, ""},
        {"5.", true, "real:5", {}, ""},
        {"007", true, "7", {}, ""},
        {"2147483647", true, "2147483647", {}, ""},
        {"2147483648", false, "", {}, "Lexer: Invalid number, "},
        {"2147483648.0", true, "real:2147483648", {}, ""},
        {"1.2.3", false, "", {}, "Lexer: Invalid number, "},
        {"1,2.3", false, "", {}, "Lexer: Invalid number, "},
        {".5", false, "", {}, "Lexer: Unclassifiable statement, "},
        {"#1,#2", true, "#1 , #2", {1, 2}, ""},
        {"1e5", false, "1", {}, "Lexer: Unclassifiable statement, "},
        // String literals.
        {"'abc'", true, "str:abc", {}, ""},
        {"\"abc\"", true, "str:abc", {}, ""},
        {"'abc\"", true, "str:abc", {}, ""},
        {"''", true, "str:", {}, ""},
        {"'a/'b'", true, "str:a'b", {}, ""},
        {"\"a/\"b\"", true, "str:a\"b", {}, ""},
        {"'a/''", true, "str:a'", {}, ""},
        {"'a b'+#2", true, "str:a b + #2", {2}, ""},
        {"'abc", false, "", {}, "Lexer: Character string started but not ended, "},
        {"'abc/'", false, "", {}, "Lexer: Character string started but not ended, "},
        // Operators: the longer name wins where one is a prefix of another.
        {"#1==#2", true, "#1 == #2", {1, 2}, ""},
        {"#1=#2", true, "#1 = #2", {1, 2}, ""},
        {"#1/=#2", true, "#1 /= #2", {1, 2}, ""},
        {"#1/#2", true, "#1 / #2", {1, 2}, ""},
        {"1<=2<3>=4>5", true, "1 <= 2 < 3 >= 4 > 5", {}, ""},
        {"(1-2)^3", true, "( 1 - 2 ) ^ 3", {}, ""},
        {"1;2,3", true, "1 ; real:2.3", {}, ""},
        {"1 ; 2 , 3", true, "1 ; 2 , 3", {}, ""},
        // Functions: case-insensitive, only the name is matched.
        {"SIN(#1)", true, "fn:sin ( #1 )", {1}, ""},
        {"sin(#1)", true, "fn:sin ( #1 )", {1}, ""},
        {"Sin(#1)", true, "fn:sin ( #1 )", {1}, ""},
        {"sinh(1)", false, "fn:sin", {}, "Lexer: Unclassifiable statement, "},
        {"pi()+eule()", true, "fn:pi ( ) + fn:eule ( )", {}, ""},
        {"ARCSIN(1)+ArcCos(1)+arctan(1)",
         true,
         "fn:arcsin ( 1 ) + fn:arccos ( 1 ) + fn:arctan ( 1 )",
         {},
         ""},
        {"sheet(1)if(1;2)deg(1)rad(1)sqrt(1)nroot(1;2)log(1)ln(1)abs(1)cos(1)tan(1)",
         true,
         "fn:sheet ( 1 ) fn:if ( 1 ; 2 ) fn:deg ( 1 ) fn:rad ( 1 ) fn:sqrt ( 1 ) fn:nroot ( 1 ; 2 "
         ") fn:log ( 1 ) fn:ln ( 1 ) fn:abs ( 1 ) fn:cos ( 1 ) fn:tan ( 1 )",
         {},
         ""},
        // Anything else.
        {"x", false, "", {}, "Lexer: Unclassifiable statement, "},
        {"#1+a", false, "#1 +", {1}, "Lexer: Unclassifiable statement, "},
        {"\xC3\xA4", false, "", {}, "Lexer: Unclassifiable statement, "},
        {"1\xFF", false, "1", {}, "Lexer: Unclassifiable statement, "},
    };
    return cases;
}

using LexerTest = TBothSeparatorsTest;

TEST_P(LexerTest, TokensChannelsAndErrors) {
    for (const TLexCase& c : LexCases()) {
        SCOPED_TRACE("source: " + c.Source);
        // Nothing hands the recorder to the lexer, so it must already exist when Tokenise runs to
        // catch the text.
        TTraceRecorder trace;
        TTokenList tokens;
        TIntList channels;
        TLexer lexer;
        EXPECT_EQ(lexer.Tokenise(c.Source, tokens, channels), c.Ok);
        EXPECT_EQ(lexer.LexOk, c.Ok);
        // Holds for failing rows too: "#x" yields no tokens, but it is an error and not a blank
        // text.
        EXPECT_FALSE(lexer.LexEmpty);
        EXPECT_EQ(KindedText(tokens), c.Tokens);
        // Copied to a vector so that order and repeats count: "#3+#3" must give 3 twice.
        EXPECT_EQ(std::vector<int>(channels.begin(), channels.end()), c.Channels);
        if (c.Ok) {
            EXPECT_TRUE(trace.Texts.empty());
        } else {
            ASSERT_EQ(trace.Texts.size(), 1u);
            // Compares just the start, cut to the length of the expected text, since an excerpt of
            // the source may follow.
            EXPECT_EQ(trace.First().substr(0, c.Error.size()), c.Error);
        }
    }
}

TEST_P(LexerTest, EmptyTextsAreEmptyAndNotOk) {
    // Control characters with nothing but blanks around them count as blank. LexEmpty tells this
    // case from a real error, as Tokenise returns false for both.
    for (const std::string source : {"", " ", " \t  ", "\r\n", "\t\n \x01"}) {
        TTokenList tokens;
        TIntList channels;
        TLexer lexer;
        EXPECT_FALSE(lexer.Tokenise(source, tokens, channels));
        EXPECT_TRUE(lexer.LexEmpty);
        EXPECT_FALSE(lexer.LexOk);
        EXPECT_TRUE(tokens.empty());
    }
}

INSTANTIATE_FOR_BOTH_SEPARATORS(LexerTest);

TEST(Lexer, TokensCarryTheirTableIndexAndRoutine) {
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    // The text ends in an open bracket and still lexes, as checking syntax is left to the parser.
    ASSERT_TRUE(lexer.Tokenise("max(#1;2)^(", tokens, channels));
    // max ( #1 ; 2 ) ^ ( makes eight; the fixed positions and unchecked casts below depend on this
    // count.
    ASSERT_EQ(tokens.size(), 8u);
    const auto& max = static_cast<const TFunctionToken&>(*tokens[0]);
    EXPECT_EQ(max.FuncIndex, fnMax);
    EXPECT_EQ(max.Routine, FunctionEntry(fnMax)->Routine);
    // Stays 0 here; the count is known once the parser has read the arguments.
    EXPECT_EQ(max.ArgCount, 0);
    const auto& open = static_cast<const TOperatorToken&>(*tokens[1]);
    EXPECT_EQ(open.OpIndex, opOpen);
    EXPECT_EQ(open.Routine, nullptr);
    const auto& power = static_cast<const TOperatorToken&>(*tokens[6]);
    EXPECT_EQ(power.OpIndex, opPower);
    EXPECT_NE(power.Routine, nullptr);
}

TEST(Lexer, TokensAreAppendedAndClearedByTheCaller) {
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    ASSERT_TRUE(lexer.Tokenise("#1", tokens, channels));
    // The second call must add to the list, not replace it, so a caller who reuses a list for a
    // new formula has to clear it in between.
    ASSERT_TRUE(lexer.Tokenise("#2", tokens, channels));
    EXPECT_EQ(KindedText(tokens), "#1 #2");
    TLexer::ClearTokens(tokens);
    EXPECT_TRUE(tokens.empty());
}

TEST(Lexer, LongerTextsAreCutTo255Characters) {
    std::string source;
    while (source.size() < 300)
        source += "1+";
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    // The text has 300 characters, and cutting it is no error. Character 255 is at an odd place
    // and therefore a "1", so the shortened text still ends in a number.
    ASSERT_TRUE(lexer.Tokenise(source, tokens, channels));
    EXPECT_EQ(tokens.size(), 255u); // "1+1+...+1": 128 numbers and 127 operators
    EXPECT_EQ(TokenText(*tokens.back()), "1");
}

TEST(Lexer, ErrorTraceShowsBothSidesOfThePosition) {
    TTraceRecorder trace;
    TTokenList tokens;
    TIntList channels;
    TLexer lexer;
    EXPECT_FALSE(lexer.Tokenise("#1+x*2", tokens, channels));
    // The marker stands between the text already consumed, "#1+", and the rest, which starts at
    // the character that fits no token.
    EXPECT_EQ(trace.First(), "Lexer: Unclassifiable statement, #1+ >>> x*2");
}

} // namespace
