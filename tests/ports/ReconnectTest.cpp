#include "MqttBroker.h"
#include "PortTestSupport.h"
#include "TcpTestSupport.h"

#include "core/ElementCore.h"
#include "core/Terminal.h"
#include "core/TerminalView.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/NameLookup.h"
#include "ports/PortList.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// Real faults while the program is connected: the peer of one interface dies and comes back;
// the other interfaces go on, and the lost one returns without a click.
namespace {

using namespace PortTest;
using MqttTest::TBroker;
using MqttTest::TClient;

// Counts the values of one channel as the decoder applies them (under the decoder lock): the
// device sends 1, 2, 3, ... so every value skipped is a value lost.
class TValueCounter : public TElementCore {
public:
    TValueCounter(TTerminal& terminal, int channel) : Terminal(terminal), Number(channel) {}
    void RecalculateNumeric() override {
        const auto value = static_cast<long>(Terminal.ChannelValue(Number));
        if (value != Last + 1)
            Skipped.fetch_add(1, std::memory_order_relaxed);
        Last = value;
        Count.fetch_add(1, std::memory_order_relaxed);
    }
    std::atomic<long> Count{0};
    std::atomic<long> Skipped{0};

private:
    TTerminal& Terminal;
    int Number;
    long Last = 0;
};

// The status line as the main window would show it.
class TStatusView : public TTerminalView {
public:
    void ShowConnectState(const std::string& caption, TColor) override { Shown.push_back(caption); }
    void ShowConnectCount(const std::string& caption, int up, int total, TColor) override {
        Shown.push_back(caption + " " + std::to_string(up) + "/" + std::to_string(total));
    }
    std::vector<std::string> Shown;
};

// The GUI's 10 ms poll, run by the test while it waits.
bool PollUntil(TTerminal& terminal, const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = 20s) {
    return WaitUntil(
        [&] {
            terminal.PollConnection();
            return condition();
        },
        deadline);
}

// A helper program of the test's, spawned (a fork would upset the thread sanitizer) and ended
// with SIGTERM, so that it cleans up as it would when stopped.
class TProcess {
public:
    explicit TProcess(const std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawnp(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TProcess() { Stop(); }
    TProcess(const TProcess&) = delete;
    TProcess& operator=(const TProcess&) = delete;

    void Stop() {
        if (Pid <= 0)
            return;
        ::kill(Pid, SIGTERM);
        if (!WaitUntil([&] { return ::waitpid(Pid, nullptr, WNOHANG) != 0; }, 5s)) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
    }

private:
    pid_t Pid = -1;
};

bool PathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Done when: with a UDP and an MQTT interface connected, killing the broker loses none of the
// UDP values, and once the broker is back on its port MQTT values arrive again without a click.
TEST(Reconnect, BrokerKilledLosesNoUdpValueAndMqttComesBack) {
    if (!MqttTest::BrokerAvailable())
        GTEST_SKIP() << "mosquitto is not installed";
    TWatchdog watchdog(120s, "the broker restart test hangs");
    TBroker broker;
    ASSERT_TRUE(broker.Start());
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());

    TTerminal terminal;
    TStatusView view;
    terminal.SetView(&view);
    TValueCounter counter(terminal, 100);
    terminal.AddDependent(100, &counter);
    TPortList ports;
    auto udpOwned = std::make_unique<TUDPPort>(terminal);
    udpOwned->SetLocalIp("127.0.0.1");
    udpOwned->SetLocalPort("0");
    udpOwned->SetClientIp("127.0.0.1");
    udpOwned->SetClientPort(QString::number(device.Port()));
    auto* udp = static_cast<TUDPPort*>(ports.Add(std::move(udpOwned)));
    auto mqttOwned = std::make_unique<TMqttPort>(terminal);
    mqttOwned->BrokerPort = QString::number(broker.Port);
    auto* mqtt = static_cast<TMqttPort*>(ports.Add(std::move(mqttOwned)));
    TRecordingBox mqttBox;
    mqtt->Box = &mqttBox;
    terminal.SetPorts(&ports);
    terminal.Connect();
    ASSERT_TRUE(PollUntil(terminal, [&] { return terminal.Connected(); }));

    std::atomic<bool> sending{true};
    std::atomic<long> sent{0};
    std::thread sender([&] {
        for (long i = 1; sending.load(); ++i) {
            if (!device.SendTo(udp->BoundPort(), "#100F" + std::to_string(i) + ";"))
                break;
            sent.store(i);
            std::this_thread::sleep_for(200us);
        }
    });
    {
        TClient publisher(broker.Port);
        ASSERT_TRUE(PollUntil(terminal, [&] {
            publisher.Publish("quindra/in/a", "#30F1;");
            return terminal.ChannelValue(30) == 1;
        }));
    }

    broker.Kill();
    ASSERT_TRUE(PollUntil(terminal, [&] { return mqtt->LinkDown.load(); }));
    EXPECT_TRUE(terminal.Connected());
    EXPECT_TRUE(udp->Connected());
    EXPECT_FALSE(udp->LinkDown.load());
    EXPECT_EQ(view.Shown.back(), "%1 von %2 Schnittstellen verbunden 1/2");
    // The broker stays away over at least one attempt.
    ASSERT_TRUE(PollUntil(terminal, [&] { return mqtt->Reconnect().FailedAttempts() >= 1; }));
    const long sentWhileAway = sent.load();

    ASSERT_TRUE(broker.Start());
    TClient publisher(broker.Port);
    ASSERT_TRUE(publisher.Valid());
    int polls = 0;
    EXPECT_TRUE(PollUntil(terminal, [&] {
        if (++polls % 20 == 0)
            publisher.Publish("quindra/in/a", "#30F2;");
        return terminal.ChannelValue(30) == 2;
    }));
    EXPECT_FALSE(mqtt->LinkDown.load());
    EXPECT_EQ(mqttBox.State, TRecordingBox::Green);
    EXPECT_EQ(view.Shown.back(), "Verbunden");
    const auto notes = mqttBox.Notes();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), "Verbindung zum Broker verloren / 1");

