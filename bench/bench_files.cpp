#include "AllocationCounter.h"

#include "files/FileHandling.h"
#include "files/ProjectWriter.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "ports/PortList.h"
#include "project/FileLoader.h"
#include "project/FileWriter.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectNames.h"
#include "sheets/Sheet.h"
#include "support/FakeSheetTabs.h"
#include "support/QuietFileHost.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Peak resident set of this process so far.
std::size_t PeakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

constexpr int Sheets = 10;
constexpr int Displays = 1000;

// A started program holding 10 sheets with 100 numeric displays each, saved to a file.
struct TBenchProject {
    TBenchProject() {
        RunSheet.resize(1600, 1000);
        RunSheet.show();
        SetSheetEnvironment(&RunSheet, &Tabs);
        CreateFirstSheet();
        TLoadSetBuilders builders;
        AddSheetLoadSetBuilder(builders);
        AddInstrumentLoadSetBuilders(builders);
        RegisterLoadSets(LoadSets(), builders);

        for (int s = 0; s < Sheets; ++s) {
            if (s > 0) {
                Tabs.AddTab();
                Tabs.SelectTab(s);
            }
            for (int i = 0; i < Displays / Sheets; ++i) {
                auto* display = new TQDNumericDisp(CurrentSheet());
                display->SetDenom("Anzeige " + std::to_string(s * 100 + i));
                // Appended, not "#" + ...: GCC 12 warns falsely (-Wrestrict) on that insert.
                std::string source = "#";
                source += std::to_string(1 + i % 50);
                source += "*2+#";
                source += std::to_string(60 + i);
                display->SetSource(source);
                display->SetUnit("V");
                display->SetShowName(true);
                display->SetLeft((i % 8) * 200);
                display->SetTop((i / 8) * 50);
            }
        }
        FileName = Dir.filePath("gross.qdra");
        SetProjectFileName(FileName);
        WriteFileAtomically(FileName, ProjectText(Ports, LoadSets()).Text);
    }

    QTemporaryDir Dir;
    QString FileName;
    QWidget RunSheet;
    TFakeSheetTabs Tabs;
    TPortList Ports;
    TQuietFileHost Host;
    TFileHandling Files{Host, Ports};
};

// Built on first use and torn down in main(), while the application object still exists.
std::unique_ptr<TBenchProject> TheProject;

TBenchProject& Project() {
    if (!TheProject)
        TheProject = std::make_unique<TBenchProject>();
    return *TheProject;
}

int ElementCount() {
    int count = 0;
    for (int i = 0; i < SheetCount(); ++i)
        count += static_cast<int>(SheetAt(i)->Elements.size());
    return count;
}

// The loader alone: every section, its objects and their widgets, from the file on disk.
void BM_LoadProject1000Displays(benchmark::State& state) {
    TBenchProject& project = Project();
    for (auto _ : state) {
        state.PauseTiming();
        project.Files.NewFile();
        state.ResumeTiming();
        if (LoadProject(project.FileName, LoadSets()) != TLoadResult::Ok)
            state.SkipWithError("load failed");
    }
    if (ElementCount() != Displays || SheetCount() != Sheets)
        state.SkipWithError("project incomplete");
    state.counters["instruments"] = ElementCount();
}
BENCHMARK(BM_LoadProject1000Displays)->Unit(benchmark::kMillisecond);

