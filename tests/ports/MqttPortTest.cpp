/*
 * Runs the MQTT port against real mosquitto brokers: payloads in both modes, sending, lost
 * connections, kept sessions, refused logins and lines of values. The fixture's anonymous broker
 * carries messages between Peer, the test's own client, and the port, which applies them to a
 * TTerminal. Because they are applied on another thread, tests wait on a condition or publish a
 * marker through Sync before they compare channels. The login and password tests bring their own
 * broker with users and TLS, and tests are skipped where mosquitto or its tools are not installed.
 */
#include "MqttBroker.h"
#include "PortTestSupport.h"

#include "core/Terminal.h"
#include "ports/MqttPort.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace {

using namespace PortTest;
using MqttTest::TBroker;
using MqttTest::TClient;

// Sets just the port number and the mode. Host and topics keep their defaults, on which the
// "quindra/in" and "quindra/out" topics of these tests rely. The terminal is held by the port, so
// it has to outlive it.
std::unique_ptr<TMqttPort> MakeMqttPort(TTerminal& terminal, std::uint16_t brokerPort,
                                        TMqttPort::TPayloadMode mode) {
    auto port = std::make_unique<TMqttPort>(terminal);
    port->BrokerPort = QString::number(brokerPort);
    port->Mode = mode;
    return port;
}

// An anonymous broker, a Quindra port on it and a test client that publishes and listens.
class MqttPortTest : public ::testing::Test {
protected:
    // Skipping or failing here keeps the test body from running. The broker has to accept
    // connections before the client is made, as TClient connects in its constructor.
    void SetUp() override {
        if (!MqttTest::BrokerAvailable())
            GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
        ASSERT_TRUE(Broker.Start());
        Peer = std::make_unique<TClient>(Broker.Port);
        ASSERT_TRUE(Peer->Valid());
    }
    // Connects first, then starts reading. It returns void because the ASSERT macros need that.
    void ConnectAndStart(TMqttPort& port) {
        ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
        port.StartReader();
    }
    // Publishes a marker and waits until it is applied, so that everything published before
    // it has been handled.
    bool Sync(TTerminal& terminal, TMqttPort::TPayloadMode mode) {
        // A new number each time, so a value left in channel 998 by an earlier call cannot pass
        // for this marker. The first call sends "#998F1;" in frames mode, or "1" to the topic
        // ending in 998 otherwise. Tests must leave that channel alone.
        const int mark = ++Marks;
        if (mode == TMqttPort::TPayloadMode::Frames)
            Peer->Publish("quindra/in/sync", "#998F" + std::to_string(mark) + ";");
        else
            Peer->Publish("quindra/in/998", std::to_string(mark));
        return WaitUntil([&] { return terminal.ChannelValue(998) == mark; });
    }

    // Declared before Peer and therefore destroyed after it, so the client can still say goodbye
    // to a running broker.
    TBroker Broker;
    std::unique_ptr<TClient> Peer;
    TTerminal Terminal;
    int Marks = 0;
};

