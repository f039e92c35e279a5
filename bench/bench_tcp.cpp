#include "core/Terminal.h"
#include "ports/Framing.h"
#include "ports/TcpPort.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A bridge writes command frames into a loopback TCP connection as fast as the reader takes
// them. BM_TcpPortDecode: the TCP port reads, frames and decodes them. BM_BareTcpReader: a
// thread that reads the same kind of connection and only frames and counts. Their frames/s
// give the ratio of interest. BM_BareTcpDecode: the bare thread that also decodes each frame,
// which tells the decoder's share from the port's own.

namespace {

constexpr int FramesPerBlock = 20000;

// Frames as a board sends them: mixed channels, numbers with a decimal comma.
std::string FrameBlock(std::size_t& frameBytes) {
    std::string block;
    for (int i = 0; i < FramesPerBlock; ++i) {
        block += '#';
        block += std::to_string(1 + i % 999);
        block += 'F';
        block += std::to_string(i % 1000);
        block += ",5;";
    }
    frameBytes = block.size();
    return block;
}

// A listening loopback socket; the port or the bare reader connects to it.
struct TListener {
    int Fd = -1;
    std::uint16_t Port = 0;
    TListener() {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(Fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 || ::listen(Fd, 1) != 0)
            return;
        socklen_t length = sizeof own;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&own), &length);
        Port = ntohs(own.sin_port);
    }
    ~TListener() { ::close(Fd); }
    [[nodiscard]] int Accept() const {
        pollfd pfd{Fd, POLLIN, 0};
        return ::poll(&pfd, 1, 5000) == 1 ? ::accept(Fd, nullptr, nullptr) : -1;
    }
};

int ConnectTo(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

template <class TCount> bool WaitForCount(TCount count, std::uint64_t target) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (count() < target) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(50)); // leaves the core to the reader
    }
    return true;
}

void BM_TcpPortDecode(benchmark::State& state) {
    TTerminal terminal;
    TListener listener;
    TTcpPort port(terminal);
    port.SetHost(QStringLiteral("127.0.0.1"));
    port.SetPort(QString::number(listener.Port));
    if (!port.Connect()) {
        state.SkipWithError("the port does not connect");
        return;
    }
    const int bridge = listener.Accept();
    port.StartReader();
    std::size_t bytes = 0;
    const std::string block = FrameBlock(bytes);
    std::uint64_t target = 0;
    const auto frames = [&] { return port.Counters().Frames.load(std::memory_order_acquire); };
    for (auto _ : state) {
        target += FramesPerBlock;
        if (!WriteAll(bridge, block) || !WaitForCount(frames, target)) {
            state.SkipWithError("frames went missing");
            break;
        }
    }
    port.Disconnect();
    ::close(bridge);
    const double total = static_cast<double>(state.iterations()) * FramesPerBlock;
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["bytes/frame"] = static_cast<double>(bytes) / FramesPerBlock;
}
BENCHMARK(BM_TcpPortDecode)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reads the connection on its own thread, framing it, and hands every frame to `onFrame`.
template <class TOnFrame> void RunBareReader(benchmark::State& state, TOnFrame onFrame) {
    TListener listener;
    const int client = ConnectTo(listener.Port);
    const int bridge = listener.Accept();
    if (client < 0 || bridge < 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    std::atomic<std::uint64_t> framed{0};
    std::thread reader([&] {
        Framing::TStreamFramer framer;
        char buffer[32 * 1024];
        std::uint64_t count = 0;
        for (;;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            framer.Feed(buffer, static_cast<std::size_t>(n), [&](std::string_view frame) {
                onFrame(frame);
                ++count;
            });
            framed.store(count, std::memory_order_release);
        }
    });
    std::size_t bytes = 0;
    const std::string block = FrameBlock(bytes);
    std::uint64_t target = 0;
    const auto count = [&] { return framed.load(std::memory_order_acquire); };
    for (auto _ : state) {
        target += FramesPerBlock;
        if (!WriteAll(bridge, block) || !WaitForCount(count, target)) {
            state.SkipWithError("frames went missing");
            break;
        }
    }
    ::close(bridge); // ends the reader's loop
    reader.join();
    ::close(client);
    const double total = static_cast<double>(state.iterations()) * FramesPerBlock;
    state.counters["frames/s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
}

void BM_BareTcpReader(benchmark::State& state) {
    RunBareReader(state, [](std::string_view) {});
}
BENCHMARK(BM_BareTcpReader)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareTcpDecode(benchmark::State& state) {
    TTerminal terminal;
    RunBareReader(state, [&terminal](std::string_view frame) {
        const std::lock_guard lock(terminal.DecoderMutex());
        terminal.Decode(frame, nullptr);
    });
}
BENCHMARK(BM_BareTcpDecode)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the port's socket object needs it
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
