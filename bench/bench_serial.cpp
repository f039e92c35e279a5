/*
 * Measures how fast data written to the master end of a pseudo-terminal is consumed at the slave
 * end. Each benchmark builds its block of text once, writes it in every iteration and waits until
 * a counter on the reading side reaches a running target, so an iteration covers the handling as
 * well as the writing. The counters are not reset between iterations, which is why the targets add
 * up. The serial port opens the slave by its path and reads on its own reader, while the bare
 * thread reads the slave descriptor directly.
 */
#include "AllocationCounter.h"

#include "core/Terminal.h"
#include "ports/ComPort.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A device writes command frames into a pseudo-terminal as fast as the reader takes them.
// BM_ComPortDecode: the serial port reads, frames and decodes them. BM_BareDrain: a thread that
// only reads the same kind of pseudo-terminal. Their frames/s give the ratio of interest.

namespace {

constexpr int FramesPerBlock = 20000;

// Frames as a board sends them: mixed channels, numbers with a decimal comma, a line end.
std::string FrameBlock(std::size_t& frameBytes) {
    std::string block;
    for (int i = 0; i < FramesPerBlock; ++i) {
        block += '#';
        // Channels run from 1 to 999 and start over: i = 998 gives "#999F998,5;", i = 999 gives
        // "#1F999,5;" and i = 1000 gives "#2F0,5;".
        block += std::to_string(1 + i % 999);
        block += 'F';
        block += std::to_string(i % 1000);
        block += ",5;";
    }
    frameBytes = block.size();
    return block;
}

// Owns both ends of a pseudo-terminal. A descriptor of -1 is not open; whoever closes one early
// must set it to -1, or the destructor closes that number again, which may by then belong to
// another file. Path stays empty when openpty fails.
struct TPty {
    int Master = -1;
    int Slave = -1;
    std::string Path;
    TPty() {
        char name[256] = {};
        if (openpty(&Master, &Slave, name, nullptr, nullptr) == 0)
            Path = name;
    }
    ~TPty() {
        if (Slave >= 0)
            ::close(Slave);
        if (Master >= 0)
            ::close(Master);
    }
};

// A write may take only part of the bytes, so it goes on from where the last one stopped. It
// blocks while the terminal's buffer is full, which ties the writer to the reader's pace. False
// means an error, possibly after part was written.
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

// Polls until the count reaches the target or 30 seconds have passed. The count is checked before
// the clock, so a target already met returns true at once.
template <class TCount> bool WaitForCount(TCount count, std::uint64_t target) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count() < target) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50)); // leaves the core to the reader
    }
    return true;
}

void BM_ComPortDecode(benchmark::State& state) {
    TTerminal terminal;
    TPty pty;
    ::close(pty.Slave); // the port opens it by name
    pty.Slave = -1;
    // The master end stays open in `pty`, which keeps the path valid although the slave is closed.
    // Declared after `pty`, the port is destroyed before it.
    TComPort port(terminal);
    port.SetPortName(QString::fromStdString(pty.Path));
    if (!port.Connect()) {
        state.SkipWithError("the port does not open");
        return;
    }
    port.StartReader();
    std::size_t bytes = 0;
    const std::string block = FrameBlock(bytes);
    std::uint64_t target = 0;
    const auto frames = [&] { return port.Counters().Frames.load(std::memory_order_acquire); };
    // Read after the block is built, so that its string does not count as an allocation per frame.
    const std::size_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        // The port's counter runs on, so the third iteration waits for 60000 frames.
        target += FramesPerBlock;
        if (!WriteAll(pty.Master, block) || !WaitForCount(frames, target)) {
            state.SkipWithError("frames went missing");
            break;
        }
    }
    // Taken before Disconnect, so that only the loop's span is counted.
    const double allocations = static_cast<double>(AllocationCount() - allocationsBefore);
    port.Disconnect();
    const double total = static_cast<double>(state.iterations()) * FramesPerBlock;
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["bytes/frame"] = static_cast<double>(bytes) / FramesPerBlock;
    state.counters["allocs/frame"] = total > 0 ? allocations / total : 0;
    state.counters["readErrors"] = static_cast<double>(port.Counters().ReadErrors.load());
}
// Real time, because the decoding runs on the reader while this thread mostly waits: its own CPU
// time would make the rate look far too high.
BENCHMARK(BM_ComPortDecode)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same values as plain lines of 8 ("12,5.5,...\r\n") read by a port set to lines: its
// values/s beside BM_ComPortDecode's frames/s (one value each) is the ratio of interest.
constexpr int LinesPerBlock = FramesPerBlock / 8;