TEST_F(MqttPortTest, MessagesSetChannelsInBothPayloadModes) {
    struct TCase {
        TMqttPort::TPayloadMode Mode;
        const char* Topic;
        std::string Payload;
        int Channel;
        double Value;     // expected, when Text is null
        const char* Text; // expected text
    };
    using enum TMqttPort::TPayloadMode;
    // Comma and point both work as decimal sign, and a channel number in the topic may have
    // leading zeros and further levels before it. Topic 1000 is checked at channel 100, where a
    // number cut to three digits would land. The first message appears twice so that its value and
    // its text are each checked.
    const TCase cases[] = {
        {Frames, "quindra/in/a", "#1F1;#2F2,5;#3SHi;", 2, 2.5, nullptr},
        {Frames, "quindra/in/a", "#1F1;#2F2,5;#3SHi;", 3, 0, "Hi"},
        {Frames, "quindra/in/b", "#7SA\nB;", 7, 0, "A B"},
        {Frames, "quindra/in/c", "#5F1", 5, 0, nullptr}, // frames never span messages
        {Frames, "quindra/in/c", ";", 5, 0, nullptr},
        {Frames, "elsewhere/x", "#8F4;", 8, 0, nullptr}, // outside the subscription
        {TopicPerChannel, "quindra/in/12", "3,5", 12, 3.5, nullptr},
        {TopicPerChannel, "quindra/in/13", " -0.25 ", 13, -0.25, nullptr},
        {TopicPerChannel, "quindra/in/board/014", "7", 14, 7, nullptr},
        {TopicPerChannel, "quindra/in/15", "offen", 15, 0, "offen"},
        {TopicPerChannel, "quindra/in/16", "a;b", 16, 0, "a"},
        {TopicPerChannel, "quindra/in/1000", "9", 100, 0, nullptr}, // no such channel
        {TopicPerChannel, "quindra/in/temp", "9", 0, 0, nullptr},
    };
    for (const auto mode : {Frames, TopicPerChannel}) {
        // A fresh terminal for each mode, so that values set by frames cannot satisfy the topic
        // cases.
        TTerminal terminal;
        auto port = MakeMqttPort(terminal, Broker.Port, mode);
        ConnectAndStart(*port);
        for (const TCase& c : cases)
            if (c.Mode == mode)
                Peer->Publish(c.Topic, c.Payload);
        // The cases that expect 0 prove something only after their messages have been handled, so
        // the marker goes out last and is awaited before anything is compared.
        ASSERT_TRUE(Sync(terminal, mode));
        for (const TCase& c : cases) {
            if (c.Mode != mode)
                continue;
            SCOPED_TRACE(std::string(c.Topic) + " " + c.Payload);
            if (c.Text != nullptr)
                EXPECT_EQ(terminal.ChannelText(c.Channel), c.Text);
            else
                EXPECT_DOUBLE_EQ(terminal.ChannelValue(c.Channel), c.Value);
        }
        // The topic "quindra/in/temp" names no channel; its payload must not end up in channel 0
        // as text either.
        EXPECT_EQ(terminal.ChannelText(0), "");
    }
}

TEST_F(MqttPortTest, SendPublishesTheCommand) {
    struct TCase {
        TMqttPort::TPayloadMode Mode;
        const char* Command;
        const char* Topic;
        const char* Payload;
    };
    // In topic mode the command is taken apart: "#12F3,5;" goes to topic 12 as "3,5", without type
    // letter and semicolon. "#007SAn;" goes to topic 7, so leading zeros are dropped.
    const TCase cases[] = {
        {TMqttPort::TPayloadMode::Frames, "#12F3,5;", "quindra/out", "#12F3,5;"},
        {TMqttPort::TPayloadMode::Frames, "#7SA B;", "quindra/out", "#7SA B;"},
        {TMqttPort::TPayloadMode::TopicPerChannel, "#12F3,5;", "quindra/out/12", "3,5"},
        {TMqttPort::TPayloadMode::TopicPerChannel, "#007SAn;", "quindra/out/7", "An"},
    };
    // Subscribed, and confirmed by the broker, before the first send; the messages are not
    // retained, so an earlier one would be missed.
    ASSERT_TRUE(Peer->Subscribe("quindra/out/#"));
    std::size_t expected = 0;
    for (const TCase& c : cases) {
        auto port = MakeMqttPort(Terminal, Broker.Port, c.Mode);
        ConnectAndStart(*port);
        ASSERT_TRUE(port->Send(c.Command));
        // Peer keeps what it received for earlier cases, so the expected total grows by one each
        // time and the newest message is the last. A command published twice by an earlier case
        // would show up as a wrong size.
        const auto received = Peer->WaitFor(++expected);
        ASSERT_EQ(received.size(), expected) << c.Command;
        EXPECT_EQ(received.back().first, c.Topic);
        EXPECT_EQ(received.back().second, c.Payload);
    }
}

TEST_F(MqttPortTest, TwoClientsOnOneBrokerBothReceive) {
    TTerminal other;
    auto first = MakeMqttPort(Terminal, Broker.Port, TMqttPort::TPayloadMode::Frames);
    auto second = MakeMqttPort(other, Broker.Port, TMqttPort::TPayloadMode::Frames);
    first->Qos = 1;
    // An MQTT broker drops the older connection when a second client arrives with the same id, so
    // two ports on one broker need different ones. The Connected checks at the end confirm that
    // neither pushed the other out.
    EXPECT_NE(first->EffectiveClientId(), second->EffectiveClientId());
    ConnectAndStart(*first);
    ConnectAndStart(*second);
    Peer->Publish("quindra/in/x", "#20F42;", 1);
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(20) == 42; }));
    EXPECT_TRUE(WaitUntil([&] { return other.ChannelValue(20) == 42; }));
    EXPECT_TRUE(first->Connected());
    EXPECT_TRUE(second->Connected());
}

