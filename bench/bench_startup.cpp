// Runs the program as a child process on the offscreen platform.
//   BM_StartupToShownWindow: from spawning the process to the first idle moment after its main
//   window was shown (the child reports it through a pipe); see the median.
//   BM_ResidentMemory: the child's peak resident set, on an empty project and, when the demo
//   project exists, with the demo loaded and connected for two seconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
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

// Waits for the child to end; its peak resident set in kilobytes.
long Reap(TChild& child) {
    int status = 0;
    rusage usage{};
    wait4(child.Pid, &status, 0, &usage);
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

} // namespace

BENCHMARK_MAIN();
