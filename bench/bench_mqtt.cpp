#include "core/Terminal.h"
#include "ports/MqttBroker.h"
#include "ports/MqttPort.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// Through a mosquitto broker on loopback, a publisher offers messages at a given rate (0: as
// fast as it can). BM_MqttPort: an MQTT port receives and decodes them, in the frames mode
// (one "#<n>F<v>;" per message) or with one channel per topic. BM_BareSubscriber: a plain
// libmosquitto client that only counts. All report messages/s handled and messages lost.

namespace {

using Clock = std::chrono::steady_clock;

constexpr long Messages = 100000;
// After the publisher ends, how long the receiver may take for what is still on its way.
constexpr auto DrainTime = std::chrono::seconds(5);

MqttTest::TBroker* GBroker = nullptr;

// Publishes `count` messages at `rate` per second; returns the seconds it took.
double Offer(bool perTopic, long count, long rate) {
    mosquitto* client = mosquitto_new(nullptr, true, nullptr);
    mosquitto_connect(client, "127.0.0.1", GBroker->Port, 30);
    mosquitto_loop_start(client);
    const auto start = Clock::now();
    char payload[32];
    for (long i = 0; i < count; ++i) {
        if (rate > 0)
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(i * 1000000000L / rate));
        const int channel = 100 + static_cast<int>(i % 800);
        int size = 0;
        if (perTopic) {
            const std::string topic = "quindra/in/" + std::to_string(channel);
            size = std::snprintf(payload, sizeof payload, "%ld,5", i);
            mosquitto_publish(client, nullptr, topic.c_str(), size, payload, 0, false);
        } else {
            size = std::snprintf(payload, sizeof payload, "#%dF%ld,5;", channel, i);
            mosquitto_publish(client, nullptr, "quindra/in/b", size, payload, 0, false);
        }
    }
    mosquitto_disconnect(client); // queued after every message: they all reach the broker
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits until `received` reaches `expected` or stops growing for DrainTime; returns the
// seconds from `start` to the last message.
double Drain(const std::function<long()>& received, long expected, Clock::time_point start) {
    long last = -1;
    auto lastChange = Clock::now();
    auto lastSeen = lastChange;
    for (;;) {
        const long now = received();
        if (now != last) {
            last = now;
            lastChange = Clock::now();
            lastSeen = lastChange;
        }
        if (now >= expected || Clock::now() - lastChange > DrainTime)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::chrono::duration<double>(lastSeen - start).count();
}

void Report(benchmark::State& state, long handled, double seconds, double sendSeconds) {
    state.SetIterationTime(seconds);
    state.counters["sent msgs/s"] = static_cast<double>(Messages) / sendSeconds;
    state.counters["msgs/s"] = static_cast<double>(handled) / seconds;
    state.counters["lost msgs"] = static_cast<double>(Messages - handled);
}

void BM_MqttPort(benchmark::State& state) {
    const bool perTopic = state.range(0) == 1;
    const long rate = state.range(1);
    for (auto _ : state) {
        TTerminal terminal;
        TMqttPort port(terminal);
        port.BrokerPort = QString::number(GBroker->Port);
        port.Mode =
            perTopic ? TMqttPort::TPayloadMode::TopicPerChannel : TMqttPort::TPayloadMode::Frames;
        if (!port.Connect()) {
            state.SkipWithError("the MQTT port did not connect");
            return;
        }
        port.StartReader();
        const auto start = Clock::now();
        const double sendSeconds = Offer(perTopic, Messages, rate);
        const double seconds = Drain(
            [&] { return static_cast<long>(port.Counters().Frames.load()); }, Messages, start);
        const long handled = static_cast<long>(port.Counters().Frames.load());
        port.Disconnect();
        Report(state, handled, seconds, sendSeconds);
    }
}

struct TBareCounts {
    std::atomic<long> Messages{0};
    std::atomic<bool> Subscribed{false};
};

void BM_BareSubscriber(benchmark::State& state) {
    const long rate = state.range(1);
    for (auto _ : state) {
        TBareCounts counts;
        mosquitto* client = mosquitto_new(nullptr, true, &counts);
        mosquitto_message_callback_set(
            client, [](mosquitto*, void* self, const mosquitto_message*) {
                static_cast<TBareCounts*>(self)->Messages.fetch_add(1, std::memory_order_relaxed);
            });
        mosquitto_subscribe_callback_set(client, [](mosquitto*, void* self, int, int, const int*) {
            static_cast<TBareCounts*>(self)->Subscribed.store(true);
        });
        mosquitto_connect(client, "127.0.0.1", GBroker->Port, 30);
        mosquitto_subscribe(client, nullptr, "quindra/in/#", 0);
        std::atomic<bool> stop{false};
        // The loop on a thread of its own, as the port runs its reader.
        std::thread loop([&] {
            while (!stop.load())
                mosquitto_loop(client, 100, 1);
        });
        while (!counts.Subscribed.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = Clock::now();
        const double sendSeconds = Offer(state.range(0) == 1, Messages, rate);
        const double seconds = Drain([&] { return counts.Messages.load(); }, Messages, start);
        stop = true;
        loop.join();
        mosquitto_disconnect(client);
        mosquitto_destroy(client);
        Report(state, counts.Messages.load(), seconds, sendSeconds);
    }
}

void Rates(benchmark::internal::Benchmark* b) {
    for (const long rate : {0L, 20000L, 50000L})
        for (const long mode : {0L, 1L})
            b->Args({mode, rate});
    b->ArgNames({"perTopic", "rate"})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_MqttPort)->Apply(Rates);
BENCHMARK(BM_BareSubscriber)->Apply(Rates);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // the port's reader thread needs it
    if (!MqttTest::BrokerAvailable()) {
        std::fprintf(stderr, "bench_mqtt: mosquitto is not installed\n");
        return 1;
    }
    MqttTest::TBroker broker;
    if (!broker.Start()) {
        std::fprintf(stderr, "bench_mqtt: the broker did not start\n");
        return 1;
    }
    GBroker = &broker;
    mosquitto_lib_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