TEST_F(MqttPortTest, BrokerRestartingMidStreamDisconnectsCleanly) {
    TWatchdog watchdog(60s, "a broker restart hung the MQTT port");
    auto port = MakeMqttPort(Terminal, Broker.Port, TMqttPort::TPayloadMode::Frames);
    ConnectAndStart(*port);
    std::atomic<bool> streaming{true};
    // Publishes from its own client and thread, so messages keep coming while the broker goes
    // down. Publishing that fails afterwards is ignored; the loop ends when the flag is cleared.
    std::thread publisher([&] {
        TClient client(Broker.Port);
        for (int i = 1; streaming.load(); ++i) {
            client.Publish("quindra/in/s", "#30F" + std::to_string(i) + ";");
            std::this_thread::yield();
        }
    });
    // More than 100 applied values show that the stream is well under way, so the stop hits a busy
    // port and not an idle one.
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(30) > 100; }));
    Broker.Stop();
    EXPECT_TRUE(WaitUntil([&] { return port->ConnectionLost(); }));
    EXPECT_EQ(port->LossReason(), "Verbindung zum Broker verloren");
    // Cleared before the join, which would otherwise never return.
    streaming = false;
    publisher.join();
    port->Disconnect();
    EXPECT_EQ(port->LastError(), "Verbindung zum Broker verloren") << "kept for the box";

    // The broker object keeps its port and configuration, so the same MQTT port object can
    // reconnect without being set up again. Peer is replaced by a client connected to the new
    // process, and the final Sync shows that messages flow again.
    ASSERT_TRUE(Broker.Start());
    Peer = std::make_unique<TClient>(Broker.Port);
    ConnectAndStart(*port);
    EXPECT_FALSE(port->ConnectionLost());
    ASSERT_TRUE(Sync(Terminal, TMqttPort::TPayloadMode::Frames));
}

// With QoS 1 and a client id of the user's, the broker keeps the session while the port is
// away: what was published meanwhile arrives when it returns.
TEST_F(MqttPortTest, APersistentSessionDeliversWhatCameWhileAway) {
    auto port = MakeMqttPort(Terminal, Broker.Port, TMqttPort::TPayloadMode::Frames);
    port->ClientId = QStringLiteral("quindra-test-keeps-its-session");
    port->Qos = 1;
    ConnectAndStart(*port);
    // Proves that the subscription is in place before the port leaves; without it the broker would
    // have nothing to keep messages for.
    ASSERT_TRUE(Sync(Terminal, TMqttPort::TPayloadMode::Frames));
    port->Disconnect();
    // Published with QoS 1 as well, since a message is delivered at the lower of the publisher's
    // and the subscriber's level, and mosquitto by default does not queue QoS 0 for absent
    // clients.
    ASSERT_TRUE(Peer->Publish("quindra/in/away", "#40F7;", 1));
    ASSERT_TRUE(Peer->Publish("quindra/in/away", "#41F8;", 1));
    ConnectAndStart(*port);
    // Waits for the second message; both were published in order to one topic, so channel 40 must
    // already be set by then.
    EXPECT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(41) == 8; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(40), 7);
}

