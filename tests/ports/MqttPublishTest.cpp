/*
 * Runs a real mosquitto broker and checks how channel values set in a terminal travel through the
 * MQTT port to other clients. A test fills in the port's fields, connects, starts the reader and
 * changes channels under the decoder mutex; a listener with its own mosquitto connection collects
 * what the broker delivers, and the test polls that collection for the expected payload. Messages
 * reach the listener on mosquitto's network thread, so its list and its subscribed flag share one
 * mutex. Later tests also cover receiving: a second terminal that mirrors the values, a port
 * subscribed to its own topics, and settings that make the connect fail.
 */
#include "MqttBroker.h"
#include "PortTestSupport.h"

#include "core/Terminal.h"
#include "ports/MqttPort.h"

#include <gtest/gtest.h>
#include <mosquitto.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace PortTest;
using MqttTest::TBroker;

// Any MQTT client: subscribes to the published channels and keeps every message it gets,
// telling retained ones apart.
class TListener {
public:
    TListener(std::uint16_t port, const std::string& filter) {
        mosquitto_lib_init();
        // With a null id and a clean session the library makes up a random client id, so two
        // listeners on one broker do not push each other out. The last argument comes back as the
        // callbacks' second one.
        Client = mosquitto_new(nullptr, true, this);
        mosquitto_message_callback_set(
            Client, [](mosquitto*, void* self, const mosquitto_message* m) {
                auto& listener = *static_cast<TListener*>(self);
                const std::lock_guard lock(listener.Lock);
                // The library frees the message once the callback returns, so topic and payload
                // are copied. The payload carries no terminating zero, hence the explicit length.
                listener.Messages.push_back({m->topic,
                                             std::string(static_cast<const char*>(m->payload),
                                                         static_cast<std::size_t>(m->payloadlen)),
                                             m->retain});
            });
        mosquitto_subscribe_callback_set(Client, [](mosquitto*, void* self, int, int, const int*) {
            auto& listener = *static_cast<TListener*>(self);
            const std::lock_guard lock(listener.Lock);
            listener.Subscribed = true;
        });
        // The first step that fails leaves Valid false and skips the rest. Subscribing only sends
        // the request, so the constructor waits for the broker's acknowledgement; a test that
        // publishes afterwards can count on the subscription being in place.
        Valid = mosquitto_connect(Client, "127.0.0.1", port, 30) == MOSQ_ERR_SUCCESS &&
                mosquitto_subscribe(Client, nullptr, filter.c_str(), 0) == MOSQ_ERR_SUCCESS &&
                mosquitto_loop_start(Client) == MOSQ_ERR_SUCCESS && WaitUntil([this] {
                    const std::lock_guard lock(Lock);
                    return Subscribed;
                });
    }
    ~TListener() {
        // The network thread has to end before the client goes, because its callbacks use the
        // client and write into this object.
        mosquitto_disconnect(Client);
        mosquitto_loop_stop(Client, true);
        mosquitto_destroy(Client);
    }
    // The client holds this object's address for its callbacks and is destroyed with it, so a copy
    // would share both.
    TListener(const TListener&) = delete;
    TListener& operator=(const TListener&) = delete;

    struct TMessage {
        std::string Topic;
        std::string Payload;
        // The broker sets this flag on a stored message it hands to a new subscription, and clears
        // it on one passed on live to a subscription that already stood.
        bool Retained = false;
    };
    // Returns a copy, so a caller can loop over it without the lock while further messages arrive.
    [[nodiscard]] std::vector<TMessage> Received() {
        const std::lock_guard lock(Lock);
        return Messages;
    }
    // The last payload on the topic; empty before any.
    [[nodiscard]] std::string Latest(const std::string& topic) {
        const std::lock_guard lock(Lock);
        for (auto it = Messages.rbegin(); it != Messages.rend(); ++it)
            if (it->Topic == topic)
                return it->Payload;
        return {};
    }
    // Latest takes and releases the lock on each poll, so the network thread can add messages in
    // between. A value that is overwritten between two polls can be missed, so wait for one that
    // stays.
    bool WaitForLatest(const std::string& topic, const std::string& payload) {
        return WaitUntil([&] { return Latest(topic) == payload; });
    }

