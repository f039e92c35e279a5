// How busy a fast live view keeps the GUI thread: the program runs as a child process on an
// offscreen screen of 2560 x 1600, full screen, connected to one UDP interface, with 200 gauges
// and 200 bar graphs in sight, each on a channel of its own. A loopback sender changes every
// channel 50 times a second (one datagram of 400 commands every 20 ms) for a few seconds.
// The argument is the display refresh interval in ms ("Anzeige-Aktualisierung").
//   gui_busy_%   CPU time of the GUI thread over wall time while the values change
//                (the goal at 50 ms: below 25)
//   process_%    CPU time of all threads over wall time, for comparison
//   load1        the machine's load average when the run began

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int Columns = 25;
constexpr int Rows = 16;
constexpr int Instruments = Columns * Rows;
constexpr int FirstChannel = 50;
constexpr double ChangeSeconds = 4.0;
constexpr auto SendEvery = std::chrono::milliseconds(20);

std::uint16_t FreeUdpPort() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
    socklen_t length = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
    ::close(fd);
    return ntohs(own.sin_port);
}

void WriteProject(const fs::path& file, std::uint16_t port, int refreshMs) {
    std::ofstream out(file, std::ios::binary);
    out << "QDGENERAL\r\nshowCompileState true\r\nconsoleActive false\r\nrefreshInterval "
        << refreshMs << "\r\nQDUDPPORT\r\nip \"127.0.0.1\"\r\nport \"" << port
        << "\"\r\nclientIp \"0.0.0.0\"\r\nclientPort \"9\"\r\nfilterActive false\r\n"
           "QDSHEET\r\nname \"Live\"\r\n";
    // Gauges and bar graphs alternate, 100 x 95 pixels each, all in sight.
    for (int i = 0; i < Instruments; ++i) {
        out << (i % 2 == 0 ? "QDANALOGDISP\r\nsource" : "QDBarGraph\r\ninSource") << " \"#"
            << FirstChannel + i << "\"\r\nposition x=" << (i % Columns) * 100
            << " y=" << (i / Columns) * 95 << "\r\nsize x=100 y=95\r\n"
            << "minScale 0\r\nmaxScale 100\r\n";
    }
}

// Offscreen, the screen is as large as this file says.
void WriteScreen(const fs::path& file) {
    std::ofstream out(file);
    out << R"({"screens": [{"name": "Live", "x": 0, "y": 0, "width": 2560, "height": 1600,)"
           R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
}

pid_t Spawn(const fs::path& project, const fs::path& screen) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("QUINDRA_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen:configfile=" + screen.string());
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{QUINDRA_EXE, project.string(), "-fullscreen", "-connect"};
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, QUINDRA_EXE, &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// CPU time in seconds of one thread (the GUI thread's id is the process id), from the
// scheduler's nanosecond count; negative once it is gone.
double ThreadCpu(pid_t pid, pid_t tid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) +
                     "/schedstat");
    double ns = -1;
    if (!(in >> ns))
        return -1;
    return ns * 1e-9;
}

double ProcessCpu(pid_t pid) {
    clockid_t clock{};
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Whether a socket is bound to `port` on loopback: the program is connected.
bool SocketOnPort(std::uint16_t port) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    while (std::getline(table, line))
        if (line.find(local) != std::string::npos)
            return true;
    return false;
}

// Every SendEvery, one datagram with a new value for every channel, until `until`.
void ChangeValues(std::uint16_t to, Clock::time_point until) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(to);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string datagram;
    auto next = Clock::now();
    for (int round = 0; Clock::now() < until; ++round) {
        datagram.clear();
        for (int i = 0; i < Instruments; ++i) {
            const double value = 50 + 50 * std::sin(0.05 * (round + 7 * i));
            char command[32];
            std::snprintf(command, sizeof command, "#%dF%.2f;", FirstChannel + i, value);
            datagram += command;
        }
        ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target);
        next += SendEvery;
        std::this_thread::sleep_until(next);
    }
    ::close(fd);
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

void BM_LiveView(benchmark::State& state) {
    const int refreshMs = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const fs::path dir =
            fs::temp_directory_path() /
            ("quindra-live-" + std::to_string(::getpid()) + "-" + std::to_string(refreshMs));
        fs::create_directories(dir);
        const std::uint16_t port = FreeUdpPort();
        WriteProject(dir / "live.qdra", port, refreshMs);
        WriteScreen(dir / "screen.json");
        const double load = LoadAverage();
        const pid_t pid = Spawn(dir / "live.qdra", dir / "screen.json");
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!SocketOnPort(port) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Start-up and the first paint of every instrument are not part of the figure.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        std::thread sender(ChangeValues, port,
                           Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(ChangeSeconds + 1)));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const auto wallStart = Clock::now();
        const double guiStart = ThreadCpu(pid, pid);
        const double processStart = ProcessCpu(pid);
        std::this_thread::sleep_for(std::chrono::duration<double>(ChangeSeconds));
        const double guiEnd = ThreadCpu(pid, pid);
        const double processEnd = ProcessCpu(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
        sender.join();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        fs::remove_all(dir);
        if (guiStart < 0 || guiEnd < 0 || processEnd < 0) {
            state.SkipWithError("the program ended early");
            return;
        }
        state.SetIterationTime(wall);
        state.counters["gui_busy_%"] = (guiEnd - guiStart) * 100.0 / wall;
        state.counters["process_%"] = (processEnd - processStart) * 100.0 / wall;
        state.counters["load1"] = load;
    }
}
BENCHMARK(BM_LiveView)
    ->Arg(400)
    ->Arg(50)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