    sending = false;
    sender.join();
    EXPECT_GT(sent.load(), sentWhileAway) << "the UDP device sent on through the outage";
    EXPECT_TRUE(PollUntil(
        terminal, [&] { return counter.Count.load() == sent.load(); }, 10s));
    EXPECT_EQ(counter.Count.load(), sent.load());
    EXPECT_EQ(counter.Skipped.load(), 0);
    terminal.Disconnect();
    terminal.SetPorts(nullptr);
    terminal.SetView(nullptr);
    terminal.ForgetElement(&counter);
}

// A pseudo-terminal removed and made again at the same path (a board's USB cable pulled and
// plugged back): the port looks for the path while it waits and opens it once it is back,
// long before the policy's wait would end. The policy's clock is stepped by the test.
TEST(Reconnect, SerialDeviceBackAtItsPathIsOpenedWithoutWaitingOutTheDelay) {
    TWatchdog watchdog(60s, "the serial return test hangs");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string line = dir.filePath("board").toStdString();
    const std::string boardSide = dir.filePath("device").toStdString();
    const std::vector<std::string> socat = {"socat", "pty,raw,echo=0,link=" + line,
                                            "pty,raw,echo=0,link=" + boardSide};
    auto bridge = std::make_unique<TProcess>(socat);
    ASSERT_TRUE(WaitUntil([&] { return PathExists(line) && PathExists(boardSide); }));

    std::atomic<long long> fakeMs{0};
    const auto clock = [&] {
        return std::chrono::steady_clock::time_point(std::chrono::milliseconds(fakeMs.load()));
    };
    TTerminal terminal;
    TPortList ports;
    auto owned = std::make_unique<TComPort>(terminal);
    owned->SetPortName(QString::fromStdString(line));
    owned->Reconnect().SetClock(clock);
    auto* port = static_cast<TComPort*>(ports.Add(std::move(owned)));
    TRecordingBox box;
    port->Box = &box;
    terminal.SetPorts(&ports);
    terminal.Connect();
    ASSERT_TRUE(PollUntil(terminal, [&] { return terminal.Connected(); }));

    // Plays the board: writes a value on its side until the program has it.
    const auto deliver = [&](int value) {
        const int fd = ::open(boardSide.c_str(), O_RDWR | O_NOCTTY);
        if (fd < 0)
            return false;
        const std::string frame = "#5F" + std::to_string(value) + ";";
        const bool ok = PollUntil(terminal, [&] {
            if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size()))
                return false;
            std::this_thread::sleep_for(5ms);
            return terminal.ChannelValue(5) == value;
        });
        ::close(fd);
        return ok;
    };
    ASSERT_TRUE(deliver(1));

    bridge->Stop(); // both ends and their paths go
    ASSERT_FALSE(PathExists(line));
    ASSERT_TRUE(PollUntil(terminal, [&] { return port->LinkDown.load(); }));
    EXPECT_TRUE(terminal.Connected());
    // As after many failed attempts: the next one is at least 27 s away.
    for (int i = 0; i < 6; ++i)
        port->Reconnect().Failed();
    ASSERT_GE(port->Reconnect().Remaining(), 27s);
    for (int i = 0; i < 3; ++i) { // the port sees the path missing
        fakeMs += 600;
        terminal.PollConnection();
    }
    EXPECT_FALSE(port->Connected());

    bridge = std::make_unique<TProcess>(socat);
    ASSERT_TRUE(WaitUntil([&] { return PathExists(line) && PathExists(boardSide); }));
    bool back = false;
    for (int step = 0; step < 20 && !back; ++step) { // 12 s of the port's time at most
        fakeMs += 600;
        back = PollUntil(
            terminal, [&] { return port->Connected(); }, 200ms);
    }
    ASSERT_TRUE(back) << "the device's return was not noticed";
    EXPECT_FALSE(port->LinkDown.load());
    EXPECT_EQ(box.State, TRecordingBox::Green);
    EXPECT_TRUE(deliver(2));
    terminal.Disconnect();
    terminal.SetPorts(nullptr);
}

