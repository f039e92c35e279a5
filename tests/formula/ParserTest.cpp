/*
 * Turns formula texts into reverse Polish order through the lexer and the parser, and compares the
 * order or the error text with fixed tables. ParseText chains the two steps: Tokenise fills a
 * token list that owns the tokens, and Parse fills a second list with plain pointers into it, so
 * the token list has to live as long as the result is read. Later tests look at argument counts,
 * at the tokens a leading minus adds and at the nesting limit, which is reached by building a
 * token list by hand.
 */
#include "FormulaTestSupport.h"

#include "formula/FormulaTables.h"
#include "formula/Lexer.h"
#include "formula/Parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TParseCase {
    std::string Source;
    std::string Upn;   // reverse Polish text when valid
    std::string Error; // trace text when invalid (exact)
};

const std::vector<TParseCase>& ValidCases() {
    // Operators of equal priority group from the left, so "2^3^2" is (2^3)^2 = 64 and not 2^9 =
    // 512. A leading minus is applied to the first operand before the operator that follows it:
    // "-2^2" is (-1*2)^2 = 4.
    static const std::vector<TParseCase> cases = {
        // Typical formulas.
        {"#1", "#1", ""},
        {"#1+2*#3", "#1 2 #3 * +", ""},
        {"(#1+2)*#3", "#1 2 + #3 *", ""},
        {"#1<2+3", "#1 2 3 + <", ""},
        {"max(#1;#2;0)", "#1 #2 0 max", ""},
        {"if(#1>5;1;0)", "#1 5 > 1 0 if", ""},
        {"#3*2+#4", "#3 2 * #4 +", ""},
        {"if(#1>5;sin(#2);max(#3;#4;0))", "#1 5 > #2 sin #3 #4 0 max if", ""},
        // Priorities and left association, "^" included.
        {"2^3^2", "2 3 ^ 2 ^", ""},
        {"1-2-3", "1 2 - 3 -", ""},
        {"8/4/2", "8 4 / 2 /", ""},
        {"1+2*3^4", "1 2 3 4 ^ * +", ""},
        {"1^2*3+4", "1 2 ^ 3 * 4 +", ""},
        {"1*2+3*4", "1 2 * 3 4 * +", ""},
        {"1+2==3", "1 2 + 3 ==", ""},
        {"#1/=#2", "#1 #2 /=", ""},
        {"#1<=1", "#1 1 <=", ""},
        {"#1>=1", "#1 1 >=", ""},
        {"1<2<3", "1 2 < 3 <", ""},
        {"((#1))", "#1", ""},
        {"2,5*#1", "2.5 #1 *", ""},
        // The leading minus: (-1)*X with X the first operand.
        {"-2^2", "-1 2 * 2 ^", ""},
        {"-2+3", "-1 2 * 3 +", ""},
        {"-(2+3)", "-1 2 3 + *", ""},
        {"2*(-3)", "2 -1 3 * *", ""},
        {"min(-1;-#2)", "-1 1 * -1 #2 * min", ""},
        {"-sin(#1)", "-1 #1 sin *", ""},
        {"-#1*#2", "-1 #1 * #2 *", ""},
        // Functions.
        {"pi()", "pi", ""},
        {"eule()*2", "eule 2 *", ""},
        {"min(#1)", "#1 min", ""},
        {"if(#1;2)", "#1 2 if", ""},
        {"sin(#1)*2", "#1 sin 2 *", ""},
        {"nroot(3;27)", "3 27 nroot", ""},
        {"abs(max(1;min(2;3)))", "1 2 3 min max abs", ""},
        {"sheet(2)", "2 sheet", ""},
        // The rest after a top-level ")" or ";" is not examined.
        {"#1+2)*5", "#1 2 +", ""},
        {"#1;5", "#1", ""},
        {"#1)(", "#1", ""},
    };
    return cases;
}

