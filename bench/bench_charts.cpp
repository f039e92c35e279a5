// Speed and memory of the time charts and the file recorder.
#include "core/Terminal.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/ElementHost.h"
#include "instruments/charts/QDMultiTimeChart.h"
#include "instruments/extended/QDFileRec.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TBenchSheet : public TElementHost {
public:
    TBenchSheet() { Widget.resize(1200, 800); }
    ~TBenchSheet() override {
        while (!Elements.empty())
            FreeElement(Elements.back());
    }
    QWidget* ElementParent() override { return &Widget; }
    QWidget Widget;
};

// Resident memory of the process in MiB, now and at its peak.
double MemoryMiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::atof(line.c_str() + std::string(key).size()) / 1024.0;
    return 0;
}

// Frames decoded into a recorder and written to a file, flushed as the 400 ms refresh would
// at a million values a second: items per second is the sustained rate, and every value must
// be in the file.
void BM_RecorderDecodeToFile(benchmark::State& state) {
    QTemporaryDir dir(QDir::currentPath() + "/bench-XXXXXX");
    TTerminal terminal;
    SetChannelCore(&terminal);
    {
        TBenchSheet sheet;
        auto* recorder = new TQDFileRec(&sheet);
        recorder->SetSource("#5");
        recorder->SetFileName(dir.filePath("werte.csv").toStdString());
        recorder->SetTimestamp(true);
        recorder->SetCsvFile(true);
        RebuildDependencies(terminal, {&sheet});
        recorder->StreamStart();
        constexpr int PerRefresh = 400'000;
        std::vector<std::string> frames;
        for (int i = 0; i < 1000; ++i)
            frames.push_back("#5F" + std::to_string(i * 7) + ",25;");
        std::int64_t values = 0;
        for (auto _ : state) {
            for (int i = 0; i < PerRefresh; ++i)
                terminal.Decode(frames[static_cast<std::size_t>(i % 1000)], nullptr);
            recorder->UpdateDisplay();
            values += PerRefresh;
        }
        recorder->StreamStop();
        QFile file(dir.filePath("werte.csv"));
        file.open(QIODevice::ReadOnly);
        std::int64_t lines = 0;
        while (!file.atEnd()) {
            file.readLine();
            ++lines;
        }
        state.counters["lost"] = static_cast<double>(values - (lines - 2));
        state.counters["dropped"] = static_cast<double>(recorder->DroppedValues());
        state.SetItemsProcessed(values);
    }
    SetChannelCore(nullptr);
}
BENCHMARK(BM_RecorderDecodeToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// A four-curve chart with its full history, redrawn offscreen: the paged view (the last 20 s)
// and, as the worst case, a view over the whole history.
void BM_ChartRedrawFullHistory(benchmark::State& state) {
    const bool wholeHistory = state.range(0) != 0;
    TBenchSheet sheet;
    auto* chart = new TQDMultiTimeChart(&sheet);
    chart->SetWidth(800);
    chart->SetHeight(500);
    chart->SetSamplePeriod(0.01);
    const double before = MemoryMiB("VmRSS:");
    const int samples = TTimeChartBase::HistoryLimit;
    for (int i = 1; i <= samples; ++i) {
        chart->TElementCore::SetValue(std::sin(i * 0.001) * 5 + 5);
        chart->TakeSample(i * 10LL);
        if (i % 100'000 == 0)
            chart->UpdateDisplay();
    }
    chart->UpdateDisplay();
    if (wholeHistory) {
        chart->SetXMin(0);
        chart->SetXMax(samples * 0.01);
    }
    QWidget* plot = chart->ChartWidget();
    for (auto _ : state)
        plot->grab();
    state.counters["points_per_curve"] = chart->PointCount(0);
    state.counters["chart_MiB"] = MemoryMiB("VmRSS:") - before;
    state.counters["peak_MiB"] = MemoryMiB("VmHWM:");
}
BENCHMARK(BM_ChartRedrawFullHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A day at a 0.01 s period on a four-curve chart, fed as fast as the hand-over takes it, with
// a refresh every 40 simulated seconds: the resident memory after the history bound is
// reached and at the end of the day.
void BM_ChartSimulatedDay(benchmark::State& state) {
    for (auto _ : state) {
        TBenchSheet sheet;
        auto* chart = new TQDMultiTimeChart(&sheet);
        chart->SetSamplePeriod(0.01);
        constexpr std::int64_t Day = 8'640'000;
        double atBound = 0;
        for (std::int64_t i = 1; i <= Day; ++i) {
            chart->TakeSample(i * 10);
            if (i % 4000 == 0)
                chart->UpdateDisplay();
            if (i == 2'000'000)
                atBound = MemoryMiB("VmRSS:");
        }
        chart->UpdateDisplay();
        state.counters["rss_at_2M_MiB"] = atBound;
        state.counters["rss_end_MiB"] = MemoryMiB("VmRSS:");
        state.counters["points_per_curve"] = chart->PointCount(0);
    }
}
BENCHMARK(BM_ChartSimulatedDay)->Unit(benchmark::kSecond)->Iterations(1);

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
