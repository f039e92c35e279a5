// A stand-in for a microcontroller board: streams changing values in Quindra's command format
// over UDP, into a serial device path (for example one end of a socat pseudo-terminal pair), or
// as a TCP device that serves every client that connects and prints the commands they send.
//
//   quindra-sim --udp 127.0.0.1:15005 [--from 15006] [--period 50]
//   quindra-sim --serial /dev/pts/7 [--period 50]
//   quindra-sim --mqtt 127.0.0.1:1883 [--period 50]   (publishes to "quindra/in/demo")
//   quindra-sim --tcp [ADDRESS:]2000 [--period 50]   (loopback unless an address is given)
//
// Every period it sends, in one datagram or one write:
//   #1F<sine between -100 and 100>;  #2F<counter>;  #3F<ramp 0..10 in steps of 0.1>;
//   #4S<a text naming the counter>;

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mosquitto.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t GStop = 0;

void Usage() {
    std::fprintf(stderr, "usage: quindra-sim --udp HOST:PORT [--from PORT] [--period MS]\n"
                         "       quindra-sim --serial DEVICE [--period MS]\n"
                         "       quindra-sim --mqtt HOST:PORT [--period MS]\n"
                         "       quindra-sim --tcp [ADDRESS:]PORT [--period MS]\n");
}

std::string Frame(long tick) {
    const double seconds = static_cast<double>(tick) * 0.05;
    char text[200];
    std::snprintf(text, sizeof text, "#1F%.2f;#2F%ld;#3F%.1f;#4SMessung %ld;",
                  100.0 * std::sin(seconds * 0.8), tick, static_cast<double>(tick % 101) / 10.0,
                  tick);
    return text;
}