const std::vector<TParseCase>& ErrorCases() {
    // All of these lex, so the failure is the parser's. "=" and "," are operator tokens that
    // cannot join two operands, which gives "missing or wrong operator". A minus is accepted at
    // the start of an expression, as in "2*(-3)", but not straight after an operator, as in
    // "2*-3". Input that ends early is "incomplete" for "min(#1" but lacks a closing bracket for
    // "(#1".
    static const std::vector<TParseCase> cases = {
        {"#1 #2", "", "Unclassifiable statement, expected operator"},
        {"1+2 3", "", "Unclassifiable statement, expected operator"},
        {"(1)2", "", "Unclassifiable statement, expected operator"},
        {"1 'a'", "", "Unclassifiable statement, expected operator"},
        {"#1=2", "", "Unclassifiable statement, missing or wrong operator"},
        {"min(#1,#2)", "", "Unclassifiable statement, missing or wrong operator"},
        {"1(2)", "", "Unclassifiable statement, missing or wrong operator"},
        {"1+2,3 ,4", "", "Unclassifiable statement, missing or wrong operator"},
        {"'abc'", "", "Unclassifiable statement, expected operand"},
        {"2*-3", "", "Unclassifiable statement, expected operand"},
        {"--1", "", "Unclassifiable statement, expected operand"},
        {")", "", "Unclassifiable statement, expected operand"},
        {"1+;", "", "Unclassifiable statement, expected operand"},
        {"*2", "", "Unclassifiable statement, expected operand"},
        {"(#1", "", "Closing bracket expected"},
        {"((#1)", "", "Closing bracket expected"},
        {"(#1;2)", "", "Closing bracket expected"},
        {"pi", "", "Parser: Statement incomplete"},
        {"#1+", "", "Parser: Statement incomplete"},
        {"-", "", "Parser: Statement incomplete"},
        {"(", "", "Parser: Statement incomplete"},
        {"min(", "", "Parser: Statement incomplete"},
        {"min(#1", "", "Parser: Statement incomplete"},
        {"min(#1;", "", "Parser: Statement incomplete"},
        {"pi+1", "", "Parser: Expected '(' "},
        {"sin 1", "", "Parser: Expected '(' "},
        {"min()", "", "Parser: Wrong number of arguments!"},
        {"if(#1)", "", "Parser: Wrong number of arguments!"},
        {"if(#1;2;3;4)", "", "Parser: Wrong number of arguments!"},
        {"sin(1;2)", "", "Parser: Wrong number of arguments!"},
        {"sin()", "", "Parser: Wrong number of arguments!"},
        {"pi(1)", "", "Parser: Wrong number of arguments!"},
        {"nroot(2)", "", "Parser: Wrong number of arguments!"},
        {"nroot(1;2;3)", "", "Parser: Wrong number of arguments!"},
        {"sheet()", "", "Parser: Wrong number of arguments!"},
    };
    return cases;
}

// Lexes `source` (which must lex) and parses it.
bool ParseText(const std::string& source, TTokenList& tokens, TUpnList& upn) {
    TIntList channels;
    TLexer lexer;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. After a
    // lexer failure parsing still goes on with the tokens found.
    EXPECT_TRUE(lexer.Tokenise(source, tokens, channels)) << source;
    TParser parser;
    const bool ok = parser.Parse(tokens, upn);
    EXPECT_EQ(parser.ParseOk, ok);
    return ok;
}

TEST(Parser, ValidFormulasInReversePolishOrder) {
    for (const TParseCase& c : ValidCases()) {
        SCOPED_TRACE("source: " + c.Source);
        TTraceRecorder trace;
        TTokenList tokens;
        TUpnList upn;
        EXPECT_TRUE(ParseText(c.Source, tokens, upn));
        EXPECT_EQ(UpnText(upn), c.Upn);
        EXPECT_TRUE(trace.Texts.empty());
    }
}

TEST(Parser, EachSyntaxErrorHasItsText) {
    for (const TParseCase& c : ErrorCases()) {
        SCOPED_TRACE("source: " + c.Source);
        TTraceRecorder trace;
        TTokenList tokens;
        TUpnList upn;
        EXPECT_FALSE(ParseText(c.Source, tokens, upn));
        // Operands read before the error must not remain: "#1 #2" fails at its second token and
        // still leaves nothing.
        EXPECT_TRUE(upn.empty());
        ASSERT_EQ(trace.Texts.size(), 1u);
        EXPECT_EQ(trace.First(), c.Error);
    }
}

TEST(Parser, EmptyTokenListIsIncomplete) {
    TTraceRecorder trace;
    TTokenList tokens;
    TUpnList upn;
    TParser parser;
    // Called directly, because ParseText expects its source to lex and a blank text does not.
    EXPECT_FALSE(parser.Parse(tokens, upn));
    EXPECT_EQ(trace.First(), "Parser: Statement incomplete");
}