// A TCP device's listening socket, which a rebooted device opens again on the same port.
class TDeviceListener {
public:
    explicit TDeviceListener(std::uint16_t port = 0) {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        ::setsockopt(Fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_port = htons(port);
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(Fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
            ::listen(Fd, 4) != 0) {
            ::close(Fd);
            Fd = -1;
            return;
        }
        socklen_t length = sizeof own;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&own), &length);
        Port = ntohs(own.sin_port);
    }
    ~TDeviceListener() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TDeviceListener(const TDeviceListener&) = delete;
    TDeviceListener& operator=(const TDeviceListener&) = delete;

    [[nodiscard]] bool Valid() const { return Fd >= 0; }
    // A connection waiting to be taken, or an invalid peer.
    TTcpPeer TakeWaiting() const {
        pollfd pfd{Fd, POLLIN, 0};
        if (::poll(&pfd, 1, 1) <= 0)
            return TTcpPeer();
        return TTcpPeer(::accept(Fd, nullptr, nullptr));
    }
    std::uint16_t Port = 0;

private:
    int Fd = -1;
};

// A TCP device that reboots: its connection ends, nothing listens for a while, then it takes
// connections again on the same port.
TEST(Reconnect, TcpDeviceRestartedIsConnectedAgain) {
    TWatchdog watchdog(60s, "the TCP restart test hangs");
    auto listener = std::make_unique<TDeviceListener>();
    ASSERT_TRUE(listener->Valid());
    const std::uint16_t tcpPort = listener->Port;
    TTerminal terminal;
    TPortList ports;
    auto owned = std::make_unique<TTcpPort>(terminal);
    owned->SetHost("localhost"); // a name: looked up, every address tried
    owned->SetPort(QString::number(tcpPort));
    auto* port = static_cast<TTcpPort*>(ports.Add(std::move(owned)));
    terminal.SetPorts(&ports);
    terminal.Connect();
    TTcpPeer device;
    const auto takeDevice = [&] {
        if (!device.Valid())
            device = listener->TakeWaiting();
        return port->Connected() && device.Valid();
    };
    ASSERT_TRUE(PollUntil(terminal, takeDevice));
    ASSERT_TRUE(device.Write("#6F1;"));
    ASSERT_TRUE(PollUntil(terminal, [&] { return terminal.ChannelValue(6) == 1; }));

    device.Close();
    listener.reset(); // the device is down: connections are refused
    ASSERT_TRUE(PollUntil(terminal, [&] { return port->LinkDown.load(); }));
    ASSERT_TRUE(PollUntil(terminal, [&] { return port->Reconnect().FailedAttempts() >= 1; }));
    EXPECT_EQ(port->LossReason(), "Verbindung abgelehnt");

    listener = std::make_unique<TDeviceListener>(tcpPort);
    ASSERT_TRUE(listener->Valid());
    ASSERT_TRUE(PollUntil(terminal, takeDevice));
    EXPECT_FALSE(port->LinkDown.load());
    ASSERT_TRUE(device.Write("#6F2;"));
    EXPECT_TRUE(PollUntil(terminal, [&] { return terminal.ChannelValue(6) == 2; }));
    terminal.Disconnect();
    terminal.SetPorts(nullptr);
}

