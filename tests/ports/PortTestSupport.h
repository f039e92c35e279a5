#pragma once

#include "ports/Port.h"
#include "ports/TerminalFeed.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace PortTest {

using namespace std::chrono_literals;

// Polls a condition until it holds or the deadline passes.
inline bool WaitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = 10s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Turns a hang into a failure: if the guarded scope does not end before the deadline, the test
// binary aborts with the message instead of hanging until the test runner's time-out.
class TWatchdog {
public:
    TWatchdog(std::chrono::seconds deadline, std::string message)
        : Message(std::move(message)), Thread([this, deadline] {
              std::unique_lock lock(Lock);
              if (!Ended.wait_for(lock, deadline, [this] { return Done; })) {
                  std::fprintf(stderr, "Watchdog: %s\n", Message.c_str());
                  std::abort();
              }
          }) {}
    ~TWatchdog() {
        {
            std::lock_guard lock(Lock);
            Done = true;
        }
        Ended.notify_all();
        Thread.join();
    }
    TWatchdog(const TWatchdog&) = delete;
    TWatchdog& operator=(const TWatchdog&) = delete;

private:
    std::string Message;
    std::mutex Lock;
    std::condition_variable Ended;
    bool Done = false;
    std::thread Thread;
};

// A pseudo-terminal: the port opens the device side by its path, the test plays the device on
// the controlling side.
class TPty {
public:
    TPty() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&Master, &slave, name, nullptr, nullptr) == 0) {
            Path = name;
            ::close(slave); // the port opens it by name
        }
    }
    ~TPty() { CloseMaster(); }
    TPty(const TPty&) = delete;
    TPty& operator=(const TPty&) = delete;

    [[nodiscard]] bool Valid() const { return !Path.empty(); }
    [[nodiscard]] const std::string& DevicePath() const { return Path; }
    [[nodiscard]] int MasterFd() const { return Master; }

    // The device sends bytes to the port.
    bool Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::write(Master, bytes.data(), bytes.size());
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // The device reads what the port sent until `done` holds for all read so far.
    bool ReadUntil(std::string& got, const std::function<bool(const std::string&)>& done,
                   std::chrono::milliseconds deadline = 10s) const {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done(got)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd pfd{Master, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::read(Master, buffer, sizeof buffer);
            if (n < 0 && errno == EAGAIN)
                continue;
            if (n <= 0)
                return false;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Everything the port sent before it closed its side (reading then ends with an error).
    std::string ReadToEnd() const {
        std::string got;
        ReadUntil(got, [](const std::string&) { return false; });
        return got;
    }

    // The device goes away.
    void CloseMaster() {
        if (Master >= 0)
            ::close(Master);
        Master = -1;
    }

private:
    int Master = -1;
    std::string Path;
};

// A plain UDP socket on a loopback address, playing the device or another host.
class TUdpPeer {
public:
    explicit TUdpPeer(const char* ip = "127.0.0.1") {
        Fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        const int buffer = 1 << 20; // room for every datagram a test lets pile up
        ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &buffer, sizeof buffer);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        ::inet_pton(AF_INET, ip, &own.sin_addr);
        if (::bind(Fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0) {
            ::close(Fd);
            Fd = -1;
            return;
        }
        socklen_t length = sizeof own;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&own), &length);
        OwnPort = ntohs(own.sin_port);
    }
    ~TUdpPeer() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TUdpPeer(const TUdpPeer&) = delete;
    TUdpPeer& operator=(const TUdpPeer&) = delete;

    [[nodiscard]] bool Valid() const { return Fd >= 0; }
    [[nodiscard]] std::uint16_t Port() const { return OwnPort; }

    bool SendTo(std::uint16_t port, std::string_view datagram, const char* ip = "127.0.0.1") const {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        ::inet_pton(AF_INET, ip, &to.sin_addr);
        return ::sendto(Fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to),
                        sizeof to) == static_cast<ssize_t>(datagram.size());
    }

    // One datagram with the port it came from; false when none arrived before the deadline.
    bool Receive(std::string& datagram, std::uint16_t& fromPort,
                 std::chrono::milliseconds deadline = 10s) const {
        pollfd pfd{Fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(deadline.count())) <= 0)
            return false;
        char buffer[65536];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n =
            ::recvfrom(Fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (n < 0)
            return false;
        datagram.assign(buffer, static_cast<std::size_t>(n));
        fromPort = ntohs(from.sin_port);
        return true;
    }

private:
    int Fd = -1;
    std::uint16_t OwnPort = 0;
};

// Records what a reader thread shows in the terminal.
// The system's drop count of the loopback UDP socket bound to `port`, from its own table.
inline std::uint64_t KernelDrops(std::uint16_t port) {
    char local[32];
    std::snprintf(local, sizeof local, "0100007F:%04X", port);
    std::ifstream table("/proc/net/udp");
    std::string line;
    while (std::getline(table, line)) {
        if (line.find(local) == std::string::npos)
            continue;
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 13; ++i)
            fields >> field;
        return std::strtoull(field.c_str(), nullptr, 10);
    }
    return 0;
}

// Fills the receive queue of a port that is connected but not reading, with a receive buffer
// so small that the system drops most of the datagrams; returns how many it sent.
template <typename TSender> int Flood(const TSender& device, std::uint16_t to) {
    constexpr int Count = 2000;
    for (int i = 0; i < Count; ++i)
        device.SendTo(to, "#1F" + std::to_string(i) + ";");
    return Count;
}

// Sends marker frames on channel `channel` until one gets through and is applied: after a
// flood the first ones may still meet a full queue.
template <typename TSender, typename TChannelValue>
bool GetOneThrough(const TSender& device, std::uint16_t to, int channel,
                   const TChannelValue& value) {
    for (int mark = 1; mark <= 100; ++mark) {
        device.SendTo(to, "#" + std::to_string(channel) + "F" + std::to_string(mark) + ";");
        if (WaitUntil([&] { return value(channel) == mark; }, std::chrono::milliseconds(200)))
            return true;
    }
    return false;
}

class TRecordingFeed : public TTerminalFeed {
public:
    void AddChar(char c) override {
        std::lock_guard lock(Lock);
        Chars += c;
    }
    void AddCommand(std::string_view text, bool processed) override {
        std::lock_guard lock(Lock);
        Commands.emplace_back(std::string(text), processed);
    }
    std::string ShownChars() {
        std::lock_guard lock(Lock);
        return Chars;
    }
    std::vector<std::pair<std::string, bool>> ShownCommands() {
        std::lock_guard lock(Lock);
        return Commands;
    }

private:
    std::mutex Lock;
    std::string Chars;
    std::vector<std::pair<std::string, bool>> Commands;
};

class TRecordingBox : public TPortBoxObserver {
public:
    enum { Hidden, Green, Red } State = Hidden;
    void ShowResult(bool connected) override { State = connected ? Green : Red; }
    void HideResult() override { State = Hidden; }
    void ShowLinkLost(const QString& reason, int retrySeconds) override {
        State = Red;
        std::lock_guard lock(Lock);
        LostNotes.push_back(reason.toStdString() + " / " + std::to_string(retrySeconds));
    }
    void ShowLinkBack() override {
        State = Green;
        ++LinkBacks;
    }
    [[nodiscard]] std::vector<std::string> Notes() {
        std::lock_guard lock(Lock);
        return LostNotes;
    }
    std::atomic<int> LinkBacks{0};

private:
    std::mutex Lock;
    std::vector<std::string> LostNotes;
};

} // namespace PortTest
