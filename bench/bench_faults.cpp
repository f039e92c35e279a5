// Rides through faults for minutes: a UDP feed and an MQTT interface connected together, the
// broker killed every 20 s and started again two seconds later. Reports what was sent, what
// arrived and what was lost outside the outages (the goal is none), and how long each return
// took. Run by hand: bench_faults [minutes = 10] [seconds between faults = 20].
#include "ports/MqttBroker.h"
#include "ports/PortTestSupport.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "ports/MqttPort.h"
#include "ports/PortList.h"
#include "ports/UdpPort.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Counts the values of one channel as they are decoded; the senders number them 1, 2, 3, ...
class TCounter : public TElementCore {
public:
    TCounter(TTerminal& terminal, int channel) : Terminal(terminal), Number(channel) {}
    void RecalculateNumeric() override {
        // Relaxed order is enough because the count publishes no other data. Values are counted,
        // not compared with their numbers; loss shows only in the totals.
        Count.fetch_add(1, std::memory_order_relaxed);
        (void)Terminal.ChannelValue(Number);
    }
    std::atomic<long> Count{0};

private:
    TTerminal& Terminal;
    int Number;
};

// The GUI's 10 ms poll for a while.
void PollFor(TTerminal& terminal, Clock::duration span) {
    // Used in place of a plain sleep, so that connection polling goes on while main waits.
    const auto end = Clock::now() + span;
    while (Clock::now() < end) {
        terminal.PollConnection();
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

// Exits with 0 when nothing was lost, 1 when the setup fails and 2 when either interface lost
// values.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    // The floor of 5 s keeps the interval positive after the 2 s taken off in the fault loop. Text
    // that is not a number reads as 0 and so becomes 5.
    const int faultEvery = argc > 2 ? std::max(std::atoi(argv[2]), 5) : 20;
    if (!MqttTest::BrokerAvailable()) {
        std::fprintf(stderr, "mosquitto is not installed\n");
        return 1;
    }
    MqttTest::TBroker broker;
    PortTest::TUdpPeer device;
    if (!broker.Start() || !device.Valid()) {
        std::fprintf(stderr, "no broker or UDP socket\n");
        return 1;
    }

    TTerminal terminal;
    TCounter udpValues(terminal, 100);
    TCounter mqttValues(terminal, 200);
    // The channels must match the "#100F" and "#200F" frames the senders build below.
    terminal.AddDependent(100, &udpValues);
    terminal.AddDependent(200, &mqttValues);
    TPortList ports;
    auto udpOwned = std::make_unique<TUDPPort>(terminal);
    udpOwned->SetLocalIp("127.0.0.1");
    // Port 0 lets the system choose a free one; the sender asks BoundPort for the result.
    udpOwned->SetLocalPort("0");
    udpOwned->SetClientIp("127.0.0.1");
    udpOwned->SetClientPort(QString::number(device.Port()));
    // The list takes ownership. The plain pointer stays usable because the sender threads are
    // joined before the list goes out of scope.
    auto* udp = static_cast<TUDPPort*>(ports.Add(std::move(udpOwned)));
    auto mqttOwned = std::make_unique<TMqttPort>(terminal);
    mqttOwned->BrokerPort = QString::number(broker.Port);
    auto* mqtt = static_cast<TMqttPort*>(ports.Add(std::move(mqttOwned)));
    terminal.SetPorts(&ports);
    terminal.Connect();
    PollFor(terminal, 1s);
    if (!terminal.Connected()) {
        std::fprintf(stderr, "the interfaces did not connect\n");
        return 1;
    }

    // Main sets these three to steer the sender threads; each sender stores only its own sent
    // count.
    std::atomic<bool> running{true};
    std::atomic<bool> outage{false};
    std::atomic<int> brokerGeneration{0};
    std::atomic<long> udpSent{0};
    std::atomic<long> mqttSent{0};
    // Keeps sending through the broker's outages, so the UDP figures also show whether a dead
    // broker disturbs the other interface. Numbering starts at 1, so the last number is also the
    // count.
    std::thread udpSender([&] {
        for (long i = 1; running.load(); ++i) {
            device.SendTo(udp->BoundPort(), "#100F" + std::to_string(i) + ";");
            udpSent.store(i);
            std::this_thread::sleep_for(200us);
        }
    });
    // Publishes only while broker and port are both up: what it sends must all arrive.
    std::thread mqttSender([&] {
        int generation = -1;
        std::unique_ptr<MqttTest::TClient> client;
        long i = 0;
        while (running.load()) {
            if (outage.load()) {
                client.reset();
                std::this_thread::sleep_for(5ms);
                continue;
            }
            // A restarted broker has a new generation, which forces a new client, since the old
            // connection died with the old broker.
            if (!client || generation != brokerGeneration.load()) {
                generation = brokerGeneration.load();
                client = std::make_unique<MqttTest::TClient>(broker.Port);
                if (!client->Valid()) {
                    client.reset();
                    continue;
                }
            }
            // The number advances only after a successful publish. If 42 fails, mqttSent stays at
            // 41 and 42 is tried again.
            if (client->Publish("quindra/in/bench", "#200F" + std::to_string(i + 1) + ";", 1))
                mqttSent.store(++i);
            std::this_thread::sleep_for(1ms);
        }
    });

    std::vector<double> returns;
    // Minutes may be fractional: 0.5 gives 30 s. The end is tested only between cycles, so a
    // started cycle runs to its finish.
    const auto end = Clock::now() + std::chrono::duration<double, std::ratio<60>>(minutes);
    while (Clock::now() < end) {
        // With the default of 20 s, a cycle is 18 s of traffic, 0.2 s of quiet, 2 s without a
        // broker and then the time the port needs to return.
        PollFor(terminal, std::chrono::seconds(faultEvery) - 2s);
        // A quiet moment first, so that no value is in flight when the broker dies.
        outage = true;
        PollFor(terminal, 200ms);
        broker.Kill();
        PollFor(terminal, 2s);
        if (!broker.Start()) {
            std::fprintf(stderr, "the broker did not start again\n");
            break;
        }
        ++brokerGeneration;
        const auto restarted = Clock::now();
        // PollConnection must go on here, as it does in PollFor. After 60 s the wait is given up
        // and that time is recorded as the return.
        while (mqtt->LinkDown.load() || !mqtt->Connected()) {
            terminal.PollConnection();
            std::this_thread::sleep_for(10ms);
            if (Clock::now() - restarted > 60s)
                break;
        }
        returns.push_back(std::chrono::duration<double>(Clock::now() - restarted).count());
        // Cleared only after the wait for the port; values published earlier could miss it and
        // count as lost.
        outage = false;
    }
    running = false;
    udpSender.join();
    mqttSender.join();
    // The senders have ended, so the sent counts are final; this second lets values still under
    // way arrive before the totals are compared.
    PollFor(terminal, 1s);

    const long udpLost = udpSent.load() - udpValues.Count.load();
    const long mqttLost = mqttSent.load() - mqttValues.Count.load();
    // Sorted, the first entry is the best, the last the worst and the one at size / 2 the median;
    // of 30 entries that is the 16th.
    std::sort(returns.begin(), returns.end());
    std::printf("faults: %zu (broker killed every %d s, back after 2 s)\n", returns.size(),
                faultEvery);
    std::printf("UDP:  sent %ld, received %ld, lost %ld\n", udpSent.load(), udpValues.Count.load(),
                udpLost);
    std::printf("MQTT: sent while up %ld, received %ld, lost outside outages %ld\n",
                mqttSent.load(), mqttValues.Count.load(), mqttLost);
    if (!returns.empty())
        std::printf("MQTT back after the broker: best %.2f s, median %.2f s, worst %.2f s\n",
                    returns.front(), returns[returns.size() / 2], returns.back());
    // The ports and counters are destroyed before the terminal, being declared after it, so the
    // terminal must let go of them here.
    terminal.Disconnect();
    terminal.SetPorts(nullptr);
    terminal.ForgetElement(&udpValues);
    terminal.ForgetElement(&mqttValues);
    return udpLost == 0 && mqttLost == 0 ? 0 : 2;
}
