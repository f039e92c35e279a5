// A stand-in for a microcontroller board: streams changing values in Quindra's command format
// over UDP, into a serial device path (for example one end of a socat pseudo-terminal pair), to
// an MQTT broker, or as a TCP device that serves every client that connects and prints the
// commands they send.
//
//   quindra-sim --udp 127.0.0.1:15005 [--from 15006] [--period 50]
//   quindra-sim --serial /dev/pts/7 [--period 50]
//   quindra-sim --mqtt 127.0.0.1:1883 [--period 50]   (publishes to "quindra/in/demo")
//   quindra-sim --tcp [ADDRESS:]2000 [--period 50]   (loopback unless an address is given)
//   quindra-sim --replay capture.txt [--speed 10] (--udp ... | --serial ... | --mqtt ... |
//               --tcp ...)
//   quindra-sim --lines csv|labels|json (--udp ... | --serial ... | --mqtt ... | --tcp ...)
//
// Every period it sends, in one datagram or one write:
//   #1F<sine between -100 and 100>;  #2F<counter>;  #3F<ramp 0..10 in steps of 0.1>;
//   #4S<a text naming the counter>;
// With --lines it prints plain lines of the same values instead, as boards do for serial
// plotters: "-12.34,7,0.7" (csv), "sine:-12.34 count:7 ramp:0.7" (labels) or
// {"sine":-12.34,"count":7,"ramp":0.7,"text":"Messung 7"} (json), each ending in CR LF.
// With --replay it plays a capture file's frames instead, with their captured spacing divided
// by the speed (0: as fast as it can); frames captured together go out in one write.

#include "ports/CaptureFormat.h"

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
#include <fstream>
#include <memory>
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
                         "       quindra-sim --tcp [ADDRESS:]PORT [--period MS]\n"
                         "       quindra-sim --replay FILE [--speed X] (--udp HOST:PORT | "
                         "--serial DEVICE | --mqtt HOST:PORT | --tcp [ADDRESS:]PORT)\n"
                         "       quindra-sim --lines csv|labels|json (--udp ... | --serial ... | "
                         "--mqtt ... | --tcp ...) [--period MS]\n");
}

std::string Frame(long tick) {
    const double seconds = static_cast<double>(tick) * 0.05;
    char text[200];
    std::snprintf(text, sizeof text, "#1F%.2f;#2F%ld;#3F%.1f;#4SMessung %ld;",
                  100.0 * std::sin(seconds * 0.8), tick, static_cast<double>(tick % 101) / 10.0,
                  tick);
    return text;
}

enum class TLines { None, Csv, Labels, Json };

// One period's values as a plain line.
std::string Line(long tick, TLines format) {
    const double seconds = static_cast<double>(tick) * 0.05;
    const double sine = 100.0 * std::sin(seconds * 0.8);
    const double ramp = static_cast<double>(tick % 101) / 10.0;
    char text[200];
    switch (format) {
    case TLines::Labels:
        std::snprintf(text, sizeof text, "sine:%.2f count:%ld ramp:%.1f\r\n", sine, tick, ramp);
        break;
    case TLines::Json:
        std::snprintf(text, sizeof text,
                      "{\"sine\":%.2f,\"count\":%ld,\"ramp\":%.1f,\"text\":\"Messung %ld\"}\r\n",
                      sine, tick, ramp, tick);
        break;
    default:
        std::snprintf(text, sizeof text, "%.2f,%ld,%.1f\r\n", sine, tick, ramp);
        break;
    }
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

// Where the frames go. Send takes one period's frames (or frames captured together) and is false
// once the far side is gone for good.
class TSink {
public:
    virtual ~TSink() = default;
    virtual bool Send(const std::string& text) = 0;
};

// A UDP socket or a serial device path: one datagram or one write per call.
class TFdSink final : public TSink {
public:
    TFdSink(int fd, bool datagram, sockaddr_in to) : Fd(fd), Datagram(datagram), To(to) {}
    ~TFdSink() override { close(Fd); }
    bool Send(const std::string& text) override {
        if (!Datagram) {
            if (write(Fd, text.data(), text.size()) >= 0 || errno == EAGAIN)
                return true;
            std::fprintf(stderr, "quindra-sim: %s\n", std::strerror(errno));
            return false;
        }
        // A receiver that is not running yet is no reason to stop.
        sendto(Fd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&To), sizeof To);
        return true;
    }

private:
    int Fd;
    bool Datagram;
    sockaddr_in To;
};

// Publishes each call as one message to "quindra/in/demo", as a board on Wi-Fi would.
class TMqttSink final : public TSink {
public:
    ~TMqttSink() override {
        if (Client != nullptr) {
            mosquitto_disconnect(Client);
            mosquitto_loop_stop(Client, false);
            mosquitto_destroy(Client);
        }
        mosquitto_lib_cleanup();
    }
    bool Open(const std::string& target) {
        const auto colon = target.rfind(':');
        const std::string host = colon == std::string::npos ? target : target.substr(0, colon);
        const int port = colon == std::string::npos ? 1883 : std::atoi(target.c_str() + colon + 1);
        mosquitto_lib_init();
        Client = mosquitto_new(nullptr, true, nullptr);
        // The library's own thread reconnects when the broker comes back.
        return Client != nullptr &&
               mosquitto_connect(Client, host.c_str(), port, 30) == MOSQ_ERR_SUCCESS &&
               mosquitto_loop_start(Client) == MOSQ_ERR_SUCCESS;
    }
    bool Send(const std::string& text) override {
        mosquitto_publish(Client, nullptr, "quindra/in/demo", static_cast<int>(text.size()),
                          text.data(), 0, false);
        return true;
    }

private:
    mosquitto* Client = nullptr;
};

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

