#pragma once

#include "DataFormat.h"
#include "ReconnectPolicy.h"
#include "TerminalFeed.h"
#include "core/PortHub.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <string_view>

// What a port tells its box on the interface sheet. The GUI sets it; null means no box.
class TPortBoxObserver {
public:
    virtual ~TPortBoxObserver() = default;
    // Green when connected, red otherwise.
    virtual void ShowResult(bool connected) = 0;
    virtual void HideResult() = 0;
    // The link was lost while the program stays connected. `retrySeconds` counts down to the
    // next attempt; 0 while an attempt runs.
    virtual void ShowLinkLost(const QString& /*reason*/, int /*retrySeconds*/) {}
    // The link is up again after a loss.
    virtual void ShowLinkBack() {}
};

// One interface (serial line or UDP socket) with its channel filter.
class TQDPort : public TPortFilter {
public:
    enum class TConnectState { Closed, Opening, Open, Failed };
    // The link while the program is connected: Down when not connected at all, Lost while it
    // waits to try again, Retrying while an attempt runs.
    enum class TLinkState { Down, Up, Lost, Retrying };

    TQDPort() = default;
    TQDPort(const TQDPort&) = delete;
    TQDPort& operator=(const TQDPort&) = delete;
    ~TQDPort() override = default;

    // Starts opening the interface with the reader created but not yet reading, and returns
    // at once: a device may take seconds to open. PollConnect tells the outcome.
    virtual void BeginConnect();
    // The outcome of the last BeginConnect. Once it is decided the box shows it; asked on the
    // GUI thread, which the box belongs to.
    virtual TConnectState PollConnect() { return State; }
    // Opens and waits for the outcome: for tools, tests and benchmarks, never the GUI thread.
    virtual bool Connect();
    // Ends the reader and closes the interface.
    virtual void Disconnect() {}
    virtual void StartReader() {}
    // True when the device has gone away (unplugged, far side closed).
    [[nodiscard]] virtual bool ConnectionLost() { return false; }
    // Writes a command text; true only when the device took all of it (or, inside a decode,
    // when the command is queued for the device).
    virtual bool Send(std::string_view /*text*/) { return false; }
    [[nodiscard]] virtual QString Description() const { return {}; }

    [[nodiscard]] bool Connected() const { return IsConnected.load(std::memory_order_acquire); }
    // Why the last connection attempt failed, in words for the user; empty when it did not
    // fail. Kept after the port closes again, until the next attempt.
    [[nodiscard]] QString LastError() const { return ErrorText; }
    // One round while the program is connected (GUI thread, every poll): notices a loss, tries
    // again when the reconnect policy says so and shows both on the box. Ports without a link
    // to lose are up while connected.
    virtual TLinkState PollLink() { return Connected() ? TLinkState::Up : TLinkState::Down; }
    // Why the link was lost, or why the last attempt to bring it back failed; any thread may
    // note it (a reader that sees its device go). Kept until the next connect.
    [[nodiscard]] QString LossReason() const;
    void NoteLoss(const QString& reason);
    // When a lost link is tried again; tests step its clock.
    [[nodiscard]] TReconnectPolicy& Reconnect() { return Policy; }

    // Where the reader shows the traffic when this is the terminal's port; null for nowhere.
    // Takes effect at the next connect.
    virtual void SetTerminalFeed(TTerminalFeed* /*feed*/) {}

    // At most one port shows its traffic in the terminal view; read by its reader thread.
    std::atomic<bool> ShowInTerminal{false};
    TPortBoxObserver* Box = nullptr;
    // Commands or lines of values; read by the reader thread.
    TDataFormat DataFormat;

protected:
    // Ports without a reader thread open here, at once; true when opened.
    virtual bool OpenNow() { return false; }
    void SetConnected(bool connected) { IsConnected.store(connected, std::memory_order_release); }
    void SetOpening() {
        State = TConnectState::Opening;
        ErrorText.clear();
    }
    void SetLastError(const QString& text) { ErrorText = text; }
    // Records the outcome of an opening and shows it on the box.
    void Decide(bool connected);
    // Forgets the outcome when the port closes.
    void SetClosed() { State = TConnectState::Closed; }

    void ForgetLoss() { NoteLoss({}); }

    TReconnectPolicy Policy;

private:
    mutable std::mutex LossLock;
    QString LossText; // under LossLock
    std::atomic<bool> IsConnected{false};
    TConnectState State = TConnectState::Closed;
    QString ErrorText;
};
