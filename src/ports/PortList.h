#pragma once

#include "Port.h"
#include "core/PortHub.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// All interfaces in creation order. They are connected and disconnected together; while
// connected, one that is lost comes back by itself and the others go on. Ports are
// added and freed on the GUI thread; reader threads only send through it.
class TPortList : public QObject, public TPortHub {
    Q_OBJECT

public:
    TPortList();
    TPortList(const TPortList&) = delete;
    TPortList& operator=(const TPortList&) = delete;
    ~TPortList() override;

    TQDPort* Add(std::unique_ptr<TQDPort> port);
    // Disconnects and frees one port (its box was deleted).
    void Remove(TQDPort* port);
    [[nodiscard]] int Count() const { return static_cast<int>(Ports.size()); }
    [[nodiscard]] TQDPort* At(int index) const {
        return Ports[static_cast<std::size_t>(index)].get();
    }
    [[nodiscard]] int IndexOf(const TQDPort* port) const;

    void BeginConnectAll() override;
    TConnectOutcome PollConnectAll() override;
    // Opens every port and waits for them: for tools and tests, never the GUI thread. False
    // (with all ports closed again) when any failed.
    bool ConnectAll();
    void DisconnectAll() override;
    void StartAllReaders() override;
    bool AnyConnectionLost() override;
    TLinkCounts PollLinks() override;
    bool SendToPorts(int channel, std::string_view text) override;
    // Hides the indicators, except those of lost ports: their red bar stays until they return.
    void HideAllResults() override;

    // n counts from 1; 0 clears all.
    void SetTerminalPort(int n);
    void ShowResult(TQDPort& port);
    // Connects and disconnects every port once so that each box shows green or red. Returns
    // at once; the ports close again when all have answered. Does nothing while the program
    // is connected or a test is running.
    void ConnectionTest(bool programConnected);
    [[nodiscard]] bool ConnectionTestRunning() const { return TestRunning; }
    // Frees every port, last first (new project, project load).
    void FreeAllPorts();

    // The terminal view's feed, given to every port present and to come; null for none.
    void SetTerminalFeed(TTerminalFeed* feed);

signals:
    // After FreeAllPorts, so the interface sheet can forget its boxes.
    void PortsFreed();
    // For every port added (also by the project loader), so it gets its box.
    void PortAdded(TQDPort* port);

private:
    void PollConnectionTest();

    std::vector<std::unique_ptr<TQDPort>> Ports;
    bool TestRunning = false;
    TTerminalFeed* Feed = nullptr;
    QTimer TestPoll;
};

// The program's port list, set at start-up; null until then (and in most tests).
TPortList* ProgramPorts();
void SetProgramPorts(TPortList* ports);
