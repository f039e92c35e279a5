/*
 * Runs formulas through the interpreter and checks the value, the trace messages and what stays on
 * the stack. The fixture joins one terminal, one stack and one interpreter; formula text is
 * compiled to a reverse Polish list, whose tokens push values or replace them by a result, and the
 * last value popped is the answer. Cases that the parser would not produce, such as missing
 * operands or tokens without a routine, are built by hand from tokens. Errors end in NaN, 0 or a
 * skipped token, and some of them also send a message to the trace sink.
 */
#include "FormulaTestSupport.h"

#include "formula/CompiledFormula.h"
#include "formula/FormulaTables.h"
#include "formula/Interpreter.h"

#include "core/Terminal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Pi = 3.141592653589793;

// Channel values the cases read: #1 = 1, #2 = 2, #3 = 4, #4 = -3, #5 = 0, #9 = NaN,
// #10 = 0.0000005, #11 = -5, #12 = 1e308, #13 = 1e300.
class InterpreterTest : public ::testing::Test {
protected:
    InterpreterTest() : Interpreter(Terminal, Stack) {
        Set(1, 1);
        Set(2, 2);
        Set(3, 4);
        Set(4, -3);
        Set(5, 0);
        Set(9, NaN);
        Set(10, 0.0000005);
        Set(11, -5);
        Set(12, 1e308);
        Set(13, 1e300);
    }
    void Set(int channel, double value) { Terminal.Channel(channel).Value.store(value); }

    // The formula is local, so its tokens live just until Evaluate has returned. If compiling
    // fails, the check reports the source and evaluation still goes on, which is why a case
    // expecting 0 cannot pass on a failed compile.
    double Eval(const std::string& source) {
        TIntList channels;
        TCompiledFormula formula;
        EXPECT_TRUE(formula.Compile(source, channels)) << source;
        return Interpreter.Evaluate(formula.Upn);
    }

    // Terminal and Stack stand before Interpreter because it is constructed with them: members are
    // built in this order and destroyed in reverse.
    TTerminal Terminal;
    TUPNStack Stack;
    TInterpreter Interpreter;
};

struct TValueCase {
    std::string Source;
    double Expected; // NaN: the result must be NaN; compared exactly otherwise
};

