// Any bytes as a formula text: lexer, parser and interpreter must end in a clear valid/invalid
// result, never crash, hang, leak or overflow the call stack. Checks the invariants that the
// compile pass relies on.
#include "core/Terminal.h"
#include "formula/CompiledFormula.h"
#include "formula/Interpreter.h"
#include "formula/Lexer.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Switches sheets among three, as a real hook would ask for it.
class TFuzzSheets : public TSheetSwitch {
public:
    int SheetCount() const override { return 3; }
    int CurrentSheet() const override { return Current; }
    void RequestSheet(int number) override {
        if (number < 1 || number > 3 || number == Current)
            std::abort();
        Current = number;
    }
    int Current = 1;
};

// Tracing on for odd-sized inputs, so the texts built only when tracing are exercised too.
class TFuzzTrace : public TFormulaTraceSink {
public:
    void Trace(std::string_view text) override { Length += text.size(); }
    std::size_t Length = 0;
};

bool Owns(const TTokenList& tokens, const TToken* token) {
    for (const auto& own : tokens)
        if (own.get() == token)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TTerminal terminal;
    static TFuzzSheets sheets;
    static TFuzzTrace trace;
    static TInterpreter interpreter(terminal);
    static bool ready = false;
    if (!ready) {
        for (int channel = 1; channel < 20; ++channel)
            terminal.Channel(channel).Value.store(channel * 0.75 - 4);
        terminal.Channel(7).Value.store(std::nan(""));
        terminal.Channel(8).Value.store(1e308);
        interpreter.SetSheetSwitch(&sheets);
        ready = true;
    }
    SetFormulaTraceSink(size % 2 ? &trace : nullptr);

    const std::string_view source(reinterpret_cast<const char*>(data), size);
    TIntList channels;
    TCompiledFormula formula;
    const bool valid = formula.Compile(source, channels);

    if (!valid && !formula.Upn.empty())
        std::abort();
    if (formula.Empty && (valid || !formula.Tokens.empty()))
        std::abort();
    for (int channel : channels)
        if (channel < 0 || channel >= TTerminal::ChannelCount)
            std::abort();
    for (const TToken* token : formula.Upn)
        if (!Owns(formula.Tokens, token))
            std::abort();
    if (formula.Tokens.size() > 2 * static_cast<std::size_t>(TLexer::MaxSourceLength))
        std::abort();

    const double value = interpreter.Evaluate(formula.Upn);
    (void)value;
    if (valid && SharedUPNStack().Size() != 0)
        std::abort(); // a parsed formula leaves exactly one value, which Evaluate pops
    SetFormulaTraceSink(nullptr);
    return 0;
}
