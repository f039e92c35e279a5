/*
 * Measures UDP reception over loopback, once through the whole port and once with a bare receiving
 * loop as the baseline. In the paced runs the benchmark thread sends with Offer while the
 * receiving side raises a frame counter; Settle then polls that counter and Report turns counts
 * and times into the result columns. The queued runs send first, start the clock and only then let
 * the reading begin. The counter is the link between the threads: it is read with acquire order,
 * and the bare receiver raises it with release order. Times are handed to the benchmark library by
 * hand, because its own clock would include setting up sockets and ports.
 */
#include "core/Terminal.h"
#include "ports/UdpPort.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

// A loopback sender offers datagrams of 1 or 50 frames at a given rate (0: as fast as it can).
// BM_UdpPortReceive: the UDP port receives, frames and decodes them. BM_BareReceive: a thread
// that only receives the same datagrams. Both report frames/s handled and frames lost.
// The *Queued variants first fill the socket while nothing reads, then time only the reading,
// so that the sender does not compete with the reader for a core.

namespace {

using Clock = std::chrono::steady_clock;

// Together with the rate this fixes the number of datagrams: 50000 per second for 0.5 s makes
// 25000.
constexpr double SendSeconds = 0.5;
// An unpaced run has no rate to multiply by, so its length is given as a count.
constexpr int UnpacedDatagrams = 200000;

int LoopbackSocket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    // Both buffers are asked for before traffic starts, so that bursts can wait in the kernel. The
    // system may grant less than the 4 MiB requested.
    const int buffer = 4 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    // Zeroed, so sin_port is 0 and bind lets the system pick a free port. Parallel runs therefore
    // do not collide on a fixed number.
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
    // getsockname reads this as the space available and overwrites it with the length used; the
    // call is what reveals the port that bind chose.
    socklen_t length = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
    // The address holds the port in network byte order; callers get it in host order, and Offer
    // converts it back with htons.
    port = ntohs(own.sin_port);
    return fd;
}

// Builds the payload by joining frames: one frame gives "#100F0,5;", the second would be
// "#107F1,5;". With 50 frames the last is "#443F49,5;" and the whole is 490 bytes, well within the
// 65536 byte buffers of the bare receivers.
std::string Datagram(int frames) {
    std::string datagram;
    for (int i = 0; i < frames; ++i) {
        datagram += '#';
        datagram += std::to_string(100 + i * 7);
        datagram += 'F';
        datagram += std::to_string(i);
        datagram += ",5;";
    }
    return datagram;
}

// Sends `count` datagrams to the port at `rate` per second; returns the seconds it took.
double Offer(std::uint16_t to, const std::string& datagram, long count, long rate) {
    std::uint16_t own = 0;
    const int fd = LoopbackSocket(own);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(to);
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const auto start = Clock::now();
    for (long i = 0; i < count; ++i) {
        // Datagram i is due i / rate seconds after the start: at 50000 per second, number 5000
        // goes out at 0.1 s. The wait spins because the gap of 20 µs is too short for a dependable
        // sleep. A sender that has fallen behind skips the wait until it has caught up, so the
        // average rate is kept.
        if (rate > 0)
            while (static_cast<double>(i) >
                   static_cast<double>(rate) *
                       std::chrono::duration<double>(Clock::now() - start).count()) {
            }
        ::sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&target),
                 sizeof target);
    }
    // Taken before the socket is closed, so that only the sending counts.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    ::close(fd);
    return seconds;
}

// Waits until `count` reaches `target` or stops growing; returns the time of the last growth.
Clock::time_point Settle(const std::function<std::uint64_t()>& count, std::uint64_t target) {
    // If the target is already reached on entry, the loop does not run and this moment is the
    // result.
    auto lastGrowth = Clock::now();
    std::uint64_t last = count();
    // Lost datagrams keep the count below the target for good, so 200 ms without growth also ends
    // the wait. That idle time stays out of the measurement, because the time of the last growth
    // is returned and not the current one.
    while (last < target && Clock::now() - lastGrowth < std::chrono::milliseconds(200)) {
        // Sleeping leaves the core to the receiver; the price is that the end time is accurate to
        // about 200 µs.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        const std::uint64_t now = count();
        if (now != last) {
            last = now;
            lastGrowth = Clock::now();
        }
    }
    return lastGrowth;
}

