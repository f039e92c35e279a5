#pragma once

#include "core/PortHub.h"

#include <QString>

#include <atomic>
#include <string_view>

// What a port tells its box on the interface sheet. The GUI sets it; null means no box.
class TPortBoxObserver {
public:
    virtual ~TPortBoxObserver() = default;
    // Green when connected, red otherwise.
    virtual void ShowResult(bool connected) = 0;
    virtual void HideResult() = 0;
};

// One interface (serial line or UDP socket) with its channel filter.
class TQDPort : public TPortFilter {
public:
    TQDPort() = default;
    TQDPort(const TQDPort&) = delete;
    TQDPort& operator=(const TQDPort&) = delete;
    ~TQDPort() override = default;

    // Opens the interface with the reader created but not yet reading. Subclasses end by
    // calling the base, which shows the result on the box. True when connected.
    virtual bool Connect();
    // Ends the reader and closes the interface.
    virtual void Disconnect() {}
    virtual void StartReader() {}
    // True when the device has gone away (unplugged, far side closed).
    [[nodiscard]] virtual bool ConnectionLost() { return false; }
    // Writes a command text; true only when the device took all of it.
    virtual bool Send(std::string_view /*text*/) { return false; }
    [[nodiscard]] virtual QString Description() const { return {}; }

    [[nodiscard]] bool Connected() const { return IsConnected.load(std::memory_order_acquire); }

    // At most one port shows its traffic in the terminal view; read by its reader thread.
    std::atomic<bool> ShowInTerminal{false};
    TPortBoxObserver* Box = nullptr;

protected:
    void SetConnected(bool connected) { IsConnected.store(connected, std::memory_order_release); }

private:
    std::atomic<bool> IsConnected{false};
};