int OpenUdp(const std::string& target, int fromPort, sockaddr_in& to) {
    const auto colon = target.rfind(':');
    if (colon == std::string::npos)
        return -1;
    to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(std::atoi(target.c_str() + colon + 1)));
    if (inet_pton(AF_INET, target.substr(0, colon).c_str(), &to.sin_addr) != 1)
        return -1;
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    if (fromPort > 0) {
        sockaddr_in from{};
        from.sin_family = AF_INET;
        from.sin_port = htons(static_cast<std::uint16_t>(fromPort));
        from.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

int OpenSerial(const std::string& device) {
    const int fd = open(device.c_str(), O_WRONLY | O_NOCTTY);
    if (fd < 0)
        return -1;
    termios settings{};
    if (tcgetattr(fd, &settings) == 0) {
        cfmakeraw(&settings);
        cfsetspeed(&settings, B115200);
        tcsetattr(fd, TCSANOW, &settings);
    }
    return fd;
}

// Publishes each period's frames as one message, as a board on Wi-Fi would.
int RunMqtt(const std::string& target, int periodMs) {
    const auto colon = target.rfind(':');
    const std::string host = colon == std::string::npos ? target : target.substr(0, colon);
    const int port = colon == std::string::npos ? 1883 : std::atoi(target.c_str() + colon + 1);
    mosquitto_lib_init();
    mosquitto* client = mosquitto_new(nullptr, true, nullptr);
    // Reconnects on its own when the broker comes back.
    if (client == nullptr ||
        mosquitto_connect(client, host.c_str(), port, 30) != MOSQ_ERR_SUCCESS ||
        mosquitto_loop_start(client) != MOSQ_ERR_SUCCESS) {
        std::fprintf(stderr, "quindra-sim: cannot reach the broker at %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::fprintf(stderr, "quindra-sim: publishing to quindra/in/demo at %s:%d every %d ms\n",
                 host.c_str(), port, periodMs);
    auto next = std::chrono::steady_clock::now();
    for (long tick = 0; !GStop; ++tick) {
        const std::string frame = Frame(tick);
        mosquitto_publish(client, nullptr, "quindra/in/demo", static_cast<int>(frame.size()),
                          frame.data(), 0, false);
        next += std::chrono::milliseconds(periodMs);
        std::this_thread::sleep_until(next);
    }
    mosquitto_disconnect(client);
    mosquitto_loop_stop(client, false);
    mosquitto_destroy(client);
    mosquitto_lib_cleanup();
// A listening socket on ADDRESS:PORT, or on loopback for a bare PORT; -1 on failure.
int OpenTcpListener(const std::string& where) {
    const auto colon = where.rfind(':');
    const std::string address = colon == std::string::npos ? "127.0.0.1" : where.substr(0, colon);
    const int port =
        std::atoi(colon == std::string::npos ? where.c_str() : where.c_str() + colon + 1);
    sockaddr_in own{};
    own.sin_family = AF_INET;
    own.sin_port = htons(static_cast<std::uint16_t>(port));
    if (port <= 0 || port > 65535 || inet_pton(AF_INET, address.c_str(), &own.sin_addr) != 1) {
        errno = EINVAL;
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
        listen(fd, 8) != 0) {
        const int error = errno;
        if (fd >= 0)
            close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// Sends the frames to every connected client and prints what each sends back, until stopped.
int ServeTcp(const std::string& where, int periodMs) {
    const int listener = OpenTcpListener(where);
    if (listener < 0) {
        std::fprintf(stderr, "quindra-sim: cannot listen on %s: %s\n", where.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "quindra-sim: serving %s every %d ms\n", where.c_str(), periodMs);
    std::vector<int> clients;
    auto next = std::chrono::steady_clock::now();
    for (long tick = 0; !GStop; ++tick) {
        for (int client; (client = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            std::fprintf(stderr, "quindra-sim: client connected\n");
            clients.push_back(client);
        }
        const std::string frame = Frame(tick);
        for (auto it = clients.begin(); it != clients.end();) {
            char commands[4096];
            ssize_t got = 0;
            while ((got = recv(*it, commands, sizeof commands, 0)) > 0)
                std::fprintf(stderr, "quindra-sim: received %.*s\n", static_cast<int>(got),
                             commands);
            const bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            // A client too slow to take a frame misses it rather than stalling the others.
            if (closed || (send(*it, frame.data(), frame.size(), MSG_NOSIGNAL) < 0 &&
                           errno != EAGAIN && errno != EWOULDBLOCK)) {
                std::fprintf(stderr, "quindra-sim: client gone\n");
                close(*it);
                it = clients.erase(it);
            } else {
                ++it;
            }
        }
        next += std::chrono::milliseconds(periodMs);
        std::this_thread::sleep_until(next);
    }
    for (const int client : clients)
        close(client);
    close(listener);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string udp;
    std::string serial;
    std::string mqtt;
    std::string tcp;
    int fromPort = 0;
    int periodMs = 50;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--udp" && hasValue)
            udp = argv[++i];
        else if (arg == "--serial" && hasValue)
            serial = argv[++i];
        else if (arg == "--mqtt" && hasValue)
            mqtt = argv[++i];
        else if (arg == "--tcp" && hasValue)
            tcp = argv[++i];
        else if (arg == "--from" && hasValue)
            fromPort = std::atoi(argv[++i]);
        else if (arg == "--period" && hasValue)
            periodMs = std::max(1, std::atoi(argv[++i]));
        else {
            Usage();
            return 2;
        }
    }
    if (int(!udp.empty()) + int(!serial.empty()) + int(!mqtt.empty()) + int(!tcp.empty()) != 1) {
        Usage();
        return 2;
    }
    std::signal(SIGINT, [](int) { GStop = 1; });
    std::signal(SIGTERM, [](int) { GStop = 1; });
    std::signal(SIGPIPE, SIG_IGN);
    if (!mqtt.empty())
        return RunMqtt(mqtt, periodMs);
    if (!tcp.empty())
        return ServeTcp(tcp, periodMs);

    sockaddr_in to{};
    const int fd = udp.empty() ? OpenSerial(serial) : OpenUdp(udp, fromPort, to);
    if (fd < 0) {
        std::fprintf(stderr, "quindra-sim: cannot open %s: %s\n",
                     udp.empty() ? serial.c_str() : udp.c_str(), std::strerror(errno));
        return 1;
    }
    std::fprintf(stderr, "quindra-sim: sending to %s every %d ms\n",
                 udp.empty() ? serial.c_str() : udp.c_str(), periodMs);
    auto next = std::chrono::steady_clock::now();
    for (long tick = 0; !GStop; ++tick) {
        const std::string frame = Frame(tick);
        if (udp.empty()) {
            if (write(fd, frame.data(), frame.size()) < 0 && errno != EAGAIN) {
                std::fprintf(stderr, "quindra-sim: %s\n", std::strerror(errno));
                break;
            }
        } else {
            // A receiver that is not running yet is no reason to stop.
            sendto(fd, frame.data(), frame.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        }
        next += std::chrono::milliseconds(periodMs);
        std::this_thread::sleep_until(next);
    }
    close(fd);
    return 0;
}
