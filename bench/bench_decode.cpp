#include "AllocationCounter.h"

#include "core/Terminal.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> NumericFrames() {
    std::vector<std::string> frames;
    for (int i = 0; i < 64; ++i) {
        // Appended, not "#" + ...: GCC 12 warns falsely (-Wrestrict) on that insert at -O3.
        std::string frame = "#";
        frame += std::to_string(100 + i * 7);
        frame += "F-1234,5678;";
        frames.push_back(frame);
    }
    return frames;
}

// Decode with the decoder lock taken per frame, no dependents: the reception path's own cost.
void BM_DecodeNumeric(benchmark::State& state) {
    TTerminal terminal;
    const auto frames = NumericFrames();
    std::size_t i = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(terminal.DecodeLocked(frames[i], nullptr));
        i = (i + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeNumeric);

// A string frame may allocate only the channel text's own storage.
void BM_DecodeString(benchmark::State& state) {
    TTerminal terminal;
    const std::string frame = "#77SHallo Welt, ein etwas laengerer Text;";
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(terminal.DecodeLocked(frame, nullptr));
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeString);

// Baseline: only find the '#' and the ';' of the same bytes.
void BM_BareFrameScan(benchmark::State& state) {
    const auto frames = NumericFrames();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& f = frames[i];
        auto hash = f.find('#');
        auto semi = f.find(';', hash);
        benchmark::DoNotOptimize(hash + semi);
        i = (i + 1) & 63;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareFrameScan);

} // namespace

BENCHMARK_MAIN();
