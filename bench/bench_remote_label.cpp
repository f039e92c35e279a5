/*
 * Measures how busy the GUI thread gets when a UDP flood feeds one label. The terminal, port and
 * sheet are wired up and connected first; then a sender thread floods the port while the main
 * thread runs an event loop whose two timers poll the connection and refresh the display. The main
 * thread's CPU clock, read before and after that loop, gives the result.
 */
#include "core/Terminal.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/ElementHost.h"
#include "instruments/text/QDRemoteLabel.h"
#include "ports/PortList.h"
#include "ports/UdpPort.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// A remote label on channel 7 while a loopback device floods the program's UDP port with
// string frames for channel 7. The GUI thread runs what the main window runs while connected
// (the 10 ms poll and the 400 ms display refresh); its own CPU time over the flood, divided by
// the wall time, is how busy it was. Only the latest text is shown per refresh.

namespace {

using Clock = std::chrono::steady_clock;

constexpr double FloodSeconds = 2.0;
constexpr long FramesPerSecond = 100000;

class TBenchSheet : public TElementHost {
public:
    QWidget* ElementParent() override { return &Widget; }
    QWidget Widget;
};

// Counts only the calling thread, so both readings must be taken on the GUI thread; the sender's
// work stays out of the result.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Sends string frames for channel 7, `perDatagram` in each datagram, paced in 1 ms steps.
void Flood(std::uint16_t to, int perDatagram) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int buffer = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(to);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<std::string> datagrams(64);
    // The texts are built before the clock starts, so the paced loop only sends. Datagram 3 starts
    // with "Messwert 3000"; texts stay distinct up to 1000 frames per datagram.
    for (std::size_t d = 0; d < datagrams.size(); ++d)
        for (int i = 0; i < perDatagram; ++i)
            datagrams[d] += "#7SMesswert " + std::to_string(d * 1000 + i) + " <b>ok</b>;";
    // With 10 frames per datagram: 200000 / 10 = 20000 datagrams at 10000 per second, so about 10
    // fall due in each 1 ms step.
    const long total = static_cast<long>(FloodSeconds * FramesPerSecond) / perDatagram;
    const double rate = static_cast<double>(FramesPerSecond) / perDatagram;
    const auto start = Clock::now();
    long sent = 0;
    while (sent < total) {
        // What is due follows from the time elapsed, not from the number of sleeps, so a late
        // wake-up is made up by a longer burst.
        const double due = rate * std::chrono::duration<double>(Clock::now() - start).count();
        for (; sent < total && static_cast<double>(sent) < due; ++sent) {
            const std::string& datagram = datagrams[static_cast<std::size_t>(sent) % 64];
            ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target),
                     sizeof target);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::close(fd);
}

void RunEvents(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void BM_RemoteLabelStringFlood(benchmark::State& state) {
    const int perDatagram = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TTerminal terminal;
        SetChannelCore(&terminal);
        TPortList ports;
        auto owned = std::make_unique<TUDPPort>(terminal);
        owned->SetLocalIp("127.0.0.1");
        // Port 0 lets the system choose a free one; BoundPort() later tells the sender which.
        owned->SetLocalPort("0");
        owned->SetClientIp("127.0.0.1");
        owned->SetClientPort("9");
        auto* port = static_cast<TUDPPort*>(ports.Add(std::move(owned)));
        terminal.SetPorts(&ports);
        auto sheet = std::make_unique<TBenchSheet>();
        auto* label = new TQDRemoteLabel(sheet.get());
        label->SetSource("#7");
        RebuildDependencies(terminal, {sheet.get()});

        terminal.Connect();
        // The connection may need events and polls to complete. This loop spins without sleeping,
        // but it ends before the CPU clock is first read.
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        while (!terminal.Connected() && Clock::now() < deadline) {
            QCoreApplication::processEvents();
            terminal.PollConnection();
        }
        if (!terminal.Connected()) {
            state.SkipWithError("the port does not open");
            return;
        }

        QTimer poll;
        // Both timers are declared after the terminal and the counter that their handlers capture,
        // so they are destroyed first.
        poll.setInterval(TTerminal::PollIntervalMs);
        QObject::connect(&poll, &QTimer::timeout, [&] { terminal.PollConnection(); });
        int refreshes = 0;
        QTimer refresh;
        refresh.setInterval(TTerminal::RefreshIntervalMs);
        QObject::connect(&refresh, &QTimer::timeout, [&] {
            terminal.RefreshTick();
            ++refreshes;
        });
        poll.start();
        refresh.start();

        std::thread device(Flood, port->BoundPort(), perDatagram);
        const double cpu0 = ThreadCpuSeconds();
        const auto wall0 = Clock::now();
        RunEvents(static_cast<int>(FloodSeconds * 1000));
        const double cpu = ThreadCpuSeconds() - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        device.join();

        const double frames =
            static_cast<double>(port->Counters().Frames.load(std::memory_order_acquire));
        state.SetIterationTime(wall);
        // 0.5 s of CPU time in 2 s of wall time gives 25 %.
        state.counters["GUI busy %"] = 100.0 * cpu / wall;
        state.counters["frames/s"] = frames / wall;
        state.counters["refreshes"] = refreshes;
        // Each text sent begins with this word, so 0 means that the label showed something else at
        // the end.
        state.counters["shown ok"] = label->ShownText().startsWith("Messwert") ? 1 : 0;
        terminal.Disconnect();
        sheet.reset();
        // The terminal ends with this iteration, so the pointer to it is withdrawn.
        SetChannelCore(nullptr);
    }
}

BENCHMARK(BM_RemoteLabelStringFlood)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must happen before QApplication is built, which picks the platform; a value already in the
    // environment is kept.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
