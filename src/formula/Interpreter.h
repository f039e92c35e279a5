#pragma once

#include "FormulaTrace.h"
#include "Token.h"

#include <array>

class TTerminal;

// The value stack of the interpreter: 1000 doubles, fixed, never allocates. One
// instance is shared by the whole program (SharedUPNStack); the decoder lock ensures that only
// one evaluation uses it at a time.
class TUPNStack {
public:
    static constexpr int Capacity = 1000;

    // Refused when full (a formula of 255 characters cannot get near), with a trace text.
    void Push(double value) {
        if (Count < Capacity) [[likely]] {
            Items[static_cast<std::size_t>(Count++)] = value;
            return;
        }
        FormulaTrace("Overflow of UPNStack, max 1000 Items");
    }
    // 0 from an empty stack (impossible for a list from the parser), with a trace text.
    double Pop() {
        if (Count > 0) [[likely]]
            return Items[static_cast<std::size_t>(--Count)];
        FormulaTrace("Cant perform pop operation from empty UPNstack!");
        return 0;
    }
    void Clear() { Count = 0; }
    [[nodiscard]] int Size() const { return Count; }

private:
    std::array<double, Capacity> Items{};
    int Count = 0;
};

// The stack that all evaluations of the program share.
TUPNStack& SharedUPNStack();

// The hook of the function "sheet": the interpreter asks it for the sheets and for the switch and
// never touches the user interface itself. The base reports exactly one sheet, shown, and
// ignores switch requests; it serves until the sheets exist.
//
// Evaluation runs on whatever thread decoded the command (a reader thread, under the decoder
// lock). Whoever installs a real switch must therefore make SheetCount and CurrentSheet safe to
// call from that thread, and must make RequestSheet queue the switch to the GUI thread (for
// example with QMetaObject::invokeMethod(..., Qt::QueuedConnection) to the tab strip's
// SelectTab) instead of switching there and then.
class TSheetSwitch {
public:
    virtual ~TSheetSwitch() = default;
    // Number of sheets, at least 1.
    [[nodiscard]] virtual int SheetCount() const { return 1; }
    // 1-based number of the sheet shown now.
    [[nodiscard]] virtual int CurrentSheet() const { return 1; }
    // Asks for sheet `number` (1 to SheetCount, not the current one) to be shown. Queue it.
    virtual void RequestSheet(int /*number*/) {}
};

// Evaluates a formula in reverse Polish order (from TParser) against the current channel values
// of a channel table and returns one double. Never fails: undefined results are NaN.
// Allocates nothing; no string is built unless the formula trace is on.
//
// Not thread-safe by itself: evaluations that share a stack (by default the program's one
// SharedUPNStack) must not overlap, which the decoder lock ensures.
class TInterpreter {
public:
    explicit TInterpreter(const TTerminal& terminal, TUPNStack& stack = SharedUPNStack());

    double Evaluate(const TUpnList& upn);

    // Installs the hook of "sheet"; null restores the one-sheet default. Not owned.
    void SetSheetSwitch(TSheetSwitch* sheets) { Sheets = sheets != nullptr ? sheets : &OneSheet; }
    [[nodiscard]] TSheetSwitch& SheetSwitch() const { return *Sheets; }

private:
    const TTerminal& Terminal;
    TUPNStack& Stack;
    TSheetSwitch OneSheet;
    TSheetSwitch* Sheets = &OneSheet;
};

// The rule of "^" (also used by "nroot"): 0^0 = 1, 0 to a positive power = 0, an integral
// exponent (up to 2147483647 in magnitude) allows a negative base, otherwise NaN for a negative
// base. Constant time.
double FormulaPower(double base, double exponent);

// The routines of the operator and function tables. R is popped first, then L.
namespace formula_routines {
void OpEqual(TUPNStack& s);
void OpNotEqual(TUPNStack& s);
void OpLessEqual(TUPNStack& s);
void OpLess(TUPNStack& s);
void OpGreaterEqual(TUPNStack& s);
void OpGreater(TUPNStack& s);
void OpAdd(TUPNStack& s);
void OpSubtract(TUPNStack& s);
void OpMultiply(TUPNStack& s);
void OpDivide(TUPNStack& s);
void OpPower(TUPNStack& s);

void FnMin(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnMax(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnPi(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnSheet(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnIf(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnSin(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnCos(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnTan(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnArcsin(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnArccos(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnArctan(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnDeg(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnRad(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnSqrt(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnNroot(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnEule(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnLog(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnLn(TUPNStack& s, int argCount, TSheetSwitch& sheets);
void FnAbs(TUPNStack& s, int argCount, TSheetSwitch& sheets);
} // namespace formula_routines
