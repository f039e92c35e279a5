/*
 * Measures in wall-clock frames per second how fast a serial port and a file replay feed a
 * TTerminal decoder. The serial benchmark writes blocks of frames into the master end of a
 * pseudo-terminal and, after each block, waits until the port's frame counter has caught up. The
 * replay benchmark writes its input file once, untimed, and then runs a new port over it in each
 * iteration. Both watch their port through WaitFor, so a wait of more than 60 s ends the run with
 * an error.
 */
#include "core/Terminal.h"
#include "ports/Capture.h"
#include "ports/CaptureFormat.h"
#include "ports/ComPort.h"
#include "ports/ReplayPort.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

// BM_ComPortCapture/0 and /1: the serial port benchmark's stream decoded without and with a
// capture running; the capture must keep up and lose nothing. BM_ReplayAsFastAsPossible: a
// capture of two million frames replayed into the decoder at full speed.

namespace {

constexpr int CaptureBlockFrames = 20000;

// Channels run from 1 to 999 and values from 0 to 999. Frame 0 is "#1F0,5;", frame 999 is
// "#1F999,5;" and frame 1000 is "#2F0,5;": the two cycles differ by one in length, so no frame
// repeats within a block.
std::string CaptureFrameBlock() {
    std::string block;
    for (int i = 0; i < CaptureBlockFrames; ++i) {
        block += '#';
        block += std::to_string(1 + i % 999);
        block += 'F';
        block += std::to_string(i % 1000);
        block += ",5;";
    }
    return block;
}

// A write may take only part of the block, so each round goes on from the first byte not yet
// accepted. An error or a write of nothing gives up with false.
bool WriteBlock(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// The condition is tested before the clock, so one that already holds returns true without a
// sleep. It is called again about every 50 microseconds and should therefore be cheap.
template <class TCondition> bool WaitFor(TCondition condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return true;
}

void BM_ComPortCapture(benchmark::State& state) {
    const bool capturing = state.range(0) != 0;
    QTemporaryDir dir;
    TTerminal terminal;
    int master = -1;
    int slave = -1;
    char name[256] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::close(slave);
    // The port opens the slave side itself by its name; only the master descriptor is kept, as the
    // sending end.
    TComPort port(terminal);
    port.SetPortName(QString::fromLatin1(name));
    if (!port.Connect()) {
        state.SkipWithError("the port does not open");
        return;
    }
    port.StartReader();
    TCapture capture;
    const QString path = dir.filePath(QStringLiteral("bench.txt"));
    if (capturing && !capture.Start(path)) {
        state.SkipWithError("the capture does not start");
        return;
    }
    const std::string block = CaptureFrameBlock();
    std::uint64_t target = 0;
    // The counter runs on over the whole connection, and so does the target: after the third block
    // the wait is for 60000 frames.
    const auto frames = [&] { return port.Counters().Frames.load(std::memory_order_acquire); };
    for (auto _ : state) {
        target += CaptureBlockFrames;
        if (!WriteBlock(master, block) || !WaitFor([&] { return frames() >= target; })) {
            state.SkipWithError("frames went missing");
            break;
        }
    }
    // Closing the master hangs up the slave side, so the port is disconnected first.
    port.Disconnect();
    ::close(master);
    const double total = static_cast<double>(state.iterations()) * CaptureBlockFrames;
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    if (capturing) {
        capture.Stop();
        if (capture.State() == TCapture::TState::Failed)
            state.SkipWithError(capture.FailReason().toStdString().c_str());
        state.counters["written"] = static_cast<double>(capture.FramesWritten());
        // Frames sent minus frames in the capture: 60000 sent and 59990 written would show as 10.
        state.counters["lost"] = total - static_cast<double>(capture.FramesWritten());
        state.counters["fileMB"] = static_cast<double>(QFile(path).size()) / 1e6;
    }
}
BENCHMARK(BM_ComPortCapture)
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_ReplayAsFastAsPossible(benchmark::State& state) {
    constexpr int Frames = 2'000'000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replay.txt"));
    {
        // The inner scope closes the file and frees the text before the timed loop starts.
        std::string text(CaptureFormat::Header);
        text += '\n';
        text += CaptureFormat::Columns;
        text += '\n';
        for (int i = 0; i < Frames; ++i) {
            const std::string frame =
                '#' + std::to_string(1 + i % 999) + 'F' + std::to_string(i % 1000) + ",5;";
            CaptureFormat::AppendLine(text, i, "COM /dev/ttyUSB0", frame);
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(text.data(), static_cast<qint64>(text.size())) !=
                static_cast<qint64>(text.size())) {
            state.SkipWithError("cannot write the capture");
            return;
        }
    }
    TTerminal terminal;
    std::uint64_t decoded = 0;
    for (auto _ : state) {
        // A new port per pass reads the file from its start with its own counter, which is why the
        // counts are added up in decoded.
        TReplayPort port(terminal);
        port.SetFileName(path);
        port.SetSpeed(0);
        if (!port.Connect()) {
            state.SkipWithError("the replay does not open");
            break;
        }
        port.StartReader();
        if (!WaitFor([&] { return port.Finished(); })) {
            state.SkipWithError("the replay did not end");
            break;
        }
        // The rate rests on the frames actually counted, not on the number written to the file, so
        // missing frames lower it.
        decoded += port.Counters().Frames.load(std::memory_order_acquire);
        port.Disconnect();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(decoded), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayAsFastAsPossible)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the ports' device objects need it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