    bool Valid = false;

private:
    mosquitto* Client = nullptr;
    std::mutex Lock;
    std::vector<TMessage> Messages;
    bool Subscribed = false;
};

class MqttPublishTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp also keeps the test body from running.
        if (!MqttTest::BrokerAvailable())
            GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
        ASSERT_TRUE(Broker.Start());
    }
    // Leaves the port unconnected, so a test can still change its topics or mode before Start.
    std::unique_ptr<TMqttPort> Publisher(TTerminal& terminal, const char* channels) {
        auto port = std::make_unique<TMqttPort>(terminal);
        port->BrokerPort = QString::number(Broker.Port);
        port->PublishChannels = QString::fromUtf8(channels);
        return port;
    }
    static void Start(TMqttPort& port) {
        // A failed assertion leaves this helper before the reader is started.
        ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
        port.StartReader();
    }
    // Values from elsewhere (typed in, another interface): null is "typed in".
    static void SetNumber(TTerminal& terminal, int channel, double value,
                          const TPortFilter* from = nullptr) {
        const TDecoderGuard lock(terminal.DecoderMutex());
        terminal.SetNumber(channel, value, from);
    }
    static void SetText(TTerminal& terminal, int channel, const std::string& text) {
        const TDecoderGuard lock(terminal.DecoderMutex());
        terminal.SetText(channel, text, nullptr);
    }

    TBroker Broker;
    // The ports built on this terminal are locals of the test bodies, so they are gone before it
    // is destroyed.
    TTerminal Terminal;
};

TEST_F(MqttPublishTest, ChannelsGoOutAsBareRetainedValuesThatALateSubscriberGetsAtOnce) {
    SetNumber(Terminal, 1, 20); // before the connect: goes out once connected
    // The list means channels 1, 2, 3 and 7; channel 4 falls in the gap and serves as the
    // counterexample.
    auto port = Publisher(Terminal, "1-3,7");
    Start(*port);
    TListener live(Broker.Port, "quindra/ch/#");
    ASSERT_TRUE(live.Valid);
    SetNumber(Terminal, 2, -0.125);
    SetText(Terminal, 3, "offen");
    SetNumber(Terminal, 4, 44); // not published
    SetNumber(Terminal, 7, 3e-7);
    EXPECT_TRUE(live.WaitForLatest("quindra/ch/1", "20"));
    EXPECT_TRUE(live.WaitForLatest("quindra/ch/2", "-0.125"));
    EXPECT_TRUE(live.WaitForLatest("quindra/ch/3", "offen"));
    EXPECT_TRUE(live.WaitForLatest("quindra/ch/7", "3e-07"));

    // Subscribes only after the live listener has seen all four values, so whatever it gets was
    // stored by the broker.
    TListener late(Broker.Port, "quindra/ch/#");
    ASSERT_TRUE(late.Valid);
    EXPECT_TRUE(WaitUntil([&] { return late.Received().size() >= 4; }));
    std::map<std::string, std::string> retained;
    for (const auto& message : late.Received()) {
        EXPECT_TRUE(message.Retained) << message.Topic;
        retained[message.Topic] = message.Payload;
    }
    // Comparing whole maps also catches a topic too many, not just a missing or wrong one.
    const std::map<std::string, std::string> expected = {{"quindra/ch/1", "20"},
                                                         {"quindra/ch/2", "-0.125"},
                                                         {"quindra/ch/3", "offen"},
                                                         {"quindra/ch/7", "3e-07"}};
    EXPECT_EQ(retained, expected);
    for (const auto& message : live.Received())
        EXPECT_NE(message.Topic, "quindra/ch/4");
}