// Each failure names its own cause on the box.
TEST(MqttPortFailureTest, ReasonsForRefusedConnections) {
    if (!MqttTest::BrokerAvailable())
        GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
    TBroker secure(true);
    ASSERT_TRUE(secure.Start());
    // Started and stopped again so that its port is one where a broker did listen and now nothing
    // does; connecting there is refused at once.
    TBroker stopped;
    ASSERT_TRUE(stopped.Start());
    stopped.Stop();

    struct TCase {
        const char* Name;
        std::function<void(TMqttPort&)> Set;
        const char* Reason; // empty: connects
    };
    // The broker's certificate is self-signed, so it is its own authority and can be given to the
    // port as the CA file.
    const QString certificate = QString::fromStdString(secure.CertificateFile());
    const TCase cases[] = {
        {"right password",
         [&](TMqttPort& p) {
             p.BrokerPort = QString::number(secure.Port);
             p.User = "alice";
             p.Password = "secret";
         },
         ""},
        {"wrong password",
         [&](TMqttPort& p) {
             p.BrokerPort = QString::number(secure.Port);
             p.User = "alice";
             p.Password = "wrong";
         },
         "Passwort falsch"},
        {"no user", [&](TMqttPort& p) { p.BrokerPort = QString::number(secure.Port); },
         "Nicht berechtigt"},
        {"TLS with the broker's certificate",
         [&](TMqttPort& p) {
             p.BrokerPort = QString::number(secure.TlsPort);
             p.User = "alice";
             p.Password = "secret";
             p.Tls = true;
             p.CaFile = certificate;
         },
         ""},
        {"TLS with an untrusted certificate",
         [&](TMqttPort& p) {
             // Same login as the case before, but no CA file: nothing vouches for the self-signed
             // certificate, so the connection must fail on TLS and not on the password.
             p.BrokerPort = QString::number(secure.TlsPort);
             p.User = "alice";
             p.Password = "secret";
             p.Tls = true;
         },
         "TLS-Zertifikat des Brokers abgelehnt"},
        {"TLS without verification",
         [&](TMqttPort& p) {
             p.BrokerPort = QString::number(secure.TlsPort);
             p.User = "alice";
             p.Password = "secret";
             p.Tls = true;
             p.TlsNoVerify = true;
             p.NoVerifyConfirmed = true; // ticked by the user
         },
         ""},
        {"stopped broker", [&](TMqttPort& p) { p.BrokerPort = QString::number(stopped.Port); },
         "kein Broker an dieser Adresse"},
        {"unknown host", [](TMqttPort& p) { p.Host = "no-such-broker.invalid"; },
         "Broker-Rechner nicht gefunden"},
        {"bad port", [](TMqttPort& p) { p.BrokerPort = "99999"; }, "Ungültiger Port"},
    };
    TTerminal terminal;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new port for each case, so that no user, password or TLS setting carries over from the
        // one before.
        TMqttPort port(terminal);
        c.Set(port);
        const bool connected = port.Connect();
        EXPECT_EQ(connected, *c.Reason == '\0') << port.LastError().toStdString();
        // An empty reason is contained in any text, so for the cases that connect the check above
        // does the work. The others need just a part of the message, decoded as UTF-8 because of
        // the umlaut in one of them.
        EXPECT_TRUE(port.LastError().contains(QString::fromUtf8(c.Reason)))
            << port.LastError().toStdString();
        port.Disconnect();
    }
}

// Without a password from the key store, the port asks once when connecting and keeps the
// answer for the run.
TEST(MqttPortPasswordTest, AskedWhenMissingAndKeptForTheRun) {
    if (!MqttTest::BrokerAvailable())
        GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
    TBroker secure(true);
    ASSERT_TRUE(secure.Start());
    // Stands in for the dialog that asks the user: it always gives the right password and counts
    // how often it was called.
    struct TAsker : TMqttPasswordSource {
        int Asked = 0;
        QString AskPassword(const TMqttPort&) override {
            ++Asked;
            return QStringLiteral("secret");
        }
    } asker;
    TTerminal terminal;
    TMqttPort port(terminal);
    port.BrokerPort = QString::number(secure.Port);
    port.Passwords = &asker;
    EXPECT_FALSE(port.Connect()); // no user: nothing to ask, and the broker refuses
    port.Disconnect();
    EXPECT_EQ(asker.Asked, 0);
    port.User = "alice";
    // The first round has to ask; the second connects after a disconnect with the remembered
    // answer. Asking on each connection would make the count 2.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
        port.Disconnect();
    }
    EXPECT_EQ(asker.Asked, 1);
}

// In the frames payload mode a message may hold lines of values; its end ends its last line.
TEST_F(MqttPortTest, FramesModeReadsLinesOfValues) {
    auto port = MakeMqttPort(Terminal, Broker.Port, TMqttPort::TPayloadMode::Frames);
    port->DataFormat.SetLines(true);
    ConnectAndStart(*port);
    Peer->Publish("quindra/in/a", "temp:21.5,hum:40\r\n(1, 2)");
    // The second line has no line end, so a count of 2 shows that the end of the message closed
    // it. By then "(1, 2)" has overwritten the 21.5 and 40 of the first line in channels 1 and 2.
    ASSERT_TRUE(WaitUntil([&] { return port->Counters().Lines.load() == 2; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 1); // "temp" took #1, then the tuple
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(2), 2);
    EXPECT_EQ(port->DataFormat.Labels.Text(), "temp=1|hum=2");
    port->Disconnect();
}

} // namespace