// 2500 lines of 8 hold 20000 values, as many as a frame block. The first line is
// "0.5,1.5,2.5,3.5,4.5,5.5,6.5,7.5"; after 125 lines the values start again at 0.5.
std::string LineBlock(std::size_t& lineBytes) {
    std::string block;
    for (int i = 0; i < LinesPerBlock; ++i) {
        for (int v = 0; v < 8; ++v) {
            if (v != 0)
                block += ',';
            block += std::to_string((i * 8 + v) % 1000);
            block += ".5";
        }
        block += "\r\n";
    }
    lineBytes = block.size();
    return block;
}

void BM_ComPortLines(benchmark::State& state) {
    TTerminal terminal;
    TPty pty;
    ::close(pty.Slave);
    pty.Slave = -1;
    TComPort port(terminal);
    port.SetPortName(QString::fromStdString(pty.Path));
    // Set before the port connects and its reader starts, so that the first bytes are already
    // taken as lines.
    port.DataFormat.SetLines(true);
    if (!port.Connect()) {
        state.SkipWithError("the port does not open");
        return;
    }
    port.StartReader();
    std::size_t bytes = 0;
    const std::string block = LineBlock(bytes);
    std::uint64_t target = 0;
    const auto lines = [&] { return port.Counters().Lines.load(std::memory_order_acquire); };
    const std::size_t allocationsBefore = AllocationCount();
    for (auto _ : state) {
        target += LinesPerBlock;
        if (!WriteAll(pty.Master, block) || !WaitForCount(lines, target)) {
            state.SkipWithError("lines went missing");
            break;
        }
    }
    const double allocations = static_cast<double>(AllocationCount() - allocationsBefore);
    port.Disconnect();
    const double total = static_cast<double>(state.iterations()) * LinesPerBlock;
    // `total` counts lines, and each line carries 8 values.
    state.counters["values/s"] = benchmark::Counter(total * 8, benchmark::Counter::kIsRate);
    state.counters["bytes/value"] = static_cast<double>(bytes) / (LinesPerBlock * 8);
    state.counters["allocs/line"] = total > 0 ? allocations / total : 0;
}
BENCHMARK(BM_ComPortLines)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareDrain(benchmark::State& state) {
    TPty pty;
    // Raw mode is needed here: by default a terminal holds input back until a line end, and the
    // frame block contains none, so the reader would get nothing.
    termios raw{};
    ::tcgetattr(pty.Slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(pty.Slave, TCSANOW, &raw);
    std::atomic<std::uint64_t> drained{0};
    std::atomic<bool> running{true};
    std::thread reader([&] {
        char buffer[32 * 1024];
        while (running.load(std::memory_order_relaxed)) {
            const ssize_t n = ::read(pty.Slave, buffer, sizeof buffer);
            if (n <= 0)
                break;
            drained.fetch_add(static_cast<std::uint64_t>(n), std::memory_order_release);
        }
    });
    std::size_t bytes = 0;
    const std::string block = FrameBlock(bytes);
    std::uint64_t target = 0;
    const auto count = [&] { return drained.load(std::memory_order_acquire); };
    for (auto _ : state) {
        // This reader counts bytes, not frames, so the target grows by the block's size.
        target += bytes;
        if (!WriteAll(pty.Master, block) || !WaitForCount(count, target)) {
            state.SkipWithError("bytes went missing");
            break;
        }
    }
    // The flag must be cleared before the byte is sent; otherwise the reader could wake, still see
    // it set and block in read again, and the join would not return.
    running = false;
    WriteAll(pty.Master, "x"); // wakes the blocked read
    reader.join();
    // Converts blocks back to frames, so that the rate compares directly with BM_ComPortDecode.
    const double total = static_cast<double>(state.iterations()) * FramesPerBlock;
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareDrain)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the port's device object needs it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