// Some results follow from the formula grammar. The sign binds tighter than the power, so -2^2 is
// (-2)^2 = 4, and powers group from the left, so 2^3^2 is 8^2 = 64. A comma is a decimal sign like
// the point, while a semicolon separates arguments. In "#1+2)*5" the unmatched parenthesis ends
// the formula, leaving 1 + 2 = 3.
TEST_F(InterpreterTest, Values) {
    // nroot takes the degree first and raises the second argument to its reciprocal: nroot(-2;4)
    // is 4^(-1/2) = 0.5 and nroot(0,5;3) is 3^2 = 9. An if without a third argument gives 0 when
    // its condition is not met.
    const std::vector<TValueCase> cases = {
        // Typical formulas.
        {"#1+2*#3", 9},
        {"7/0", NaN},
        {"0/0", NaN},
        {"-2^2", 4},
        {"2^(-1)", 0.5},
        {"(-8)^(1/3)", NaN},
        {"(-2)^3", -8},
        {"min(3;1;2)", 1},
        {"max(3)", 3},
        {"sqrt(-1)", NaN},
        {"log(0)", NaN},
        {"ln(-1)", NaN},
        {"arcsin(2)", NaN},
        {"#1+2)*5", 3},
        // Arithmetic.
        {"1-2-3", -4},
        {"2*3+4*5", 26},
        {"10/4", 2.5},
        {"2,5*2", 5},
        {"2.5*2", 5},
        {"-2+3", 1},
        {"-(2+3)", -5},
        {"2*(-3)", -6},
        {"-#1*#3", -4},
        {"#0", 0},
        {"#12*10", Inf},
        {"-#12*10", -Inf},
        {"#9+1", NaN},
        {"7/#9", NaN},
        {"#5/#5", NaN},
        {"2147483647+1", 2147483648.0},
        // Comparisons: 0 when either side is NaN, except "/=".
        {"1==1", 1},
        {"1==2", 0},
        {"1/=2", 1},
        {"1/=1", 0},
        {"1<2", 1},
        {"2<2", 0},
        {"2<=2", 1},
        {"3<=2", 0},
        {"3>2", 1},
        {"2>2", 0},
        {"2>=2", 1},
        {"1>=2", 0},
        {"#1==#9", 0},
        {"#9==#9", 0},
        {"#1/=#9", 1},
        {"#9/=#9", 1},
        {"#9<1", 0},
        {"#9<=1", 0},
        {"#9>1", 0},
        {"#9>=1", 0},
        {"1+1==2", 1},
        // Power.
        {"0^0", 1},
        {"#9^0", 1},
        {"0^3", 0},
        {"0^0.5", 0},
        {"0^(-1)", Inf},
        {"2^10", 1024},
        {"2^3^2", 64},
        {"(-2)^(-2)", 0.25},
        {"(-2)^2", 4},
        {"(-1)^2147483647", -1},
        {"(-1)^2147483648.0", NaN}, // beyond the integral range: a negative base is NaN
        {"1^#9", NaN},
        {"#9^2", NaN},
        {"2^0,5", std::sqrt(2.0)},
        {"2^2147483647", Inf},
        {"0,5^2147483647", 0},
        {"(-0,5)^(-2147483647)", -Inf},
        {"4^(1/2)", 2},
        // if: true above 0.000001.
        {"if(#10;10;20)", 20},
        {"if(#1;10;20)", 10},
        {"if(#11;10)", 0},
        {"if(#1;10)", 10},
        {"if(#9;10;20)", 20},
        {"if(0,000001;1;2)", 2},
        {"if(0,0000011;1;2)", 1},
        {"if(#1>5;1;0)", 0},
        // min and max with NaN: skipped unless it is the last argument.
        {"min(#9;1;2)", 1},
        {"min(1;#9;2)", 1},
        {"min(1;2;#9)", NaN},
        {"max(#9;1;2)", 2},
        {"max(1;#9;2)", 2},
        {"max(1;2;#9)", NaN},
        {"min(-1;-5)", -5},
        {"max(-1;-5)", -1},
        {"max(1;5;2)", 5},
        {"min(#9)", NaN},
        {"min(5;4;3;2;1;0;-1;2;3)", -1},
        // Functions.
        {"pi()", Pi},
        {"eule()", 2.718281828459045},
        {"sin(0)", 0},
        {"cos(0)", 1},
        {"tan(0)", 0},
        {"sin(pi()/2)", 1},
        {"arcsin(1)", Pi / 2},
        {"arcsin(-1)", -Pi / 2},
        {"arccos(1)", 0},
        {"arccos(-1)", Pi},
        {"arccos(-1,5)", NaN},
        {"arcsin(#9)", NaN},
        {"arctan(1)", Pi / 4},
        {"deg(pi())", 180},
        {"rad(180)", Pi},
        {"sqrt(9)", 3},
        {"sqrt(0)", 0},
        {"log(1000)", 3},
        {"log(-1)", NaN},
        {"ln(1)", 0},
        {"ln(0)", NaN},
        {"abs(-3)", 3},
        {"abs(#4)", 3},
        {"abs(#9)", NaN},
        {"nroot(2;9)", 3},
        {"nroot(-2;4)", 0.5},
        {"nroot(0,5;3)", 9},
        {"nroot(1;-8)", NaN},
        {"nroot(2;-4)", NaN},
        {"nroot(0;5)", NaN},
        {"nroot(#5;#5)", NaN},
        {"nroot(#9;4)", NaN},
        {"nroot(2;#9)", NaN},
        {"nroot(2;0)", 0},
        // The benchmark formulas.
        {"#3*2+#4", 5},
        {"if(#1>5;sin(#2);max(#3;#4;0))", 4},
        {"if(#3>3;sin(#2);max(#3;#4;0))", std::sin(2.0)},
    };
    for (const TValueCase& c : cases) {
        SCOPED_TRACE("formula: " + c.Source);
        const double value = Eval(c.Source);
        // NaN is unequal even to itself, so it needs its own test. EXPECT_DOUBLE_EQ allows a few
        // units in the last place and accepts infinities of the same sign.
        if (std::isnan(c.Expected))
            EXPECT_TRUE(std::isnan(value)) << value;
        else
            EXPECT_DOUBLE_EQ(value, c.Expected);
        // A value left here would mean that an operator or function took fewer values than it was
        // given.
        EXPECT_EQ(Stack.Size(), 0);
    }
}

// One third has no exact double, so the root may miss the true value by rounding; hence the
// tolerance. #3 holds 4.
TEST_F(InterpreterTest, NrootOfNonIntegralPowersIsClose) {
    EXPECT_NEAR(Eval("nroot(3;27)"), 3, 1e-12);
    EXPECT_NEAR(Eval("nroot(3;#3)"), std::cbrt(4.0), 1e-12);
}