// A TCP device: sends to every connected client and prints what each sends back.
class TTcpSink final : public TSink {
public:
    explicit TTcpSink(int listener) : Listener(listener) {}
    ~TTcpSink() override {
        for (const int client : Clients)
            close(client);
        close(Listener);
    }
    bool Send(const std::string& text) override {
        for (int client; (client = accept4(Listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
            std::fprintf(stderr, "quindra-sim: client connected\n");
            Clients.push_back(client);
        }
        for (auto it = Clients.begin(); it != Clients.end();) {
            char commands[4096];
            ssize_t got = 0;
            while ((got = recv(*it, commands, sizeof commands, 0)) > 0)
                std::fprintf(stderr, "quindra-sim: received %.*s\n", static_cast<int>(got),
                             commands);
            const bool closed = got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
            // A client too slow to take a frame misses it rather than stalling the others.
            if (closed || (send(*it, text.data(), text.size(), MSG_NOSIGNAL) < 0 &&
                           errno != EAGAIN && errno != EWOULDBLOCK)) {
                std::fprintf(stderr, "quindra-sim: client gone\n");
                close(*it);
                it = Clients.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

private:
    int Listener;
    std::vector<int> Clients;
};

// Plays the capture through `send`; returns the number of lines skipped, or -1 when the file
// is no capture.
template <class TSend> long Replay(const std::string& path, double speed, TSend&& send) {
    std::ifstream file(path, std::ios::binary);
    std::string line;
    if (!file || !std::getline(file, line) ||
        line.compare(0, CaptureFormat::Header.size(), CaptureFormat::Header) != 0)
        return -1;
    long skipped = 0;
    CaptureFormat::TLine frame;
    std::string batch;
    std::int64_t batchUs = -1;
    std::int64_t firstUs = -1;
    const auto start = std::chrono::steady_clock::now();
    const auto flush = [&] {
        if (batch.empty())
            return true;
        if (speed > 0) {
            const auto due = start + std::chrono::microseconds(static_cast<std::int64_t>(
                                         static_cast<double>(batchUs - firstUs) / speed));
            std::this_thread::sleep_until(due);
        }
        const bool ok = send(batch);
        batch.clear();
        return ok;
    };
    while (!GStop && std::getline(file, line)) {
        if (file.eof() || line == CaptureFormat::Columns) {
            skipped += file.eof() && !line.empty(); // a cut last line
            continue;
        }
        if (!CaptureFormat::ParseLine(line, frame)) {
            ++skipped;
            continue;
        }
        if (firstUs < 0)
            firstUs = frame.Us;
        if (frame.Us != batchUs && !flush())
            break;
        batchUs = frame.Us;
        batch += frame.Frame;
    }
    flush();
    return skipped;
}

} // namespace

int main(int argc, char** argv) {
    std::string udp;
    std::string serial;
    std::string mqtt;
    std::string tcp;
    std::string replay;
    int fromPort = 0;
    int periodMs = 50;
    double speed = 1;
    TLines lines = TLines::None;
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
        else if (arg == "--replay" && hasValue)
            replay = argv[++i];
        else if (arg == "--speed" && hasValue)
            speed = std::max(0.0, std::atof(argv[++i]));
        else if (arg == "--lines" && hasValue) {
            const std::string format = argv[++i];
            lines = format == "csv"      ? TLines::Csv
                    : format == "labels" ? TLines::Labels
                    : format == "json"   ? TLines::Json
                                         : TLines::None;
            if (lines == TLines::None) {
                Usage();
                return 2;
            }
        } else {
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

    const std::string target = !udp.empty()      ? udp
                               : !serial.empty() ? serial
                               : !mqtt.empty()   ? mqtt
                                                 : tcp;
    std::unique_ptr<TSink> sink;
    if (!mqtt.empty()) {
        auto client = std::make_unique<TMqttSink>();
        if (!client->Open(mqtt)) {
            std::fprintf(stderr, "quindra-sim: cannot reach the broker at %s\n", mqtt.c_str());
            return 1;
        }
        sink = std::move(client);
    } else {
        sockaddr_in to{};
        const int fd = !tcp.empty()   ? OpenTcpListener(tcp)
                       : !udp.empty() ? OpenUdp(udp, fromPort, to)
                                      : OpenSerial(serial);
        if (fd < 0) {
            std::fprintf(stderr, "quindra-sim: cannot open %s: %s\n", target.c_str(),
                         std::strerror(errno));
            return 1;
        }
        if (!tcp.empty())
            sink = std::make_unique<TTcpSink>(fd);
        else
            sink = std::make_unique<TFdSink>(fd, !udp.empty(), to);
    }

    if (!replay.empty()) {
        std::fprintf(stderr, "quindra-sim: replaying %s to %s at %gx\n", replay.c_str(),
                     target.c_str(), speed);
        const long skipped =
            Replay(replay, speed, [&sink](const std::string& text) { return sink->Send(text); });
        if (skipped < 0) {
            std::fprintf(stderr, "quindra-sim: %s is no capture\n", replay.c_str());
            return 1;
        }
        if (skipped > 0)
            std::fprintf(stderr, "quindra-sim: %ld malformed lines skipped\n", skipped);
        return 0;
    }
    std::fprintf(stderr, "quindra-sim: sending to %s every %d ms\n", target.c_str(), periodMs);
    auto next = std::chrono::steady_clock::now();
    const auto message = [lines](long tick) {
        return lines == TLines::None ? Frame(tick) : Line(tick, lines);
    };
    for (long tick = 0; !GStop && sink->Send(message(tick)); ++tick) {
        next += std::chrono::milliseconds(periodMs);
        std::this_thread::sleep_until(next);
    }
    return 0;
}
