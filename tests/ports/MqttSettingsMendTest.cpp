// What the MQTT port refuses, forgets and keeps: wildcard publish topics, refused
// subscriptions, refused passwords, unconfirmed certificate checks and persistent sessions,
// each against a real mosquitto.
#include "MqttBroker.h"
#include "PortTestSupport.h"

#include "core/Terminal.h"
#include "ports/MqttPort.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace PortTest;
using MqttTest::TBroker;
using MqttTest::TClient;

// A broker that lets clients subscribe to "allowed/#" only, and answers any other subscription
// with a refusal (the dynamic security plugin does; a plain ACL file grants and then drops).
constexpr const char* DynamicSecurity = "/usr/lib/x86_64-linux-gnu/mosquitto_dynamic_security.so";

class TAclBroker {
public:
    TAclBroker() {
        char pattern[] = "/tmp/quindra-mqtt-acl-XXXXXX";
        Dir = ::mkdtemp(pattern) ? pattern : "";
        Port = MqttTest::FreeTcpPort();
    }
    ~TAclBroker() {
        if (Pid > 0) {
            ::kill(Pid, SIGTERM);
            ::waitpid(Pid, nullptr, 0);
        }
        if (!Dir.empty())
            std::filesystem::remove_all(Dir);
    }
    TAclBroker(const TAclBroker&) = delete;
    TAclBroker& operator=(const TAclBroker&) = delete;

    static bool Available() { return std::filesystem::exists(DynamicSecurity); }

    bool Start() {
        if (Dir.empty())
            return false;
        std::ofstream(Dir + "/dynsec.json")
            << R"({"defaultACLAccess": {"publishClientSend": true, "publishClientReceive": true,
                   "subscribe": false, "unsubscribe": true},
                 "clients": [],
                 "groups": [{"groupname": "anon", "roles": [{"rolename": "reader"}],
                             "clients": []}],
                 "roles": [{"rolename": "reader", "acls": [{"acltype": "subscribePattern",
                            "topic": "allowed/#", "priority": 0, "allow": true}]}],
                 "anonymousGroup": "anon"})";
        {
            std::ofstream config(Dir + "/broker.conf");
            config << "persistence false\n";
            if (::geteuid() == 0)
                config << "user root\n";
            config << "allow_anonymous true\nlistener " << Port << " 127.0.0.1\n"
                   << "plugin " << DynamicSecurity << "\n"
                   << "plugin_opt_config_file " << Dir << "/dynsec.json\n";
        }
        const std::string config = Dir + "/broker.conf";
        const std::string log = Dir + "/broker.log";
        const char* argv[] = {"mosquitto", "-c", config.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int rc =
            posix_spawnp(&Pid, "mosquitto", &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            Pid = -1;
            return false;
        }
        return WaitUntil([this] { return MqttTest::Accepts(Port); }, std::chrono::seconds(10));
    }

    std::uint16_t Port = 0;

private:
    std::string Dir;
    pid_t Pid = -1;
};

class MqttSettingsMendTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!MqttTest::BrokerAvailable())
            GTEST_SKIP() << "mosquitto, mosquitto_passwd or openssl is not installed";
    }
    TTerminal Terminal;
};

// Every send would be dropped by the client: the connect fails and says why.
TEST_F(MqttSettingsMendTest, APublishTopicWithAWildcardIsRefusedAtConnect) {
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    for (const char* topic : {"quindra/out/#", "quindra/+/out", "quindra/out"}) {
        SCOPED_TRACE(topic);
        TMqttPort port(Terminal);
        port.BrokerPort = QString::number(broker.Port);
        port.PublishTopic = QString::fromUtf8(topic);
        const bool wildcard = port.PublishTopic.contains('#') || port.PublishTopic.contains('+');
        EXPECT_EQ(port.Connect(), !wildcard);
        EXPECT_EQ(port.LastError().contains("Senden an"), wildcard)
            << port.LastError().toStdString();
        EXPECT_EQ(TMqttPort::PublishTopicError(port.PublishTopic).isEmpty(), !wildcard);
        port.Disconnect();
    }
}

TEST_F(MqttSettingsMendTest, ASubscriptionTheBrokerRefusesIsAFailure) {
    if (!TAclBroker::Available())
        GTEST_SKIP() << "mosquitto's dynamic security plugin is not installed";
    TAclBroker broker;
    ASSERT_TRUE(broker.Start());
    for (const char* topic : {"allowed/#", "forbidden/#"}) {
        SCOPED_TRACE(topic);
        TMqttPort port(Terminal);
        port.BrokerPort = QString::number(broker.Port);
        port.SubscribeTopic = QString::fromUtf8(topic);
        const bool allowed = std::string(topic) == "allowed/#";
        EXPECT_EQ(port.Connect(), allowed) << port.LastError().toStdString();
        EXPECT_EQ(port.LastError().contains("Abonnement"), !allowed)
            << port.LastError().toStdString();
        port.Disconnect();
    }
}

