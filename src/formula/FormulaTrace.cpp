/*
 * Holds the installed sink pointer; its release store pairs with the acquire loads at the trace
 * points.
 */
#include "FormulaTrace.h"

namespace formula_detail {
std::atomic<TFormulaTraceSink*> GTraceSink{nullptr};
} // namespace formula_detail

void SetFormulaTraceSink(TFormulaTraceSink* sink) {
    formula_detail::GTraceSink.store(sink, std::memory_order_release);
}
