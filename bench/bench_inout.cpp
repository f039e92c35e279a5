#include "core/PortHub.h"
#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/ElementHost.h"
#include "instruments/extended/QDInOut.h"
#include "ports/UdpPort.h"

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// An in/out channel forwards every frame that arrives on one loopback UDP port to a second
// port, whose device counts the datagrams. The input is queued in the first port's socket
// before its reader starts, so only forwarding is timed: decode, formula, the send queue of
// the output port and its writes. Reports forwarded frames/s and frames lost.

namespace {

using Clock = std::chrono::steady_clock;

constexpr int FramesPerDatagram = 50;

int LoopbackSocket(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int buffer = 8 * 1024 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
    socklen_t length = sizeof own;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
    port = ntohs(own.sin_port);
    return fd;
}

class TBenchSheet : public TElementHost {
public:
    ~TBenchSheet() override {
        while (!Elements.empty())
            FreeElement(Elements.back());
    }
    QWidget* ElementParent() override { return &Widget; }
    QWidget Widget;
};

// The two ports, opened and started by the benchmark itself; sends go to every port whose
// filter admits the channel, as the program's port list does.
class TTwoPorts : public TPortHub {
public:
    explicit TTwoPorts(std::vector<TQDPort*> ports) : Ports(std::move(ports)) {}
    void BeginConnectAll() override {}
    TConnectOutcome PollConnectAll() override { return TConnectOutcome::Connected; }
    void DisconnectAll() override {}
    void StartAllReaders() override {}
    bool AnyConnectionLost() override { return false; }
    bool SendToPorts(int channel, std::string_view text) override {
        bool any = false;
        for (TQDPort* port : Ports)
            if (port->Connected() && port->Passes(channel))
                any = port->Send(text) || any;
        return any;
    }
    void HideAllResults() override {}

private:
    std::vector<TQDPort*> Ports;
};

std::unique_ptr<TUDPPort> MakePort(TTerminal& terminal, std::uint16_t device, int low, int high) {
    auto port = std::make_unique<TUDPPort>(terminal);
    port->SetLocalIp("127.0.0.1");
    port->SetLocalPort("0");
    port->SetClientIp("127.0.0.1");
    port->SetClientPort(QString::number(device));
    port->FilterActive = true;
    port->FilterLow = low;
    port->FilterHigh = high;
    return port;
}

// range(0): datagrams of 50 frames queued at the input (4000 fit into its socket's buffer).
void BM_InOutForward(benchmark::State& state) {
    const auto Datagrams = static_cast<int>(state.range(0));
    SetDecimalSeparator(',');
    std::string datagram;
    for (int i = 0; i < FramesPerDatagram; ++i)
        datagram += "#60F" + std::to_string(i) + ",5;";
    const long expected = static_cast<long>(Datagrams) * FramesPerDatagram;
    double forwarded = 0;
    double lost = 0;
    double dropped = 0;
    double seconds = 0;
    for (auto _ : state) {
        TTerminal terminal;
        SetChannelCore(&terminal);
        std::uint16_t senderPort = 0;
        std::uint16_t receiverPort = 0;
        const int sender = LoopbackSocket(senderPort);
        const int receiver = LoopbackSocket(receiverPort);
        auto input = MakePort(terminal, senderPort, 50, 99);
        auto output = MakePort(terminal, receiverPort, 100, 199);
        TTwoPorts hub({input.get(), output.get()});
        terminal.SetPorts(&hub);
        if (!input->Connect() || !output->Connect()) {
            state.SkipWithError("a port does not open");
            return;
        }
        output->StartReader();
        terminal.Connect();
        TBenchSheet sheet;
        auto* inOut = new TQDInOut(&sheet);
        inOut->SetSource("#60");
        inOut->SetOutSource("#100");
        RebuildDependencies(terminal, {&sheet});

        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(input->BoundPort());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < Datagrams; ++i)
            ::sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                     sizeof to);

        std::atomic<long> received{0};
        // The device takes many datagrams per call, as a fast peer would; counting them one
        // call each would measure the harness rather than the forwarding.
        std::thread device([&] {
            constexpr int Batch = 256;
            std::vector<std::array<char, 64>> buffers(Batch);
            std::vector<iovec> pieces(Batch);
            std::vector<mmsghdr> messages(Batch);
            for (int i = 0; i < Batch; ++i) {
                pieces[i] = {buffers[i].data(), buffers[i].size()};
                messages[i].msg_hdr.msg_iov = &pieces[i];
                messages[i].msg_hdr.msg_iovlen = 1;
            }
            timeval wait{0, 300000};
            ::setsockopt(receiver, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            while (received.load(std::memory_order_relaxed) < expected) {
                const int got =
                    ::recvmmsg(receiver, messages.data(), Batch, MSG_WAITFORONE, nullptr);
                if (got <= 0)
                    break; // nothing more is coming
                received.fetch_add(got, std::memory_order_relaxed);
            }
        });
        const auto start = Clock::now();
        input->StartReader();
        device.join();
        const double took = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(took);
        seconds += took;
        forwarded += static_cast<double>(received.load());
        lost += static_cast<double>(expected - received.load());
        dropped += static_cast<double>(output->Counters().DroppedSends.load());
        terminal.Disconnect();
        input->Disconnect();
        output->Disconnect();
        terminal.SetPorts(nullptr);
        SetChannelCore(nullptr);
        ::close(sender);
        ::close(receiver);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["frames/s"] = forwarded / seconds;
    state.counters["lost frames"] = lost / runs;
    state.counters["dropped sends"] = dropped / runs;
}

// 1000 datagrams stay within the output port's send queue; 4000 go beyond it.
BENCHMARK(BM_InOutForward)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