// A password the broker refused is not tried again: the next connect asks anew.
TEST_F(MqttSettingsMendTest, ARefusedPasswordIsForgottenAndAskedForAgain) {
    TBroker broker(true);
    ASSERT_TRUE(broker.Start());
    struct TAsker : TMqttPasswordSource {
        QStringList Answers{"wrong", "secret"};
        int Asked = 0;
        QString AskPassword(const TMqttPort&) override { return Answers.value(Asked++); }
    } asker;
    TMqttPort port(Terminal);
    port.BrokerPort = QString::number(broker.Port);
    port.User = "alice";
    port.Passwords = &asker;
    EXPECT_FALSE(port.Connect());
    EXPECT_TRUE(port.LastError().contains("Passwort falsch")) << port.LastError().toStdString();
    EXPECT_TRUE(port.Password.isEmpty());
    port.Disconnect();
    ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
    EXPECT_EQ(asker.Asked, 2);
    EXPECT_EQ(port.Password, "secret");
    port.Disconnect();
    // A broker that merely is not there takes nothing away.
    port.BrokerPort = QString::number(MqttTest::FreeTcpPort());
    EXPECT_FALSE(port.Connect());
    EXPECT_EQ(port.Password, "secret");
    port.Disconnect();
}

// "Zertifikat nicht prüfen" from a file alone is not applied: without a yes the certificate is
// checked (and the broker's self-made one refused).
TEST_F(MqttSettingsMendTest, NoVerifyFromAFileNeedsTheUsersYes) {
    TBroker broker(true);
    ASSERT_TRUE(broker.Start());
    struct TConfirmer : TMqttPasswordSource {
        bool Answer = false;
        int Asked = 0;
        QString AskPassword(const TMqttPort&) override { return {}; }
        bool ConfirmNoVerify(const TMqttPort&) override {
            ++Asked;
            return Answer;
        }
    };
    struct TCase {
        const char* Name;
        bool HasSource;
        bool Answer;
        bool Connects;
    };
    const TCase cases[] = {
        {"nobody to ask", false, false, false},
        {"the user says no", true, false, false},
        {"the user says yes", true, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TConfirmer confirmer;
        confirmer.Answer = c.Answer;
        TMqttPort port(Terminal);
        port.BrokerPort = QString::number(broker.TlsPort);
        port.User = "alice";
        port.Password = "secret";
        port.Tls = true;
        port.TlsNoVerify = true; // as the loader sets it
        if (c.HasSource)
            port.Passwords = &confirmer;
        EXPECT_EQ(port.Connect(), c.Connects) << port.LastError().toStdString();
        if (!c.Connects) {
            EXPECT_TRUE(port.LastError().contains("TLS-Zertifikat"))
                << port.LastError().toStdString();
        }
        port.Disconnect();
        // Asked once: a yes stands for the run.
        EXPECT_EQ(port.Connect(), c.Connects);
        port.Disconnect();
        EXPECT_EQ(confirmer.Asked, c.HasSource ? (c.Answer ? 1 : 2) : 0);
    }
}

// With QoS 1 and a fixed client id, what is published while the port is away arrives when it
// is back; without a fixed id the session starts clean.
TEST_F(MqttSettingsMendTest, APersistentSessionReceivesWhatCameWhileAway) {
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    TClient board(broker.Port);
    ASSERT_TRUE(board.Valid());
    struct TCase {
        const char* ClientId;
        int Qos;
        bool Persistent;
        int Channel;
    };
    const TCase cases[] = {
        {"quindra-test-fixed", 1, true, 61},
        {"", 1, false, 62},
        {"quindra-test-qos0", 0, false, 63},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Channel);
        TMqttPort port(Terminal);
        port.BrokerPort = QString::number(broker.Port);
        port.ClientId = QString::fromUtf8(c.ClientId);
        port.Qos = c.Qos;
        EXPECT_EQ(port.PersistentSession(), c.Persistent);
        ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
        port.StartReader();
        port.Disconnect();

        const std::string channel = std::to_string(c.Channel);
        ASSERT_TRUE(board.Publish("quindra/in/x", "#" + channel + "F7;", 1));
        ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
        port.StartReader();
        // A marker published after the reconnect: once it is in, the gap's message would be.
        ASSERT_TRUE(board.Publish("quindra/in/x", "#" + channel + "SMarke;", 1));
        ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelText(c.Channel) == "Marke"; }));
        EXPECT_EQ(Terminal.ChannelValue(c.Channel) == 7, c.Persistent);
        port.Disconnect();
    }
}

} // namespace