TEST_F(InterpreterTest, ChannelsAreReadAtEachEvaluation) {
    TIntList channels;
    TCompiledFormula formula;
    // Compiled once and evaluated twice: the list keeps the channel number, not its value, so 3
    // gives 6 and -1.5 gives -3.
    ASSERT_TRUE(formula.Compile("#7*2", channels));
    Set(7, 3);
    EXPECT_EQ(Interpreter.Evaluate(formula.Upn), 6);
    Set(7, -1.5);
    EXPECT_EQ(Interpreter.Evaluate(formula.Upn), -3);
}

// Powers with the largest integral exponents are the base's true power with its sign, not an
// overflow of a repeated product; bench_formula measures that they cost no more than small ones.
TEST_F(InterpreterTest, HugeIntegralExponentsGiveTheTruePower) {
    // The expected powers are taken from a positive base, with the sign set by whether the
    // exponent is odd. 1.0000001^2147483647 is roughly e^214.7 and so still finite, while -3 to a
    // huge negative odd exponent shrinks to zero and keeps its minus sign.
    const struct {
        const char* Source;
        double Expected;
    } cases[] = {
        {"1,0000001^2147483647", std::pow(1.0000001, 2147483647.0)},
        {"0,9999999^(-2147483647)", std::pow(0.9999999, -2147483647.0)},
        {"(-1,0000001)^2147483647", -std::pow(1.0000001, 2147483647.0)},
        {"(-1)^(-2147483647)", -1},
        {"(-1)^(-2147483646)", 1},
        {"#1^2147483647", 1},
        {"#4^(-2147483647)", -0.0},
    };
    for (const auto& c : cases) {
        const double value = Eval(c.Source);
        EXPECT_DOUBLE_EQ(value, c.Expected) << c.Source;
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(value), std::signbit(c.Expected)) << c.Source;
    }
}

TEST_F(InterpreterTest, DivisionByZeroIsTraced) {
    TTraceRecorder trace;
    EXPECT_TRUE(std::isnan(Eval("1/0")));
    ASSERT_EQ(trace.Texts.size(), 1u);
    EXPECT_EQ(trace.First(), "Runtime error: Divide by zero");
    trace.Texts.clear();
    // Dividing by NaN gives NaN too, but it is no division by zero and must stay silent.
    EXPECT_TRUE(std::isnan(Eval("1/#9")));
    EXPECT_TRUE(trace.Texts.empty());
}

TEST_F(InterpreterTest, TracingIsOffByDefault) {
    EXPECT_FALSE(FormulaTraceOn());
    {
        TTraceRecorder trace;
        EXPECT_TRUE(FormulaTraceOn());
    }
    EXPECT_FALSE(FormulaTraceOn());
}

// Three sheets, the first shown; records the requested switches.
class TThreeSheets : public TSheetSwitch {
public:
    int SheetCount() const override { return 3; }
    int CurrentSheet() const override { return Current; }
    // The request is only recorded. Current stays as it is, so later formulas still see the old
    // sheet as shown.
    void RequestSheet(int number) override { Requests.push_back(number); }
    int Current = 1;
    std::vector<int> Requests;
};

TEST_F(InterpreterTest, SheetAsksTheHook) {
    TThreeSheets sheets;
    Interpreter.SetSheetSwitch(&sheets);
    // A valid request returns the requested number, although Current is still 1.
    EXPECT_EQ(Eval("sheet(2)"), 2);
    EXPECT_EQ(sheets.Requests, std::vector<int>{2});
    sheets.Requests.clear();
    // Numbers outside 1 to 3, NaN and ±1e300 return the shown sheet without a request. The last
    // three have no int value, and converting them would be undefined in C++.
    EXPECT_EQ(Eval("sheet(7)"), 1);
    EXPECT_EQ(Eval("sheet(0)"), 1);
    EXPECT_EQ(Eval("sheet(-1)"), 1);
    EXPECT_EQ(Eval("sheet(#9)"), 1);
    EXPECT_EQ(Eval("sheet(#13)"), 1);
    EXPECT_EQ(Eval("sheet(-#13)"), 1);
    EXPECT_EQ(Eval("sheet(1)"), 1); // already shown: no request
    EXPECT_TRUE(sheets.Requests.empty());
    EXPECT_EQ(Eval("sheet(3,9)"), 3); // truncated toward zero
    // 0.9 is cut to 0, which is no sheet, so no second request is recorded.
    EXPECT_EQ(Eval("sheet(0,9)"), 1);
    EXPECT_EQ(sheets.Requests, std::vector<int>{3});
    sheets.Current = 2;
    // With sheet 2 shown the fallback is 2, which proves that it is the current sheet and not a
    // fixed 1.
    EXPECT_EQ(Eval("sheet(9)"), 2);
    // Null brings back the built-in hook with its single sheet. It also detaches the local sheets
    // object, which the fixture's interpreter outlives.
    Interpreter.SetSheetSwitch(nullptr);
    EXPECT_EQ(Eval("sheet(2)"), 1);
}

