// Runs the program as a child process on the offscreen platform.
//   BM_StartupToShownWindow: from spawning the process to the first idle moment after its main
//   window was shown (the child reports it through a pipe); see the median.
//   BM_ResidentMemory: the child's peak resident set, on an empty project and, when the demo
//   project exists, with the demo loaded and connected for two seconds.
//   BM_OpenDisplays/N: a project of N numeric displays, from spawning to the window shown with
//   the project loaded (manual time), and the peak resident set over the two seconds after.
//   Compare the times of 1000, 5000 and 20000: opening should grow no faster than the count.
//   BM_OpenHugeInstruments: a numeric output and a string send of 9000 x 9000 pixels and four
//   sheets showing a 16 x 16 picture at 9000 pixels wide; time and peak resident set as above.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct TChild {
    pid_t Pid = -1;
    int ReportFd = -1;
};

// The child writes one byte to QUINDRA_SHOWN_FD once shown, and quits after
// QUINDRA_QUIT_AFTER_MS.
TChild Spawn(const std::vector<std::string>& arguments, int quitAfterMs) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("QUINDRA_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("QUINDRA_SHOWN_FD=" + std::to_string(fds[1]));
    env.push_back("QUINDRA_QUIT_AFTER_MS=" + std::to_string(quitAfterMs));
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::vector<std::string> args{QUINDRA_EXE};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    TChild child;
    if (posix_spawn(&child.Pid, QUINDRA_EXE, &actions, nullptr, argv.data(), envp.data()) != 0)
        child.Pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.ReportFd = fds[0];
    return child;
}

// Waits for the child to end; its peak resident set in kilobytes. A child that has not ended
// `graceMs` after it was due to quit waits for an answer (the question about unsaved changes
// after a load that left something out): it is killed, and `ended` tells.
long Reap(TChild& child, int graceMs = 30000, bool* ended = nullptr) {
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(graceMs);
    pid_t done = 0;
    while ((done = wait4(child.Pid, &status, WNOHANG, &usage)) == 0 &&
           std::chrono::steady_clock::now() < deadline)
        usleep(20000);
    if (done == 0) {
        kill(child.Pid, SIGKILL);
        wait4(child.Pid, &status, 0, &usage);
    }
    if (ended)
        *ended = done != 0;
    close(child.ReportFd);
    return usage.ru_maxrss;
}

void BM_StartupToShownWindow(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TChild child = Spawn({}, 0);
        if (child.Pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        char byte = 0;
        const bool shown = read(child.ReportFd, &byte, 1) == 1;
        const auto end = std::chrono::steady_clock::now();
        Reap(child);
        if (!shown) {
            state.SkipWithError("the program ended before showing its window");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
BENCHMARK(BM_StartupToShownWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

void ResidentMemory(benchmark::State& state, const std::vector<std::string>& arguments) {
    long peakKb = 0;
    for (auto _ : state) {
        TChild child = Spawn(arguments, 2000);
        if (child.Pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        peakKb = Reap(child);
    }
    state.counters["peak_RSS_MB"] = static_cast<double>(peakKb) / 1024.0;
}

void BM_ResidentMemoryEmptyProject(benchmark::State& state) {
    ResidentMemory(state, {});
}
BENCHMARK(BM_ResidentMemoryEmptyProject)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentMemoryDemoConnected(benchmark::State& state) {
    const std::string demo = std::string(QUINDRA_EXAMPLES) + "/demo.qdra";
    struct stat info {};
    if (stat(demo.c_str(), &info) != 0) {
        state.SkipWithError("examples/demo.qdra is missing");
        return;
    }
    ResidentMemory(state, {demo, "-connect"});
}
BENCHMARK(BM_ResidentMemoryDemoConnected)->Iterations(1)->Unit(benchmark::kMillisecond);

// A project of `count` numeric displays on the first sheet, 45 to a row; beyond 8100 they
// overlap, as a project may make them. No sheet section: 20000 displays are then exactly the
// most sections the loader takes, and a file beyond it loads incompletely, which makes the
// program ask about unsaved changes when it quits.
std::string WriteDisplays(int count) {
    char pattern[] = "/tmp/quindra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr)
        return {};
    const std::string name = std::string(dir) + "/anzeigen.qdra";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return {};
    for (int i = 0; i < count; ++i)
        std::fprintf(file,
                     "QDNUMERICDISP\r\nsource \"#%d\"\r\nposition x=%d y=%d\r\n"
                     "size x=200 y=50\r\n",
                     50 + i % 900, (i % 45) * 200, (i / 45) % 180 * 50);
    std::fclose(file);
    return name;
}

std::string WriteHuge() {
    char pattern[] = "/tmp/quindra-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr)
        return {};
    const std::string name = std::string(dir) + "/gross.qdra";
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return {};
    const std::string picture =
        std::string(QUINDRA_EXAMPLES) + "/../packaging/icons/quindra-16.png";
    for (int sheet = 0; sheet < 4; ++sheet)
        std::fprintf(file, "QDSHEET\r\npicFile \"%s\"\r\npicWidth 9000\r\npicHeight 9000\r\n",
                     picture.c_str());
    std::fputs("QDNUMERICOUT\r\nsize x=9000 y=9000\r\nQDSTRINGSEND\r\nsize x=9000 y=9000\r\n",
               file);
    std::fclose(file);
    return name;
}

void OpenProject(benchmark::State& state, const std::string& project) {
    if (project.empty()) {
        state.SkipWithError("cannot write the project");
        return;
    }
    long peakKb = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TChild child = Spawn({project}, 2000);
        if (child.Pid < 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        char byte = 0;
        const bool shown = read(child.ReportFd, &byte, 1) == 1;
        const auto end = std::chrono::steady_clock::now();
        bool ended = false;
        peakKb = Reap(child, 30000, &ended);
        if (!shown) {
            state.SkipWithError("the program ended before showing its window");
            break;
        }
        if (!ended) {
            state.SkipWithError("the program did not quit: it asked about unsaved changes");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["peak_RSS_MB"] = static_cast<double>(peakKb) / 1024.0;
    std::remove(project.c_str());
    rmdir(project.substr(0, project.rfind('/')).c_str());
}

void BM_OpenDisplays(benchmark::State& state) {
    OpenProject(state, WriteDisplays(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenDisplays)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_OpenHugeInstruments(benchmark::State& state) {
    OpenProject(state, WriteHuge());
}
BENCHMARK(BM_OpenHugeInstruments)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