// Publishes one run. `handledSeconds` runs from the first send to the last growth of the counter,
// `sendSeconds` covers the sending alone.
void Report(benchmark::State& state, long datagrams, int frames, double sendSeconds,
            double handledSeconds, std::uint64_t handledFrames) {
    // Counted in frames: 5000 datagrams of 50 frames offer 250000, and if 249000 are handled, 1000
    // are reported as lost. A datagram that sendto could not deliver counts as lost too.
    const double offered = static_cast<double>(datagrams) * frames;
    state.SetIterationTime(handledSeconds);
    // Shows whether the sender reached the rate asked for; in an unpaced run it is the rate it
    // managed.
    state.counters["sent dgrams/s"] = static_cast<double>(datagrams) / sendSeconds;
    state.counters["frames/s"] = static_cast<double>(handledFrames) / handledSeconds;
    state.counters["lost frames"] = offered - static_cast<double>(handledFrames);
}

// Takes the frames per datagram and the rate in datagrams per second from the benchmark arguments.
// The time starts before sending and ends with the last growth of the port's frame counter.
void BM_UdpPortReceive(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const long rate = state.range(1);
    const long datagrams = rate > 0 ? static_cast<long>(rate * SendSeconds) : UnpacedDatagrams;
    const std::string datagram = Datagram(frames);
    for (auto _ : state) {
        // Terminal and port are made anew for each iteration, as Settle compares the port's total
        // count with the target of this one iteration. The terminal is declared first and so
        // outlives the port that refers to it.
        TTerminal terminal;
        TUDPPort port(terminal);
        port.SetLocalIp("127.0.0.1");
        // Port 0 leaves the choice to the system; BoundPort() supplies the number for the sender.
        port.SetLocalPort("0");
        port.SetClientIp("127.0.0.1"); // the sender's address: every datagram is admitted
        port.SetClientPort("9");
        if (!port.Connect()) {
            state.SkipWithError("the port does not open");
            return;
        }
        // Reading starts before the first datagram is sent, so sender and reader run side by side
        // here, unlike in the queued variant.
        port.StartReader();
        const auto start = Clock::now();
        const double sendSeconds = Offer(port.BoundPort(), datagram, datagrams, rate);
        const auto count = [&] { return port.Counters().Frames.load(std::memory_order_acquire); };
        const auto end = Settle(count, static_cast<std::uint64_t>(datagrams) * frames);
        Report(state, datagrams, frames, sendSeconds,
               std::chrono::duration<double>(end - start).count(), count());
        port.Disconnect();
    }
}

// The baseline for BM_UdpPortReceive: same datagrams, rates and reporting, but the received bytes
// are not looked at. The difference between the two is what the port adds to plain receiving.
void BM_BareReceive(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const long rate = state.range(1);
    const long datagrams = rate > 0 ? static_cast<long>(rate * SendSeconds) : UnpacedDatagrams;
    const std::string datagram = Datagram(frames);
    for (auto _ : state) {
        std::uint16_t port = 0;
        const int fd = LoopbackSocket(port);
        std::atomic<std::uint64_t> received{0};
        std::thread receiver([&] {
            char buffer[65536];
            // 100 ms. Without a timeout recv would block for good once a datagram is lost, and the
            // join below would never return.
            timeval wait{0, 100000};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            while (received.load(std::memory_order_relaxed) <
                   static_cast<std::uint64_t>(datagrams) * frames) {
                if (::recv(fd, buffer, sizeof buffer, 0) < 0)
                    break; // nothing more is coming
                // Nothing is parsed: a datagram is known to hold `frames` frames, so it counts as
                // that many. The release pairs with the acquire load in `count`.
                received.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_release);
            }
        });
        const auto start = Clock::now();
        const double sendSeconds = Offer(port, datagram, datagrams, rate);
        const auto count = [&] { return received.load(std::memory_order_acquire); };
        const auto end = Settle(count, static_cast<std::uint64_t>(datagrams) * frames);
        // The thread still uses the descriptor until it ends, so it is joined before the socket is
        // closed.
        receiver.join();
        ::close(fd);
        Report(state, datagrams, frames, sendSeconds,
               std::chrono::duration<double>(end - start).count(), count());
    }
}