TEST_F(InterpreterTest, DefaultHookHasOneSheet) {
    EXPECT_EQ(Eval("sheet(1)"), 1);
    EXPECT_EQ(Eval("sheet(2)"), 1);
    EXPECT_EQ(Interpreter.SheetSwitch().SheetCount(), 1);
}

TEST_F(InterpreterTest, EmptyListAndUnderflowGiveZero) {
    TTraceRecorder trace;
    // With nothing pushed, fetching the result is itself a pop from an empty stack: it is traced
    // and gives 0.
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{}), 0);
    EXPECT_EQ(trace.First(), "Cant perform pop operation from empty UPNstack!");
    TOperatorToken plus(opAdd, OperatorEntry(opAdd)->Routine);
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{&plus}), 0);
    TFunctionToken max(fnMax, FunctionEntry(fnMax)->Routine);
    // Five arguments are announced while only one value is on the stack; the result must still be
    // that value.
    max.ArgCount = 5;
    TIntToken seven(7);
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{&seven, &max}), 7);
}

TEST_F(InterpreterTest, StackRefusesThe1001stValue) {
    TTraceRecorder trace;
    TIntToken one(1);
    TOperatorToken plus(opAdd, OperatorEntry(opAdd)->Routine);
    // The list holds plain pointers, so a single token can stand in it 1001 times.
    TUpnList upn(1001, &one);
    upn.insert(upn.end(), 999, &plus);
    // 1000 ones pushed, the 1001st refused, 999 additions: 1000.
    EXPECT_EQ(Interpreter.Evaluate(upn), 1000);
    // The refused push is the only message: 999 additions turn 1000 values into one, so no pop
    // meets an empty stack.
    ASSERT_EQ(trace.Texts.size(), 1u);
    EXPECT_EQ(trace.First(), "Overflow of UPNStack, max 1000 Items");
}

TEST_F(InterpreterTest, TokensWithoutRoutineAndStringsAreSkipped) {
    TTraceRecorder trace;
    TIntToken two(2);
    TOperatorToken open(opOpen, nullptr);
    TFunctionToken broken(fnSin, nullptr);
    TStringToken text("abc");
    // The 2 stays on top because the other three tokens leave the stack alone. The two without a
    // routine are traced, the string is passed over silently.
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{&two, &open, &broken, &text}), 2);
    EXPECT_EQ(trace.Texts,
              (std::vector<std::string>{"Unknown Operator (", "Unknown Function sin"}));
}

TEST_F(InterpreterTest, ChannelOutsideTheTableReadsZero) {
    TChannelToken outside(1000);
    TChannelToken negative(-1);
    // Numbers on either side of the channel table must read as 0 and not index past it.
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{&outside}), 0);
    EXPECT_EQ(Interpreter.Evaluate(TUpnList{&negative}), 0);
}

TEST(Interpreter, SharesOneStackByDefault) {
    TTerminal terminal;
    TInterpreter a(terminal);
    TInterpreter b(terminal);
    TIntToken five(5);
    EXPECT_EQ(a.Evaluate(TUpnList{&five}), 5);
    // Two values are pushed and one is popped as the result, so the other stays behind.
    EXPECT_EQ(b.Evaluate(TUpnList{&five, &five}), 5);
    EXPECT_EQ(SharedUPNStack().Size(), 1); // b left one value on the shared stack
}

// An exponent of 0 gives 1 for whatever base is tried, NaN and infinity included. A negative base
// needs an integral exponent within int range: 4294967296 is integral but too large, so -2 gives
// NaN where 2 overflows to infinity. A NaN exponent gives NaN even for base 1, where std::pow
// would return 1.
TEST(FormulaPower, Rules) {
    EXPECT_EQ(FormulaPower(0, 0), 1);
    EXPECT_EQ(FormulaPower(0, 2), 0);
    EXPECT_EQ(FormulaPower(-3, 3), -27);
    EXPECT_EQ(FormulaPower(-2, -1), -0.5);
    EXPECT_TRUE(std::isnan(FormulaPower(-2, 0.5)));
    EXPECT_TRUE(std::isnan(FormulaPower(-2, 4294967296.0)));
    EXPECT_EQ(FormulaPower(2, 4294967296.0), Inf);
    EXPECT_TRUE(std::isnan(FormulaPower(1, NaN)));
    EXPECT_EQ(FormulaPower(NaN, 0), 1);
    EXPECT_EQ(FormulaPower(Inf, 0), 1);
    EXPECT_EQ(FormulaPower(9, 0.5), 3);
}

} // namespace