// What the user waits for when opening: emptying the old project, loading, showing sheet 1.
void BM_OpenProject1000Displays(benchmark::State& state) {
    TBenchProject& project = Project();
    for (auto _ : state) {
        if (project.Files.OpenProject(project.FileName).Result != TLoadResult::Ok)
            state.SkipWithError("open failed");
        // As the main window does: instruments made on the shown sheet are shown, then painted.
        for (int i = 0; i < SheetCount(); ++i)
            for (TQDElement* element : SheetAt(i)->Elements)
                if (!element->SubElement)
                    element->show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OpenProject1000Displays)->Unit(benchmark::kMillisecond);

// Saving: the text of the whole project and the atomic write to disk.
void BM_SaveProject1000Displays(benchmark::State& state) {
    TBenchProject& project = Project();
    if (ElementCount() != Displays)
        project.Files.OpenProject(project.FileName);
    const QString target = project.Dir.filePath("kopie.qdra");
    const std::size_t before = AllocationCount();
    for (auto _ : state) {
        const TSaveResult result = SaveProject(target, project.Ports, LoadSets());
        if (!result.Written)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] =
        static_cast<double>(ProjectText(project.Ports, LoadSets()).Text.size());
    state.counters["allocs/save"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SaveProject1000Displays)->Unit(benchmark::kMillisecond);

// The text alone, without the disk.
void BM_ProjectText1000Displays(benchmark::State& state) {
    TBenchProject& project = Project();
    if (ElementCount() != Displays)
        project.Files.OpenProject(project.FileName);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProjectText(project.Ports, LoadSets()));
}
BENCHMARK(BM_ProjectText1000Displays)->Unit(benchmark::kMillisecond);

// A hostile file at the section limit: how long it keeps the program busy and what it costs.
void LoadHostile(benchmark::State& state, const char* section) {
    TBenchProject& project = Project();
    const QString name = project.Dir.filePath("feindlich.qdra");
    std::string text = "QDSHEET\n";
    for (int i = 0; i < MaxProjectSections; ++i)
        text.append(section).push_back('\n');
    WriteFileAtomically(name, text);
    for (auto _ : state) {
        state.PauseTiming();
        project.Files.NewFile();
        state.ResumeTiming();
        LoadProject(name, LoadSets());
    }
    state.counters["sheets"] = SheetCount();
    state.counters["instruments"] = ElementCount();
    state.counters["peakRSS_MB"] = static_cast<double>(PeakResidentBytes()) / (1 << 20);
    project.Files.NewFile();
}
// The same numeric display, spread over a grid, `count` times on one sheet. Loading must grow
// linearly: compare the time of 20,000 displays with that of 1,000. Without a sheet section
// they land on sheet 1, so 20,000 stay within the section limit.
std::string DisplaysOnOneSheet(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int x = (i % 40) * 200;
        const int y = (i / 40 % 180) * 50;
        text += "QDNUMERICDISP\r\ndenom \"Anzeige " + std::to_string(i) + "\"\r\nsource \"#" +
                std::to_string(1 + i % 50) + "*2+#" + std::to_string(60 + i % 900) +
                "\"\r\nunit \"V\"\r\nposition x=" + std::to_string(x) + " y=" + std::to_string(y) +
                "\r\nsize x=200 y=50\r\nshowName true\r\ndecimal 2\r\n";
    }
    return text;
}

void BM_LoadDisplaysOnOneSheet(benchmark::State& state) {
    TBenchProject& project = Project();
    const int count = static_cast<int>(state.range(0));
    const QString name = project.Dir.filePath(QStringLiteral("eine-seite-%1.qdra").arg(count));
    WriteFileAtomically(name, DisplaysOnOneSheet(count));
    for (auto _ : state) {
        state.PauseTiming();
        // What the event loop would have done between two opens, then the emptied project.
        QCoreApplication::processEvents();
        project.Files.NewFile();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        if (LoadProject(name, LoadSets()) != TLoadResult::Ok)
            state.SkipWithError("load failed");
    }
    if (ElementCount() != count)
        state.SkipWithError("project incomplete");
    state.counters["instruments"] = ElementCount();
    state.counters["perDisplay"] = benchmark::Counter(
        count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    QCoreApplication::processEvents();
    project.Files.NewFile();
    QCoreApplication::processEvents();
}
BENCHMARK(BM_LoadDisplaysOnOneSheet)
    ->Arg(1000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LoadSectionLimitOfSheets(benchmark::State& state) {
    LoadHostile(state, "QDSHEET");
}
void BM_LoadSectionLimitOfDisplays(benchmark::State& state) {
    LoadHostile(state, "QDNUMERICDISP");
}
BENCHMARK(BM_LoadSectionLimitOfSheets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LoadSectionLimitOfDisplays)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheProject.reset();
    return 0;
}
