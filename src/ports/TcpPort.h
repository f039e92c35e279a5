#pragma once

#include "ReaderPort.h"

#include <QString>

#include <memory>

class TTerminal;

// A TCP client, for boards behind a serial-to-network bridge. Its reader thread looks the host
// up and connects, then frames the byte stream exactly like a serial line; a send writes the
// command's bytes. The far side closing the connection counts as the device going away.
class TTcpPort : public TReaderPort {
public:
    static constexpr const char* DefaultHost = "192.168.4.1";
    static constexpr const char* DefaultPort = "2000";
    // Name lookup and connection together; a bridge on the local network answers far sooner.
    static constexpr int ConnectTimeoutMs = 5000;
    // The name lookup alone: a resolver that does not answer must not hold the port.
    static constexpr int LookupTimeoutMs = 3000;
    // How long a send may wait for the system to take its bytes.
    static constexpr int WriteTimeoutMs = 100;

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TTcpPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TTcpPort() override;

    // For example "TCP 192.168.4.1 /2000".
    [[nodiscard]] QString Description() const override;

    // Settings, texts as typed; change them only while not connected.
    [[nodiscard]] QString Host() const { return HostName; }
    void SetHost(const QString& host) { HostName = host; }
    [[nodiscard]] QString Port() const { return PortText; }
    void SetPort(const QString& port) { PortText = port; }

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;

private:
    QString HostName = DefaultHost;
    QString PortText = DefaultPort;
};