TEST(Parser, FunctionsGetTheirArgumentCount) {
    struct TCount {
        std::string Source;
        int Count;
    };
    for (const TCount& c : std::vector<TCount>{{"max(#1;#2;0)", 3},
                                               {"if(#1>5;1;0)", 3},
                                               {"if(1;2)", 2},
                                               {"min(1)", 1},
                                               {"pi()", 0},
                                               {"min(1;2;3;4;5;6;7;8;9;10)", 10}}) {
        SCOPED_TRACE(c.Source);
        TTokenList tokens;
        TUpnList upn;
        ASSERT_TRUE(ParseText(c.Source, tokens, upn));
        // A function follows its arguments in reverse Polish order, so the outermost one is last.
        // Its kind is tested first because the cast below is unchecked.
        ASSERT_EQ(upn.back()->Kind, tkFunction);
        EXPECT_EQ(static_cast<const TFunctionToken*>(upn.back())->ArgCount, c.Count);
    }
}

TEST(Parser, LeadingMinusRewritesTheTokenList) {
    TTokenList tokens;
    TUpnList upn;
    ASSERT_TRUE(ParseText("-2^2", tokens, upn));
    // The four tokens - 2 ^ 2 become five: the minus gives way to the number -1 and an inserted
    // "*".
    EXPECT_EQ(TokenListText(tokens), "-1 * 2 ^ 2");
    const auto& times = static_cast<const TOperatorToken&>(*tokens[1]);
    EXPECT_EQ(times.OpIndex, opMultiply);
    EXPECT_EQ(times.Routine, OperatorEntry(opMultiply)->Routine);
    // Every token of the reverse Polish list belongs to the token list.
    for (const TToken* token : upn) {
        // The inserted tokens need an owner too, or the pointers to them would dangle. The search
        // goes by address, as equal text would prove nothing.
        bool owned = false;
        for (const auto& own : tokens)
            owned = owned || own.get() == token;
        EXPECT_TRUE(owned);
    }
}

TEST(Parser, OutputIsEmptiedFirst) {
    TTokenList tokens;
    TUpnList upn;
    ASSERT_TRUE(ParseText("#1+#2", tokens, upn));
    TParser parser;
    // The second run gets the same tokens and a filled list; without emptying, the result would be
    // "#1 #2 + #1 #2 +".
    ASSERT_TRUE(parser.Parse(tokens, upn));
    EXPECT_EQ(UpnText(upn), "#1 #2 +");
}

TEST(Parser, DeepNestingIsRefusedNotOverflowed) {
    // Built without the lexer, which would cut the text to 255 characters.
    TTokenList tokens;
    // Opening brackets as the lexer makes them, with no routine. A parser that recursed once per
    // bracket would need 100000 levels of call stack, so a limit has to end it first.
    for (int i = 0; i < 100000; ++i)
        tokens.push_back(std::make_unique<TOperatorToken>(opOpen, nullptr));
    tokens.push_back(std::make_unique<TIntToken>(1));
    TTraceRecorder trace;
    TUpnList upn;
    TParser parser;
    EXPECT_FALSE(parser.Parse(tokens, upn));
    EXPECT_EQ(trace.First(), "Parser: Nesting too deep");
    EXPECT_TRUE(upn.empty());
}

TEST(Parser, DeepestFormulaOf255CharactersParses) {
    // 127 brackets around one digit: the deepest nesting that 255 characters can hold.
    const std::string source = std::string(127, '(') + "1" + std::string(127, ')');
    TTokenList tokens;
    TUpnList upn;
    ASSERT_TRUE(ParseText(source, tokens, upn));
    EXPECT_EQ(UpnText(upn), "1");
    // Signs nest deeper per character: "-(" ... ")" around one digit.
    std::string signs = "1";
    // Each round adds three characters around the text, so 84 rounds give 1 + 84 * 3 = 253 and
    // another would pass 255.
    while (signs.size() + 3 <= 255) {
        signs.insert(0, "-(");
        signs += ')';
    }
    TTokenList signTokens;
    ASSERT_TRUE(ParseText(signs, signTokens, upn));
    // Each of the 84 signs adds -1 and "*", and the digit adds one more: 169. The list still held
    // the previous result, which Parse removes first.
    EXPECT_EQ(upn.size(), 84u * 2 + 1);
}

} // namespace
