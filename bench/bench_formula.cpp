#include "AllocationCounter.h"

#include "core/Terminal.h"
#include "formula/CompiledFormula.h"
#include "formula/Interpreter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

// Evaluates one compiled formula against changing channel values, as the decoder does after each
// command: one evaluation per iteration on the shared stack, the trace off.
void EvaluateFormula(benchmark::State& state, const std::string& source) {
    TTerminal terminal;
    TIntList channels;
    TCompiledFormula formula;
    if (!formula.Compile(source, channels)) {
        state.SkipWithError("formula does not compile");
        return;
    }
    TInterpreter interpreter(terminal);
    double sum = 0;
    int step = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        // Both branches of "if" are taken: #1 runs from 0 to 9.
        terminal.Channel(1).Value.store(static_cast<double>(step), std::memory_order_relaxed);
        step = step == 9 ? 0 : step + 1;
        sum += interpreter.Evaluate(formula.Upn);
    }
    const std::size_t allocations = AllocationCount() - before;
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/eval"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_Evaluate_Arithmetic(benchmark::State& state) {
    EvaluateFormula(state, "#3*2+#4");
}
BENCHMARK(BM_Evaluate_Arithmetic);

void BM_Evaluate_IfSinMax(benchmark::State& state) {
    EvaluateFormula(state, "if(#1>5;sin(#2);max(#3;#4;0))");
}
BENCHMARK(BM_Evaluate_IfSinMax);

void BM_Evaluate_SingleChannel(benchmark::State& state) {
    EvaluateFormula(state, "#12");
}
BENCHMARK(BM_Evaluate_SingleChannel);

void BM_Evaluate_Power(benchmark::State& state) {
    EvaluateFormula(state, "#1^2147483647+(-2)^#1");
}
BENCHMARK(BM_Evaluate_Power);

// The compile pass, for comparison: it runs only when dependencies are rebuilt.
void BM_Compile(benchmark::State& state) {
    TIntList channels;
    TCompiledFormula formula;
    for (auto _ : state)
        benchmark::DoNotOptimize(formula.Compile("if(#1>5;sin(#2);max(#3;#4;0))", channels));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Compile);

} // namespace

BENCHMARK_MAIN();
