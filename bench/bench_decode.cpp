#include "AllocationCounter.h"

#include "core/LineValues.h"
#include "core/Terminal.h"
#include "ports/Framing.h"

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

// The command framer over a stream of the same frames with noise between them.
void BM_StreamFramer(benchmark::State& state) {
    std::string stream;
    for (const std::string& frame : NumericFrames())
        stream += frame + "\r\n";
    Framing::TStreamFramer framer;
    std::size_t frames = 0;
    for (auto _ : state) {
        framer.Feed(stream.data(), stream.size(), [&](std::string_view f) {
            benchmark::DoNotOptimize(f.data());
            ++frames;
        });
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}
BENCHMARK(BM_StreamFramer);

// Lines of values as a board prints them, 8 values a line, a block of 64 lines.
std::string ValueLines(bool labelled) {
    std::string block;
    for (int i = 0; i < 64; ++i) {
        for (int v = 0; v < 8; ++v) {
            if (v != 0)
                block += ',';
            if (labelled) {
                block += "sensor";
                block += std::to_string(v);
                block += ':';
            }
            block += std::to_string(i * 8 + v - 200);
            block += v % 2 ? ".25" : "";
        }
        block += "\r\n";
    }
    return block;
}

class TDecoderSink final : public TValueSink {
public:
    explicit TDecoderSink(TTerminal& terminal) : Terminal(terminal) {}
    void Number(int channel, double value) override { Terminal.SetNumber(channel, value, &Port); }
    void Text(int channel, std::string_view text) override {
        Terminal.SetText(channel, text, &Port);
    }
    TTerminal& Terminal;
    TPortFilter Port;
};

// The whole reading of lines on one core: cut into lines, parsed, and every value set through
// the decoder (filter, store, dependents) with the decoder lock taken per line, as a reader
// takes it for a batch at the most.
void LinesDecode(benchmark::State& state, bool labelled) {
    TTerminal terminal;
    TLabelTable labels;
    TLineSplitter splitter;
    TLineParser parser({1, false}, labels);
    TDecoderSink sink(terminal);
    const std::string block = ValueLines(labelled);
    std::int64_t values = 0;
    const auto feed = [&] {
        splitter.Feed(block.data(), block.size(), [&](std::string_view line) {
            TDecoderGuard lock(terminal.DecoderMutex());
            values += parser.Parse(line, sink).Values;
        });
    };
    feed(); // warms the label table and the parser's scratch space
    values = 0;
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        feed();
    const double lines = static_cast<double>(state.iterations()) * 64;
    state.SetItemsProcessed(values);
    state.counters["allocs/line"] = static_cast<double>(AllocationCount() - before) / lines;
    state.counters["values/line"] = static_cast<double>(values) / lines;
}

void BM_LinesDecode(benchmark::State& state) {
    LinesDecode(state, false);
}
BENCHMARK(BM_LinesDecode);

void BM_LabelledLinesDecode(benchmark::State& state) {
    LinesDecode(state, true);
}
BENCHMARK(BM_LabelledLinesDecode);

} // namespace

BENCHMARK_MAIN();
