/*
 * Runs a reverse Polish list on a value stack: operands are pushed, and each operator or function
 * routine pops its arguments and pushes one result, so the value left at the end is the answer.
 * Evaluate dispatches on the token kind and calls the routine pointer stored in the token; the
 * tables are consulted only for trace texts. Routines keep no state of their own, and only the
 * sheet routine uses the switch hook it is handed. Arguments outside a function's domain give NaN,
 * which flows on through the arithmetic.
 */
#include "Interpreter.h"

#include "FormulaTables.h"

#include "core/Terminal.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Pi = 3.141592653589793;
constexpr double Eule = 2.718281828459045;
// "if" takes a condition as true above this threshold.
constexpr double IfThreshold = 0.000001;
constexpr double MaxIntegralExponent = 2147483647.0;

// Replaces the top value by f(top).
template <class F> inline void Unary(TUPNStack& s, F f) {
    s.Push(f(s.Pop()));
}

// Pops R, then L, pushes f(L, R).
template <class F> inline void Binary(TUPNStack& s, F f) {
    const double r = s.Pop();
    const double l = s.Pop();
    s.Push(f(l, r));
}

inline double Truth(bool value) {
    return value ? 1.0 : 0.0;
}

} // namespace

// Built on the first call. The language guards that construction against concurrent callers, but
// not the later use of the stack.
TUPNStack& SharedUPNStack() {
    static TUPNStack stack;
    return stack;
}

TInterpreter::TInterpreter(const TTerminal& terminal, TUPNStack& stack)
    : Terminal(terminal), Stack(stack) {}

double TInterpreter::Evaluate(const TUpnList& upn) {
    TUPNStack& stack = Stack;
    // Leftovers of an earlier evaluation would otherwise stay below the new values and use up
    // capacity.
    stack.Clear();
    for (const TToken* token : upn) {
        switch (token->Kind) {
        case tkInt:
            stack.Push(static_cast<double>(static_cast<const TIntToken*>(token)->IntValue));
            break;
        case tkReal:
            stack.Push(static_cast<const TRealToken*>(token)->RealValue);
            break;
        case tkChannel: {
            // The cast to unsigned below turns a negative number into a huge one, so a single
            // comparison covers both ends of the range.
            const int channel = static_cast<const TChannelToken*>(token)->Channel;
            // The lexer creates only channels 0 to 999; anything else reads as 0.
            stack.Push(static_cast<unsigned>(channel) < TTerminal::ChannelCount
                           ? Terminal.ChannelValue(channel)
                           : 0.0);
            break;
        }
        case tkOperator: {
            const auto* op = static_cast<const TOperatorToken*>(token);
            if (op->Routine != nullptr) [[likely]] {
                op->Routine(stack);
            } else {
                FormulaTraceWith([op] {
                    const TOperatorEntry* entry = OperatorEntry(op->OpIndex);
                    return std::string("Unknown Operator ") +
                           std::string(entry != nullptr ? entry->Name : "?");
                });
            }
            break;
        }
        case tkFunction: {
            const auto* fn = static_cast<const TFunctionToken*>(token);
            // The parser has stored ArgCount in the token. A variadic routine must pop exactly
            // that many values, or the operators after it would read the wrong operands.
            if (fn->Routine != nullptr) [[likely]] {
                fn->Routine(stack, fn->ArgCount, *Sheets);
            } else {
                FormulaTraceWith([fn] {
                    const TFunctionEntry* entry = FunctionEntry(fn->FuncIndex);
                    return std::string("Unknown Function ") +
                           std::string(entry != nullptr ? entry->Name : "?");
                });
            }
            break;
        }
        default: // string tokens: nothing to evaluate
            break;
        }
    }
    // An empty list, which a failed parse leaves behind, gives 0 here through the empty-stack rule
    // of Pop.
    return stack.Pop();
}

double FormulaPower(double base, double exponent) {
    // Tested before the NaN check, so even NaN^0 is 1.
    if (exponent == 0)
        return 1;
    if (std::isnan(exponent))
        return NaN;
    if (base == 0 && exponent > 0)
        return 0;
    // Not a loop of multiplications: one value from a device with a huge exponent would stall
    // reception under the decoder lock; std::pow gives the same result in constant time and is
    // exact for a negative base with an integral exponent.
    if (std::trunc(exponent) == exponent && std::fabs(exponent) <= MaxIntegralExponent)
        return std::pow(base, exponent);
    // Only fractional exponents and those beyond the limit get this far: (-4)^0.5 is NaN, while
    // (-2)^3 has already returned -8.
    if (base < 0)
        return NaN;
    return std::pow(base, exponent);
}

