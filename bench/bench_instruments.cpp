#include "AllocationCounter.h"

#include "core/Terminal.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/ElementHost.h"
#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/measuring/QDBargraph.h"
#include "instruments/measuring/QDNumericDisp.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// "#" and the channel, appended rather than "#" + ...: GCC 12 warns falsely (-Wrestrict) on
// that insert.
std::string Channel(int channel) {
    std::string text = "#";
    text += std::to_string(channel);
    return text;
}

class TBenchSheet : public TElementHost {
public:
    QWidget* ElementParent() override { return &Widget; }
    QWidget Widget;
};

// One numeric frame that recalculates ten instruments with formulas like "#1*2+#2".
void BM_DecodeWithTenDependents(benchmark::State& state) {
    TTerminal terminal;
    SetChannelCore(&terminal);
    TBenchSheet sheet;
    for (int i = 0; i < 10; ++i) {
        auto* display = new TQDNumericDisp(&sheet);
        display->SetSource("#1*2+#" + std::to_string(2 + i));
    }
    RebuildDependencies(terminal, {&sheet});
    const std::size_t before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(terminal.DecodeLocked("#1F-1234,5678;", nullptr));
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    while (!sheet.Elements.empty())
        FreeElement(sheet.Elements.back());
    SetChannelCore(nullptr);
}
BENCHMARK(BM_DecodeWithTenDependents);

// The GUI thread's share of a refresh tick when 200 numeric displays all changed.
void BM_RefreshTick200Displays(benchmark::State& state) {
    TTerminal terminal;
    SetChannelCore(&terminal);
    TBenchSheet sheet;
    sheet.Widget.resize(1600, 1200);
    for (int i = 0; i < 200; ++i) {
        auto* display = new TQDNumericDisp(&sheet);
        display->SetSource(Channel(1 + i % 50) + "*3,3");
        display->move((i % 8) * 200, (i / 8) * 50);
    }
    RebuildDependencies(terminal, {&sheet});
    sheet.Widget.show();
    double value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        value += 1.25;
        for (TQDElement* element : sheet.Elements)
            element->SetValue(value);
        state.ResumeTiming();
        terminal.RefreshTick();
        QCoreApplication::processEvents(); // includes the repaint the labels asked for
    }
    while (!sheet.Elements.empty())
        FreeElement(sheet.Elements.back());
    SetChannelCore(nullptr);
}
BENCHMARK(BM_RefreshTick200Displays)->Unit(benchmark::kMillisecond);

// The GUI thread's share of a refresh tick when 200 analog gauges and 200 bar graphs all
// changed, with the repaint of their scales and bars.
void BM_RefreshTick200GaugesAnd200Bars(benchmark::State& state) {
    TTerminal terminal;
    SetChannelCore(&terminal);
    TBenchSheet sheet;
    sheet.Widget.resize(2000, 1700); // every instrument in view, so every one repaints
    for (int i = 0; i < 200; ++i) {
        auto* gauge = new TQDAnalogDisp(&sheet);
        gauge->SetSource(Channel(1 + i % 50));
        gauge->SetMode(2);
        gauge->SetShowNumeric(true);
        gauge->move((i % 10) * 200, (i / 10) * 60);
        auto* bar = new TQDBargraph(&sheet);
        bar->SetSource(Channel(1 + i % 50) + "*0,9");
        bar->SetEffectB(true);
        bar->move((i % 40) * 50, 1200 + (i / 40) * 100);
    }
    RebuildDependencies(terminal, {&sheet});
    sheet.Widget.show();
    QCoreApplication::processEvents();
    double value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        value = value >= 95 ? 3.7 : value + 7.3;
        for (TQDElement* element : sheet.Elements)
            if (!element->SubElement)
                element->SetValue(value);
        state.ResumeTiming();
        terminal.RefreshTick();
        QCoreApplication::processEvents(); // includes the repaint the instruments asked for
    }
    while (!sheet.Elements.empty())
        FreeElement(sheet.Elements.back());
    SetChannelCore(nullptr);
}
BENCHMARK(BM_RefreshTick200GaugesAnd200Bars)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
