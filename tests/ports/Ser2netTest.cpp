#include "PortTestSupport.h"
#include "TcpTestSupport.h"

#include "core/Terminal.h"
#include "ports/PortList.h"
#include "ports/TcpPort.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

using namespace PortTest;

// A board on a raw pseudo-terminal. The test keeps the device side open as well, so that the
// bridge opening and closing it never hangs the line up.
class TRawPty {
public:
    TRawPty() {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&Master, &Slave, name, &raw, nullptr) == 0)
            Path = name;
    }
    ~TRawPty() {
        if (Master >= 0)
            ::close(Master);
        if (Slave >= 0)
            ::close(Slave);
    }
    TRawPty(const TRawPty&) = delete;
    TRawPty& operator=(const TRawPty&) = delete;

    [[nodiscard]] bool Valid() const { return !Path.empty(); }
    [[nodiscard]] const std::string& DevicePath() const { return Path; }

    bool Write(std::string_view bytes) const {
        return ::write(Master, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }

    bool ReadUntil(std::string& got, const std::string& wanted) const {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (got.find(wanted) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            pollfd pfd{Master, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0)
                continue;
            char buffer[1024];
            const ssize_t n = ::read(Master, buffer, sizeof buffer);
            if (n > 0)
                got.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

private:
    int Master = -1;
    int Slave = -1;
    std::string Path;
};

// The serial-to-network server, serving one device on a loopback port, run in the foreground
// with its configuration in a directory of its own. Spawned rather than forked: the thread
// sanitizer refuses a fork of a process that runs threads.
class TSer2net {
public:
    static QString Program() {
        const QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
        return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                                                {"/usr/sbin", "/usr/local/sbin"})
                               : found;
    }

    TSer2net(const std::string& device, std::uint16_t port) : Port(port) {
        const QString config = Dir.filePath(QStringLiteral("ser2net.yaml"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QStringLiteral("%YAML 1.1\n---\n"
                                  "connection: &board\n"
                                  "  accepter: tcp,127.0.0.1,%1\n"
                                  "  connector: serialdev,%2,115200n81,local\n"
                                  "  options:\n"
                                  "    kickolduser: true\n")
                       .arg(port)
                       .arg(QString::fromStdString(device))
                       .toUtf8());
        file.close();
        // -n: foreground, -u: no lock files in the system's directories.
        const std::vector<std::string> args = {Program().toStdString(),
                                               "-n",
                                               "-u",
                                               "-c",
                                               config.toStdString(),
                                               "-P",
                                               Dir.filePath("ser2net.pid").toStdString()};
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Its notes (no multicast DNS here, for one) are no test output.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&Pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~TSer2net() { Stop(); }
    TSer2net(const TSer2net&) = delete;
    TSer2net& operator=(const TSer2net&) = delete;

    // True once the server takes connections; a probe connection comes and goes.
    bool WaitListening() {
        return Pid > 0 && WaitUntil([&] { return Running() && TTcpPeer::ConnectTo(Port).Valid(); });
    }

    void Stop() {
        if (!Running())
            return;
        ::kill(Pid, SIGTERM);
        if (!WaitUntil([&] { return !Running(); }, 5s)) {
            ::kill(Pid, SIGKILL);
            ::waitpid(Pid, nullptr, 0);
        }
        Pid = -1;
    }

private:
    // Reaps the process once it has ended.
    bool Running() { return Pid > 0 && ::waitpid(Pid, nullptr, WNOHANG) == 0; }

    QTemporaryDir Dir;
    pid_t Pid = -1;
    std::uint16_t Port;
};

// End to end through a real bridge: the board writes frames into its serial line, the bridge
// serves the line on a TCP port, the program reads them and sends a command back to the board.
// Stopping the bridge disconnects the program with the reason.
TEST(Ser2net, BoardAndProgramTalkThroughTheBridge) {
    if (TSer2net::Program().isEmpty())
        GTEST_SKIP() << "ser2net is not installed";
    TWatchdog watchdog(60s, "ser2net test hangs");
    TRawPty board;
    ASSERT_TRUE(board.Valid());
    const std::uint16_t tcpPort = FreeTcpPort();
    TSer2net bridge(board.DevicePath(), tcpPort);
    ASSERT_TRUE(bridge.WaitListening());

    TTerminal terminal;
    TTcpPort port(terminal);
    TRecordingBox box;
    port.Box = &box;
    port.SetHost(QStringLiteral("localhost"));
    port.SetPort(QString::number(tcpPort));
    ASSERT_TRUE(port.Connect()) << port.LastError().toStdString();
    port.StartReader();

    // The bridge opens the line when the program connects; what the board wrote before that
    // may be gone, so it repeats until the value arrives, with a new value each time.
    bool arrived = false;
    for (int mark = 1; mark <= 100 && !arrived; ++mark) {
        ASSERT_TRUE(board.Write("noise\r\n#7F" + std::to_string(mark) + ";#8SBoard " +
                                std::to_string(mark) + ";"));
        arrived = WaitUntil([&] { return terminal.ChannelValue(7) == mark; }, 200ms);
        if (arrived) {
            EXPECT_EQ(terminal.ChannelText(8), "Board " + std::to_string(mark));
        }
    }
    ASSERT_TRUE(arrived);

    ASSERT_TRUE(port.Send("#12F3,25;"));
    std::string got;
    EXPECT_TRUE(board.ReadUntil(got, "#12F3,25;")) << got;

    bridge.Stop();
    ASSERT_TRUE(WaitUntil([&] { return port.ConnectionLost(); }));
    port.Disconnect();
    EXPECT_EQ(box.State, TRecordingBox::Red);
    EXPECT_FALSE(port.LastError().isEmpty());
}

// The bridge restarted in front of the board (a rebooted serial server): the program stays
// connected, the port is lost with its reason and comes back by itself once the bridge listens
// again, and the board's values flow again.
TEST(Ser2net, BridgeRestartedIsConnectedAgainWithoutAClick) {
    if (TSer2net::Program().isEmpty())
        GTEST_SKIP() << "ser2net is not installed";
    TWatchdog watchdog(90s, "ser2net restart test hangs");
    TRawPty board;
    ASSERT_TRUE(board.Valid());
    const std::uint16_t tcpPort = FreeTcpPort();
    auto bridge = std::make_unique<TSer2net>(board.DevicePath(), tcpPort);
    ASSERT_TRUE(bridge->WaitListening());

    TTerminal terminal;
    TPortList ports;
    auto owned = std::make_unique<TTcpPort>(terminal);
    owned->SetHost(QStringLiteral("127.0.0.1"));
    owned->SetPort(QString::number(tcpPort));
    auto* port = static_cast<TTcpPort*>(ports.Add(std::move(owned)));
    terminal.SetPorts(&ports);
    const auto poll = [&](const std::function<bool()>& condition) {
        return WaitUntil(
            [&] {
                terminal.PollConnection(); // the GUI's 10 ms poll
                return condition();
            },
            30s);
    };
    // The board repeats a new value until it arrives: the bridge opens the line only when a
    // client connects, and what came before may be gone.
    int mark = 0;
    const auto boardValueArrives = [&](double above) {
        return poll([&] {
            board.Write("#7F" + std::to_string(++mark) + ";");
            std::this_thread::sleep_for(20ms);
            return terminal.ChannelValue(7) > above;
        });
    };
    terminal.Connect();
    ASSERT_TRUE(poll([&] { return terminal.Connected(); }));
    ASSERT_TRUE(boardValueArrives(0));

    bridge.reset();
    ASSERT_TRUE(poll([&] { return port->LinkDown.load(); }));
    EXPECT_TRUE(terminal.Connected());
    EXPECT_FALSE(port->LossReason().isEmpty());
    const double before = terminal.ChannelValue(7);

    bridge = std::make_unique<TSer2net>(board.DevicePath(), tcpPort);
    ASSERT_TRUE(poll([&] { return port->Connected(); }));
    EXPECT_FALSE(port->LinkDown.load());
    EXPECT_TRUE(boardValueArrives(before));
    terminal.Disconnect();
    terminal.SetPorts(nullptr);
}

} // namespace