// Datagrams that fit into the port's receive buffer together.
long QueuedDatagrams(int frames) {
    // Single frames are 9 bytes each, about 72 KB for 8000; the 490 byte datagrams come to nearly
    // 2 MB for 4000. Linux also charges its own overhead per datagram against the buffer, so
    // payload alone does not decide how many fit.
    return frames == 1 ? 8000 : 4000;
}

// Times the port emptying a filled socket. The order matters: Connect binds the socket, Offer
// fills it, the clock starts, and StartReader comes last.
void BM_UdpPortReceiveQueued(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const long datagrams = QueuedDatagrams(frames);
    const std::string datagram = Datagram(frames);
    const auto expected = static_cast<std::uint64_t>(datagrams) * frames;
    double seconds = 0;
    for (auto _ : state) {
        TTerminal terminal;
        TUDPPort port(terminal);
        port.SetLocalIp("127.0.0.1");
        port.SetLocalPort("0");
        port.SetClientIp("127.0.0.1");
        port.SetClientPort("9");
        if (!port.Connect()) {
            state.SkipWithError("the port does not open");
            return;
        }
        Offer(port.BoundPort(), datagram, datagrams, 0); // connected, not yet reading
        // Started before the reader, so the cost of getting it going is part of the time.
        const auto start = Clock::now();
        port.StartReader();
        const auto count = [&] { return port.Counters().Frames.load(std::memory_order_acquire); };
        // Polled with short sleeps: a spinning waiter would take the reader's core.
        while (count() < expected && Clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        // Ten seconds without the full count end the wait above. Such a run is reported as an
        // error, because its time would belong to an unknown number of frames.
        if (count() != expected) {
            state.SkipWithError("datagrams were lost while queued");
            return;
        }
        state.SetIterationTime(took);
        // Summed over the iterations, since the rate below is worked out once for all of them.
        seconds += took;
        port.Disconnect();
    }
    // Every completed iteration handled exactly `expected` frames, so frames times iterations over
    // the summed time is the mean rate.
    state.counters["frames/s"] =
        static_cast<double>(expected) * static_cast<double>(state.iterations()) / seconds;
}

// The baseline for BM_UdpPortReceiveQueued, with the same fill and then a plain receiving loop.
void BM_BareReceiveQueued(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0));
    const long datagrams = QueuedDatagrams(frames);
    const std::string datagram = Datagram(frames);
    double seconds = 0;
    for (auto _ : state) {
        std::uint16_t port = 0;
        const int fd = LoopbackSocket(port);
        Offer(port, datagram, datagrams, 0);
        const auto start = Clock::now();
        // The thread is created inside the timed span, so that its start counts here as the
        // reader's start does for the port.
        std::thread receiver([&] {
            char buffer[65536];
            // The datagrams are already queued, so recv is told not to wait: an empty queue ends
            // the loop at once and no timeout enters the time.
            for (long i = 0; i < datagrams; ++i)
                if (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) < 0)
                    break;
        });
        receiver.join();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
        ::close(fd);
    }
    state.counters["frames/s"] =
        static_cast<double>(datagrams) * frames * static_cast<double>(state.iterations()) / seconds;
}

// Rates are datagrams per second, not frames: 60000 datagrams of 50 frames offer 3 million frames
// per second. Rate 0 adds the unpaced run for both sizes.
void Rates(benchmark::internal::Benchmark* b) {
    for (long rate : {50000L, 100000L, 200000L, 300000L, 0L})
        b->Args({1, rate});
    for (long rate : {10000L, 20000L, 40000L, 60000L, 0L})
        b->Args({50, rate});
    // Manual time makes the library use the value given to SetIterationTime. One iteration is
    // enough, because the run's length is set by SendSeconds or UnpacedDatagrams, and a further
    // one would overwrite the counters.
    b->ArgNames({"frames", "rate"})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_UdpPortReceive)->Apply(Rates);
BENCHMARK(BM_BareReceive)->Apply(Rates);
// No iteration count is fixed here: a queued run is short, so the library repeats it until the
// time is long enough to trust.
BENCHMARK(BM_UdpPortReceiveQueued)
    ->ArgName("frames")
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareReceiveQueued)
    ->ArgName("frames")
    ->Arg(1)
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the port's socket needs it
    // Takes the benchmark library's own flags out of the arguments and has to come before the
    // benchmarks are run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
