#pragma once

#include <atomic>
#include <string_view>

// The debug trace of the formula language: the diagnostic texts of the lexer, the parser and the
// interpreter go here and nowhere else; nothing a user sees passes through it.
//
// Off by default. While no sink is installed a trace point costs one atomic load and a
// branch: fixed texts are passed as they are, and composed texts are built by a callable that
// runs only when a sink is installed, so the evaluation path builds no string.
class TFormulaTraceSink {
public:
    virtual ~TFormulaTraceSink() = default;
    // May be called from any thread that lexes, parses or evaluates (reader threads included).
    virtual void Trace(std::string_view text) = 0;
};

// Installs a sink, or switches tracing off with nullptr. The sink must stay alive until it has
// been replaced and no formula work that could still see it is running.
void SetFormulaTraceSink(TFormulaTraceSink* sink);

namespace formula_detail {
extern std::atomic<TFormulaTraceSink*> GTraceSink;
} // namespace formula_detail

[[nodiscard]] inline bool FormulaTraceOn() {
    return formula_detail::GTraceSink.load(std::memory_order_acquire) != nullptr;
}

// A fixed text: nothing is built.
inline void FormulaTrace(std::string_view text) {
    if (TFormulaTraceSink* sink = formula_detail::GTraceSink.load(std::memory_order_acquire))
        sink->Trace(text);
}

// A composed text: `build` (returning something convertible to std::string_view, usually a
// std::string) runs only when a sink is installed.
template <class Build> inline void FormulaTraceWith(Build&& build) {
    if (TFormulaTraceSink* sink = formula_detail::GTraceSink.load(std::memory_order_acquire))
        sink->Trace(build());
}
