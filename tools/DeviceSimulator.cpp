// A stand-in for a microcontroller board: streams changing values in Quindra's command format
// over UDP or into a serial device path (for example one end of a socat pseudo-terminal pair).
//
//   quindra-sim --udp 127.0.0.1:15005 [--from 15006] [--period 50]
//   quindra-sim --serial /dev/pts/7 [--period 50]
//   quindra-sim --replay capture.txt [--speed 10] (--udp ... | --serial ...)
//
// Every period it sends, in one datagram or one write:
//   #1F<sine between -100 and 100>;  #2F<counter>;  #3F<ramp 0..10 in steps of 0.1>;
//   #4S<a text naming the counter>;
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
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t GStop = 0;

void Usage() {
    std::fprintf(stderr, "usage: quindra-sim --udp HOST:PORT [--from PORT] [--period MS]\n"
                         "       quindra-sim --serial DEVICE [--period MS]\n"
                         "       quindra-sim --replay FILE [--speed X] (--udp HOST:PORT | "
                         "--serial DEVICE)\n");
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
    int fromPort = 0;
    int periodMs = 50;
    std::string replay;
    double speed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--udp" && hasValue)
            udp = argv[++i];
        else if (arg == "--serial" && hasValue)
            serial = argv[++i];
        else if (arg == "--from" && hasValue)
            fromPort = std::atoi(argv[++i]);
        else if (arg == "--period" && hasValue)
            periodMs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--replay" && hasValue)
            replay = argv[++i];
        else if (arg == "--speed" && hasValue)
            speed = std::max(0.0, std::atof(argv[++i]));
        else {
            Usage();
            return 2;
        }
    }
    if (udp.empty() == serial.empty()) {
        Usage();
        return 2;
    }
    std::signal(SIGINT, [](int) { GStop = 1; });
    std::signal(SIGTERM, [](int) { GStop = 1; });
    std::signal(SIGPIPE, SIG_IGN);

    sockaddr_in to{};
    const int fd = udp.empty() ? OpenSerial(serial) : OpenUdp(udp, fromPort, to);
    if (fd < 0) {
        std::fprintf(stderr, "quindra-sim: cannot open %s: %s\n",
                     udp.empty() ? serial.c_str() : udp.c_str(), std::strerror(errno));
        return 1;
    }
    const auto sendOne = [&](const std::string& text) {
        if (udp.empty())
            return write(fd, text.data(), text.size()) >= 0 || errno == EAGAIN;
        // A receiver that is not running yet is no reason to stop.
        sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        return true;
    };
    if (!replay.empty()) {
        std::fprintf(stderr, "quindra-sim: replaying %s to %s at %gx\n", replay.c_str(),
                     udp.empty() ? serial.c_str() : udp.c_str(), speed);
        const long skipped = Replay(replay, speed, sendOne);
        close(fd);
        if (skipped < 0) {
            std::fprintf(stderr, "quindra-sim: %s is no capture\n", replay.c_str());
            return 1;
        }
        if (skipped > 0)
            std::fprintf(stderr, "quindra-sim: %ld malformed lines skipped\n", skipped);
        return 0;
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
