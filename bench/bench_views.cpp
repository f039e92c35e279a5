/*
 * Measures two loads on the program's views: serial decoding with and without the terminal view,
 * and a console flooded from another thread. For the first, the benchmark thread plays both the
 * device, writing blocks to the master side of a pseudo-terminal, and the GUI, waiting for the
 * port's frame counter and flushing the view. For the second, a paced thread calls the console
 * while the benchmark thread processes events and records the gaps between timer ticks. Both need
 * the QApplication that main creates before any benchmark runs.
 */
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/PortList.h"
#include "views/Cons.h"
#include "views/Term.h"
#include "views/TermBox.h"
#include "views/TerminalSheet.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// BM_SerialDecode/terminal:0 and :1: a device writes frames into a pseudo-terminal as fast as the
// serial port takes them, without and with the terminal view showing that port. The GUI thread
// flushes the terminal every 10 ms while it waits, as the connected poll does. Peak resident
// memory is reported after each run.
// BM_ConsoleFlood: a decoding thread hands the console 100,000 lines per second while the GUI
// thread runs its event loop; the longest gap between two 1 ms timer ticks is the longest stall.

namespace {

constexpr int FramesPerBlock = 20000;

// Builds the text that one iteration sends, starting with "#1F0,5;" and a line end.
std::string FrameBlock() {
    std::string block;
    // Appended piece by piece, not "#" + ...: GCC 12 warns falsely (-Wrestrict) on that insert.
    for (int i = 0; i < FramesPerBlock; ++i) {
        block += '#';
        // The first number runs from 1 to 999 and the second from 0 to 999. As the cycles differ
        // in length, the pairs shift: i = 999 gives "#1F999,5;", and no pair repeats within a
        // block.
        block += std::to_string(1 + i % 999);
        block += 'F';
        block += std::to_string(i % 1000);
        block += ",5;\r\n";
    }
    return block;
}

// Reads the process's highest resident memory so far, in KiB, or 0 if the entry is not found. The
// value does not fall again, so it includes what earlier benchmarks in the same process used.
double PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return 0;
}

// write may accept just a part, so the rest is offered again until all is gone. On a full
// pseudo-terminal the call blocks until the port has read some; this is what lets the port set the
// pace. Returns false on an error.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

void BM_SerialDecode(benchmark::State& state) {
    const bool shown = state.range(0) != 0;
    // Declared before the port list and the sheet, so it is destroyed after them.
    TTerminal terminal;
    TPortList ports;
    TTerminalSheet sheet(ports, nullptr);
    sheet.resize(954, 390);
    ports.SetTerminalFeed(&sheet.Term());
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::close(slave);
    // The port opens the slave side itself by name, so the descriptor from openpty is closed
    // before this. The list owns the port; the returned pointer is kept to drive it.
    auto* port = static_cast<TComPort*>(ports.Add(std::make_unique<TComPort>(terminal)));
    port->SetPortName(QString::fromLatin1(name));
    sheet.Term().SetActive(shown);
    QElapsedTimer settle;
    settle.start();
    // Events are processed until the view leaves its paused state, but for one second at most, so
    // a view that stays paused cannot hang the run.
    while (sheet.Term().Paused() && settle.elapsed() < 1000)
        QCoreApplication::processEvents();
    if (!port->Connect()) {
        state.SkipWithError("the port does not open");
        return;
    }
    port->StartReader();
    const std::string block = FrameBlock();
    std::uint64_t target = 0;
    QElapsedTimer flush;
    flush.start();
    for (auto _ : state) {
        // The port's counter runs on across iterations, so the target does too: 20000, 40000,
        // 60000 and so on.
        target += FramesPerBlock;
        if (!WriteAll(master, block)) {
            state.SkipWithError("write failed");
            break;
        }
        // The wait for one block is limited to 30 s, so that missing frames end in an error and
        // not in an endless loop.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (port->Counters().Frames.load(std::memory_order_acquire) < target) {
            if (std::chrono::steady_clock::now() > end) {
                state.SkipWithError("frames went missing");
                break;
            }
            if (flush.elapsed() >= TTerminal::PollIntervalMs) {
                // Restarted in both variants, so the shown and the hidden run differ here just by
                // the flush itself.
                flush.restart();
                if (shown)
                    sheet.Term().Flush();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
    // The port lets go of its side before the master is closed, so it does not see the device
    // vanish while reading.
    port->Disconnect();
    ::close(master);
    const double total = static_cast<double>(state.iterations()) * FramesPerBlock;
    // kIsRate makes the library divide the total by the measured time.
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["cells"] = sheet.TermBox->CellCount();
    state.counters["peakRSS_KiB"] = PeakResidentKiB();
}
BENCHMARK(BM_SerialDecode)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Runs the console under load for two seconds per iteration and reports the longest time in which
// the event loop did not get round to its timer.
void BM_ConsoleFlood(benchmark::State& state) {
    QPlainTextEdit memo;
    memo.resize(900, 360);
    memo.show();
    TCons cons(memo);
    cons.SetActive(true);
    constexpr int LinesPerSecond = 100000;
    for (auto _ : state) {
        std::atomic<bool> done{false};
        std::thread decoder([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < LinesPerSecond * 2; ++i) {
                // Paced to the rate: line i is due at i / rate seconds.
                const auto due = start + std::chrono::microseconds(i * 1000000LL / LinesPerSecond);
                while (std::chrono::steady_clock::now() < due)
                    std::this_thread::yield();
                cons.ConsoleText("SZeile " + std::to_string(i) + " vom Geraet\\n");
            }
            done = true;
        });
        QElapsedTimer gap;
        gap.start();
        qint64 longest = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // Measured before the restart, so it is the time since the previous tick. A tick that
            // arrives late because the GUI thread was busy shows that delay.
            longest = std::max(longest, gap.nsecsElapsed());
            gap.restart();
        });
        tick.start();
        // The 5 ms limit brings control back regularly to look at `done`, even while events keep
        // coming.
        while (!done.load())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        decoder.join();
        // The decoder has ended, but its last lines may still be waiting as events; one more pass
        // handles them before the counters are read.
        QCoreApplication::processEvents();
        state.counters["longestStall_ms"] = static_cast<double>(longest) / 1e6;
        state.counters["lines"] = memo.blockCount();
    }
    state.counters["peakRSS_KiB"] = PeakResidentKiB();
}
BENCHMARK(BM_ConsoleFlood)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Has to happen before the QApplication is created, which picks its platform then. A platform
    // set by the user is kept; otherwise no display is needed.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
