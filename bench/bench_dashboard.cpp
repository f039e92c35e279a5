// The cost of one value in a real dashboard: the program runs as a child process (offscreen) on
// a project with one UDP interface and, on channel #1, a time chart at its shortest period, a
// numeric display and a recorder. A loopback sender offers one value per datagram at a fixed
// rate; every value it sends is a line the recorder must write.
//   cpu_us/value  the child's CPU time (all threads) from the first datagram until its
//                 recorder file last grew, divided by the values sent
//   idle_cpu_%    the child's CPU share while connected and receiving nothing (refresh cost)
//   lost          values sent but missing from the recorder's file
//   kernel_drops  datagrams the system dropped at the child's socket (its receive queue full)
//   load1         the machine's load average when the run began: the figures above mean more
//                 on a quiet machine

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr double SendSeconds = 2.0;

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

void WriteProject(const fs::path& file, std::uint16_t port) {
    std::ofstream out(file);
    out << "QDGENERAL\nshowCompileState true\nconsoleActive false\n"
           "QDUDPPORT\nip \"127.0.0.1\"\nport \""
        << port
        << "\"\nclientIp \"0.0.0.0\"\nclientPort \"9\"\nfilterActive false\n"
           "filterBounds x=0 y=999\n"
           "QDSHEET\nname \"Kosten\"\npicFile \"\"\npicMode fixWidth\npicWidth 0\npicHeight 0\n"
           "bckColor $00E9DCD1\neditColor $00D2EAEC\n"
           "QDTIMECHART\ndenom \"Wert\"\nsource \"#1\"\nunit \"\"\nposition x=20 y=140\n"
           "size x=420 y=240\nshowName true\nshowSource false\nshowUnit true\n"
           "dutycycle 0.01\nscaleTMin 0\nscaleTMax 20\nscaleYMin 0\nscaleYMax 300000\n"
           "spacing x=5 y=4\nbckGndColor $00FFFFFF\ncurveBackColor $00FFFFFF\n"
           "curveColor $001C46F0\nframeColor $00C0C0C0\nframewidth 6\n"
           "QDNUMERICDISP\ndenom \"Wert\"\nsource \"#1\"\nunit \"\"\nposition x=20 y=20\n"
           "size x=290 y=90\nshowName true\nshowSource false\nshowUnit true\ndecimal 0\n"
           "fixedDecimal true\n"
           "font name=\"DejaVu Sans\" size=16 color=$00000000 style=bold\n"
           "bckGndColor $00FFFFFF\nframeColor $00C0C0C0\nframewidth 6\n"
           "QDFILEREC\ndenom \"Rekorder\"\nsource \"#1\"\nshowDenom true\nshowSource false\n"
           "position x=460 y=20\nsize x=120 y=40\nfile \"record.dat\"\nordinal true\n"
           "timestamp true\ncsvfile false\n";
}

pid_t Spawn(const fs::path& project) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("QT_QPA_PLATFORM=", 0) != 0 && entry.rfind("QUINDRA_", 0) != 0)
            env.push_back(entry);
    }
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{QUINDRA_EXE, project.string(), "-connect"};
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

// The process's CPU time, all threads, in seconds; negative once it is gone.
double ProcessCpu(pid_t pid) {
    clockid_t clock{};
    timespec now{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0)
        return -1;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The loopback socket bound to `port` in /proc/net/udp: whether it exists, and its drop count.
bool SocketOnPort(std::uint16_t port, long& drops) {
    std::ifstream table("/proc/net/udp");
    std::string line;
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::getline(table, line);
    while (std::getline(table, line)) {
        if (line.find(local) == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(" \n");
        const auto start = line.find_last_of(' ', last);
        drops = std::atol(line.c_str() + start + 1);
        return true;
    }
    return false;
}

long RecordedValues(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    long values = 0;
    while (std::getline(in, line))
        if (!line.empty() && line.rfind("---", 0) != 0 && line != "sep=;")
            ++values;
    return values;
}

// Offers `count` datagrams at `rate` per second, in small bursts of one system call each, so
// that the sender costs the shared cores little.
void Offer(std::uint16_t to, long count, long rate) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(to);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    constexpr std::size_t Burst = 32;
    std::array<std::string, Burst> texts;
    std::array<iovec, Burst> buffers{};
    std::array<mmsghdr, Burst> messages{};
    const auto start = Clock::now();
    long sent = 0;
    while (sent < count) {
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const long due = std::min(count, static_cast<long>(elapsed * static_cast<double>(rate)));
        if (due <= sent) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            continue;
        }
        const auto n = static_cast<std::size_t>(std::min<long>(due - sent, Burst));
        for (std::size_t i = 0; i < n; ++i) {
            texts[i] = "#1F" + std::to_string(sent + static_cast<long>(i)) + ";";
            buffers[i] = {texts[i].data(), texts[i].size()};
            messages[i] = {};
            messages[i].msg_hdr.msg_name = &target;
            messages[i].msg_hdr.msg_namelen = sizeof target;
            messages[i].msg_hdr.msg_iov = &buffers[i];
            messages[i].msg_hdr.msg_iovlen = 1;
        }
        const int done = ::sendmmsg(fd, messages.data(), static_cast<unsigned>(n), 0);
        sent += done > 0 ? done : 1; // a refused datagram is lost and shows as lost
    }
    ::close(fd);
}

double LoadAverage() {
    std::ifstream in("/proc/loadavg");
    double load = 0;
    in >> load;
    return load;
}

void BM_DashboardUdp(benchmark::State& state) {
    const long rate = state.range(0);
    const long count = static_cast<long>(static_cast<double>(rate) * SendSeconds);
    for (auto _ : state) {
        const fs::path dir =
            fs::temp_directory_path() /
            ("quindra-bench-" + std::to_string(::getpid()) + "-" + std::to_string(rate));
        fs::create_directories(dir);
        const std::uint16_t port = FreeUdpPort();
        WriteProject(dir / "dashboard.qdra", port);
        const fs::path record = dir / "record.dat";
        const double load = LoadAverage();
        const pid_t pid = Spawn(dir / "dashboard.qdra");
        if (pid < 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        long dropsBefore = 0;
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        while (!SocketOnPort(port, dropsBefore) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Let start-up settle, then see what being connected costs without traffic.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double idleStart = ProcessCpu(pid);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const double cpuStart = ProcessCpu(pid);
        Offer(port, count, rate);
        // Until the recorder has written all, or nothing more arrives for a while.
        long recorded = RecordedValues(record);
        auto lastGrowth = Clock::now();
        double cpuEnd = ProcessCpu(pid);
        while (recorded < count && Clock::now() - lastGrowth < std::chrono::milliseconds(700)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const long now = RecordedValues(record);
            if (now != recorded) {
                recorded = now;
                lastGrowth = Clock::now();
                cpuEnd = ProcessCpu(pid);
            }
        }
        long dropsAfter = dropsBefore;
        SocketOnPort(port, dropsAfter);
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        fs::remove_all(dir);
        if (idleStart < 0 || cpuEnd < 0) {
            state.SkipWithError("the program ended early");
            return;
        }
        state.counters["cpu_us/value"] = (cpuEnd - cpuStart) * 1e6 / static_cast<double>(count);
        state.counters["idle_cpu_%"] = (cpuStart - idleStart) * 100.0;
        state.counters["lost"] = static_cast<double>(count - recorded);
        state.counters["kernel_drops"] = static_cast<double>(dropsAfter - dropsBefore);
        state.counters["load1"] = load;
    }
}
BENCHMARK(BM_DashboardUdp)
    ->Arg(10000)
    ->Arg(50000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
