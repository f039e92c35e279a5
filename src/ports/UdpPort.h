#pragma once

#include "ReaderPort.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

class TTerminal;

// A UDP socket bound to LocalIp:LocalPort that sends each command as one datagram to
// ClientIp:ClientPort. Its reader thread frames every datagram on its own. Datagrams from any
// other host than ClientIp are dropped (and counted), unless ClientIp is "0.0.0.0".
class TUDPPort : public TReaderPort {
public:
    // All own addresses, so a new interface connects out of the box.
    static constexpr const char* DefaultLocalIp = "0.0.0.0";
    // The usual address of a board that runs its own access point.
    static constexpr const char* DefaultClientIp = "192.168.4.1";
    static constexpr const char* DefaultPort = "15005";
    // Asked of the system at least, so that bursts wait in the socket instead of being
    // dropped; more when the system allows more, up to LargestReceiveBufferBytes.
    static constexpr int ReceiveBufferBytes = 4 * 1024 * 1024;
    static constexpr int LargestReceiveBufferBytes = 64 * 1024 * 1024;

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TUDPPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TUDPPort() override;

    // For example "UDP 192.168.4.1 /15005".
    [[nodiscard]] QString Description() const override;

    // Settings, all texts as typed; change them only while not connected.
    [[nodiscard]] QString LocalIp() const { return OwnIp; }
    void SetLocalIp(const QString& ip) { OwnIp = ip; }
    [[nodiscard]] QString LocalPort() const { return OwnPort; }
    void SetLocalPort(const QString& port) { OwnPort = port; }
    [[nodiscard]] QString ClientIp() const { return DeviceIp; }
    void SetClientIp(const QString& ip) { DeviceIp = ip; }
    [[nodiscard]] QString ClientPort() const { return DevicePort; }
    void SetClientPort(const QString& port) { DevicePort = port; }

    // The port the socket is bound to while connected (LocalPort "0" picks a free one), else 0.
    [[nodiscard]] std::uint16_t BoundPort() const { return Bound.load(std::memory_order_relaxed); }

    // A smaller receive buffer than the largest allowed, for tests that make the system drop.
    // Takes effect at the next connect.
    void SetReceiveBufferRequest(int bytes) { ReceiveBufferRequest = bytes; }

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;

private:
    QString OwnIp = DefaultLocalIp;
    QString OwnPort = DefaultPort;
    QString DeviceIp = DefaultClientIp;
    QString DevicePort = DefaultPort;

    std::atomic<std::uint16_t> Bound{0};
    int ReceiveBufferRequest = ReceiveBufferBytes;
};