// A listening socket whose accept queue is full: the system drops further connection requests,
// as a black-holed address does, so a connect to it waits until its own time-out.
class TBlackHole {
public:
    TBlackHole() {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(Fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
        ::listen(Fd, 0);
        socklen_t length = sizeof own;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&own), &length);
        Port = ntohs(own.sin_port);
        // Fill the queue; a request that no longer gets an answer shows it is full.
        for (int i = 0; i < 8; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&own), sizeof own);
            Fillers.push_back(client);
        }
    }
    ~TBlackHole() {
        for (const int fd : Fillers)
            ::close(fd);
        ::close(Fd);
    }
    TBlackHole(const TBlackHole&) = delete;
    TBlackHole& operator=(const TBlackHole&) = delete;
    std::uint16_t Port = 0;

private:
    int Fd = -1;
    std::vector<int> Fillers;
};

// "Trennen", closing the window or opening another project never waits on a connect: a port
// still connecting to an address that never answers closes at once.
TEST(Reconnect, AConnectThatNeverAnswersIsEndedAtOnce) {
    TBlackHole hole;
    TTcpListener silent; // takes the connection, never says a word (no MQTT answer)
    ASSERT_TRUE(silent.Valid());
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TQDPort>(TTerminal&)> Make;
    };
    const TCase cases[] = {
        {"TCP to a black hole",
         [&](TTerminal& t) {
             auto port = std::make_unique<TTcpPort>(t);
             port->SetHost("127.0.0.1");
             port->SetPort(QString::number(hole.Port));
             return std::unique_ptr<TQDPort>(std::move(port));
         }},
        {"MQTT to a black hole",
         [&](TTerminal& t) {
             auto port = std::make_unique<TMqttPort>(t);
             port->BrokerPort = QString::number(hole.Port);
             return std::unique_ptr<TQDPort>(std::move(port));
         }},
        {"MQTT to a server that never answers",
         [&](TTerminal& t) {
             auto port = std::make_unique<TMqttPort>(t);
             port->BrokerPort = QString::number(silent.Port());
             return std::unique_ptr<TQDPort>(std::move(port));
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTerminal terminal;
        auto port = c.Make(terminal);
        port->BeginConnect();
        std::this_thread::sleep_for(300ms); // well into the connect
        EXPECT_EQ(port->PollConnect(), TQDPort::TConnectState::Opening);
        TWatchdog watchdog(3s, std::string(c.Name) + ": closing waited on the connect");
        port->Disconnect();
        EXPECT_FALSE(port->Connected());
    }
}

// The bounded name lookup: addresses typed as such need none, names give every address they
// stand for, unknown names none.
TEST(Reconnect, NameLookupGivesEveryAddressOfAName) {
    struct TCase {
        const char* Host;
        TLookup::TOutcome Outcome;
        const char* Among; // an address that must be found, or null
    };
    const TCase cases[] = {
        {"127.0.0.1", TLookup::TOutcome::Found, "127.0.0.1"},
        {" ::1 ", TLookup::TOutcome::Found, "::1"},
        {"localhost", TLookup::TOutcome::Found, "127.0.0.1"},
        {"no-such-host.invalid", TLookup::TOutcome::NotFound, nullptr},
        {"", TLookup::TOutcome::NotFound, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Host);
        const TLookup found = LookUpHost(QString::fromUtf8(c.Host), 5s, [] { return false; });
        EXPECT_EQ(found.Outcome, c.Outcome);
        if (c.Among != nullptr)
            EXPECT_TRUE(found.Addresses.contains(QHostAddress(QString::fromUtf8(c.Among))));
        else
            EXPECT_TRUE(found.Addresses.isEmpty());
    }
}

} // namespace
