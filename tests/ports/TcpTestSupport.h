#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace PortTest {

// A free loopback TCP port number: bound once to let the system pick it, then released.
inline std::uint16_t FreeTcpPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::uint16_t port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) == 0) {
        socklen_t length = sizeof own;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&own), &length);
        port = ntohs(own.sin_port);
    }
    ::close(fd);
    return port;
}

// One end of a TCP connection, playing the device or a bridge.
class TTcpPeer {
public:
    TTcpPeer() = default;
    explicit TTcpPeer(int fd) : Fd(fd) {}
    ~TTcpPeer() { Close(); }
    TTcpPeer(const TTcpPeer&) = delete;
    TTcpPeer& operator=(const TTcpPeer&) = delete;
    TTcpPeer(TTcpPeer&& other) noexcept : Fd(other.Fd) { other.Fd = -1; }
    TTcpPeer& operator=(TTcpPeer&& other) noexcept {
        Close();
        Fd = other.Fd;
        other.Fd = -1;
        return *this;
    }

    // Connects to a loopback port; invalid when nobody listens.
    static TTcpPeer ConnectTo(std::uint16_t port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fd);
            return TTcpPeer();
        }
        return TTcpPeer(fd);
    }

    [[nodiscard]] bool Valid() const { return Fd >= 0; }

    bool Write(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t n = ::send(Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    // Reads until `done` holds for all read so far; false at the deadline or when the far
    // side closes first.
    bool ReadUntil(std::string& got, const std::function<bool(const std::string&)>& done,
                   std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done(got)) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd pfd{Fd, POLLIN, 0};
            if (::poll(&pfd, 1, static_cast<int>(left.count())) <= 0)
                continue;
            char buffer[4096];
            const ssize_t n = ::recv(Fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                return false;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Ends the connection the orderly way, as a bridge that shuts down does.
    void Close() {
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
    }

private:
    int Fd = -1;
};

// A listening socket on a loopback port of the system's choice.
class TTcpListener {
public:
    TTcpListener() {
        Fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(Fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
            ::listen(Fd, 4) != 0) {
            ::close(Fd);
            Fd = -1;
            return;
        }
        socklen_t length = sizeof own;
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&own), &length);
        OwnPort = ntohs(own.sin_port);
    }
    ~TTcpListener() {
        if (Fd >= 0)
            ::close(Fd);
    }
    TTcpListener(const TTcpListener&) = delete;
    TTcpListener& operator=(const TTcpListener&) = delete;

    [[nodiscard]] bool Valid() const { return Fd >= 0; }
    [[nodiscard]] std::uint16_t Port() const { return OwnPort; }

    // The next connection; invalid when none came before the deadline.
    TTcpPeer Accept(std::chrono::milliseconds deadline = std::chrono::seconds(10)) const {
        pollfd pfd{Fd, POLLIN, 0};
        if (::poll(&pfd, 1, static_cast<int>(deadline.count())) <= 0)
            return TTcpPeer();
        return TTcpPeer(::accept(Fd, nullptr, nullptr));
    }

private:
    int Fd = -1;
    std::uint16_t OwnPort = 0;
};

} // namespace PortTest