TEST_F(MqttPublishTest, ABurstEndsWithItsLastValue) {
    auto port = Publisher(Terminal, "5");
    // Replaces the quindra/ch prefix seen in the other tests; the channel number is appended as
    // the last level, giving lab/gw/5.
    port->ChannelTopic = QStringLiteral("lab/gw");
    Start(*port);
    TListener listener(Broker.Port, "lab/gw/#");
    ASSERT_TRUE(listener.Valid);
    constexpr int Values = 20000;
    // The values climb from 0.5 to 20000 * 0.5 = 10000, so the awaited text can only come from the
    // last one. Nothing here requires each value in between to arrive.
    for (int i = 1; i <= Values; ++i)
        SetNumber(Terminal, 5, i * 0.5);
    EXPECT_TRUE(listener.WaitForLatest("lab/gw/5", "10000"));
}

TEST_F(MqttPublishTest, ASecondWindowSubscribingChannelTopicsShowsTheSameValues) {
    auto port = Publisher(Terminal, "1-3");
    Start(*port);
    TTerminal screen;
    TMqttPort viewer(screen);
    viewer.BrokerPort = QString::number(Broker.Port);
    viewer.SubscribeTopic = QStringLiteral("quindra/ch/#");
    // In this mode the channel comes from the topic and the payload is the bare value: -1234.0625
    // on quindra/ch/3 lands in channel 3.
    viewer.Mode = TMqttPort::TPayloadMode::TopicPerChannel;
    Start(viewer);
    SetNumber(Terminal, 1, 1.5);
    SetText(Terminal, 2, "Pumpe an");
    SetNumber(Terminal, 3, -1234.0625);
    // Channel 3 is set last, so once it is in, channels 1 and 2 are checked without waiting. Both
    // numbers are exact in binary, which makes the comparison with == sound.
    EXPECT_TRUE(WaitUntil([&] { return screen.ChannelValue(3) == -1234.0625; }));
    EXPECT_EQ(screen.ChannelValue(1), 1.5);
    EXPECT_EQ(screen.ChannelText(2), "Pumpe an");
    // A channel that turns from text to number and back sends whichever it got last.
    SetNumber(Terminal, 2, 8);
    EXPECT_TRUE(WaitUntil([&] { return screen.ChannelValue(2) == 8; }));
    SetText(Terminal, 2, "Pumpe aus");
    EXPECT_TRUE(WaitUntil([&] { return screen.ChannelText(2) == "Pumpe aus"; }));
}

TEST_F(MqttPublishTest, ValuesThePortReceivedOnItsOwnChannelTopicsDoNotBounce) {
    // Subscribed to what it publishes: what comes in from the broker is not sent back.
    auto port = Publisher(Terminal, "1-3");
    port->SubscribeTopic = QStringLiteral("quindra/ch/#");
    port->Mode = TMqttPort::TPayloadMode::TopicPerChannel;
    Start(*port);
    TListener listener(Broker.Port, "quindra/ch/#");
    ASSERT_TRUE(listener.Valid);
    MqttTest::TClient peer(Broker.Port);
    ASSERT_TRUE(peer.Valid());
    ASSERT_TRUE(peer.Publish("quindra/ch/2", "7"));
    // Channel 3 may only be set once the 7 has reached the terminal; otherwise a bounce could
    // still follow the marker and go uncounted.
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(2) == 7; }));
    // Channel 3 goes out after channel 2 in any round that would have sent 2 back.
    SetNumber(Terminal, 3, 33);
    ASSERT_TRUE(listener.WaitForLatest("quindra/ch/3", "33"));
    int twos = 0;
    for (const auto& message : listener.Received())
        twos += message.Topic == "quindra/ch/2" ? 1 : 0;
    // The one message is the peer's own; a bounce would make it two.
    EXPECT_EQ(twos, 1);
}

TEST_F(MqttPublishTest, AMalformedListOrTopicRefusesTheConnect) {
    // Each pair has one bad half: an unfinished range with a good topic, then a good channel with
    // a wildcard in the topic.
    for (const auto& [channels, topic] : {std::pair{"1-", "quindra/ch"}, std::pair{"1", "a/#"}}) {
        auto port = Publisher(Terminal, channels);
        port->ChannelTopic = QString::fromUtf8(topic);
        EXPECT_FALSE(port->Connect()) << channels << " " << topic;
        EXPECT_FALSE(port->LastError().isEmpty());
    }
}

} // namespace