namespace formula_routines {

// Compares exactly, without a tolerance: 0.1+0.2==0.3 gives 0 in double arithmetic, and NaN equals
// nothing, not even itself.
void OpEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l == r); });
}
void OpNotEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l != r); }); // true when either is NaN
}
void OpLessEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l <= r); });
}
void OpLess(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l < r); });
}
void OpGreaterEqual(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l >= r); });
}
void OpGreater(TUPNStack& s) {
    Binary(s, [](double l, double r) { return Truth(l > r); });
}
void OpAdd(TUPNStack& s) {
    Binary(s, [](double l, double r) { return l + r; });
}
void OpSubtract(TUPNStack& s) {
    // The operand order matters here: 7-2 leaves 2 on top, so r is 2 and l is 7.
    Binary(s, [](double l, double r) { return l - r; });
}
void OpMultiply(TUPNStack& s) {
    Binary(s, [](double l, double r) { return l * r; });
}
void OpDivide(TUPNStack& s) {
    Binary(s, [](double l, double r) {
        // Covers 0/0 and x/0 alike, so the result is NaN and not an infinity that later
        // comparisons would treat as an ordinary large number.
        if (r == 0) {
            FormulaTrace("Runtime error: Divide by zero");
            return NaN;
        }
        return l / r;
    });
}
void OpPower(TUPNStack& s) {
    Binary(s, FormulaPower);
}

// The last argument (popped first) is the start; a comparison with NaN never replaces, so a NaN
// argument is skipped unless it is the last one.
void FnMin(TUPNStack& s, int argCount, TSheetSwitch&) {
    double result = s.Pop();
    // One argument is already popped, hence the start at 1: min(4;1;3) begins with 3, takes 1,
    // then keeps it against 4. The parser guarantees at least one argument.
    for (int i = 1; i < argCount; ++i) {
        const double arg = s.Pop();
        if (result > arg)
            result = arg;
    }
    s.Push(result);
}
void FnMax(TUPNStack& s, int argCount, TSheetSwitch&) {
    double result = s.Pop();
    for (int i = 1; i < argCount; ++i) {
        const double arg = s.Pop();
        if (result < arg)
            result = arg;
    }
    s.Push(result);
}
void FnPi(TUPNStack& s, int, TSheetSwitch&) {
    s.Push(Pi);
}
void FnSheet(TUPNStack& s, int, TSheetSwitch& sheets) {
    // Fractions are cut, so sheet(2.7) means sheet 2. The result is the requested number even
    // though the switch may still be queued; a number out of range, such as 0, requests nothing
    // and returns the current sheet.
    const double requested = std::trunc(s.Pop());
    const int current = sheets.CurrentSheet();
    // The comparisons are false for NaN, so NaN and values beyond int fall to "no such sheet".
    if (requested >= 1 && requested <= static_cast<double>(sheets.SheetCount())) {
        // Converted only after the range test, because casting a double that int cannot hold is
        // undefined.
        const int number = static_cast<int>(requested);
        if (number != current)
            sheets.RequestSheet(number);
        s.Push(number);
        return;
    }
    s.Push(current);
}
void FnIf(TUPNStack& s, int argCount, TSheetSwitch&) {
    // Pops run from last to first, and a missing third argument counts as 0. All branches were
    // evaluated before this call, so a "sheet" in the branch not chosen has already made its
    // request. A negative or NaN condition selects the otherwise value.
    const double otherwise = argCount >= 3 ? s.Pop() : 0.0;
    const double then = s.Pop();
    const double condition = s.Pop();
    s.Push(condition > IfThreshold ? then : otherwise);
}
void FnSin(TUPNStack& s, int, TSheetSwitch&) {
    // Angles are in radians; a formula converts degrees first, as in sin(rad(90)).
    Unary(s, [](double x) { return std::sin(x); });
}
void FnCos(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return std::cos(x); });
}
void FnTan(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return std::tan(x); });
}
void FnArcsin(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x >= -1 && x <= 1 ? std::asin(x) : NaN; });
}
void FnArccos(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x >= -1 && x <= 1 ? std::acos(x) : NaN; });
}
void FnArctan(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return std::atan(x); });
}
void FnDeg(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x * 180 / Pi; });
}
void FnRad(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x * Pi / 180; });
}
void FnSqrt(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x >= 0 ? std::sqrt(x) : NaN; });
}
// nroot(n; x) = x^(1/n); n = 0 gives NaN rather than dividing by zero.
void FnNroot(TUPNStack& s, int, TSheetSwitch&) {
    Binary(s, [](double n, double x) {
        // Written as !(x >= 0) so that NaN is caught along with negative values. Odd roots of
        // negative numbers are refused too: nroot(3;-8) is NaN, not -2.
        if (n == 0 || !(x >= 0))
            return NaN;
        return FormulaPower(x, 1 / n);
    });
}
void FnEule(TUPNStack& s, int, TSheetSwitch&) {
    s.Push(Eule);
}
void FnLog(TUPNStack& s, int, TSheetSwitch&) {
    // Zero is excluded as well, so log(0) is NaN and not minus infinity.
    Unary(s, [](double x) { return x > 0 ? std::log10(x) : NaN; });
}
void FnLn(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return x > 0 ? std::log(x) : NaN; });
}
void FnAbs(TUPNStack& s, int, TSheetSwitch&) {
    Unary(s, [](double x) { return std::fabs(x); });
}

} // namespace formula_routines
