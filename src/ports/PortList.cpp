/*
 * Owns the ports and passes each program-wide step, such as connecting, starting readers or
 * sending, to them in the order they were added. Connecting is all or nothing: BeginConnectAll
 * starts every port, and PollConnectAll is then asked repeatedly until none is still opening,
 * closing them all if one failed. The connection test walks the same path, driven by a timer, and
 * ends through DisconnectAll.
 */
#include "PortList.h"

#include <algorithm>

namespace {
TPortList* GProgramPorts = nullptr;
}

TPortList* ProgramPorts() {
    return GProgramPorts;
}

void SetProgramPorts(TPortList* ports) {
    GProgramPorts = ports;
}

TPortList::TPortList() {
    TestPoll.setInterval(10);
    connect(&TestPoll, &QTimer::timeout, this, &TPortList::PollConnectionTest);
}

TPortList::~TPortList() {
    DisconnectAll();
    // The vector's own destructor promises no order, so the ports are popped to free the last one
    // added first.
    while (!Ports.empty())
        Ports.pop_back();
}

TQDPort* TPortList::Add(std::unique_ptr<TQDPort> port) {
    Ports.push_back(std::move(port));
    TQDPort* added = Ports.back().get();
    if (Feed)
        added->SetTerminalFeed(Feed);
    // Emitted last, so a slot already finds the port in the list with its feed set.
    emit PortAdded(added);
    return added;
}

void TPortList::Remove(TQDPort* port) {
    auto it = std::find_if(Ports.begin(), Ports.end(),
                           [port](const auto& owned) { return owned.get() == port; });
    if (it == Ports.end())
        return;
    (*it)->Disconnect();
    Ports.erase(it);
}

void TPortList::SetTerminalFeed(TTerminalFeed* feed) {
    Feed = feed;
    for (auto& port : Ports)
        port->SetTerminalFeed(feed);
}

int TPortList::IndexOf(const TQDPort* port) const {
    for (std::size_t i = 0; i < Ports.size(); ++i)
        if (Ports[i].get() == port)
            return static_cast<int>(i);
    return -1;
}

void TPortList::BeginConnectAll() {
    for (auto& port : Ports) // every port is tried, so each box shows its own result
        port->BeginConnect();
}

TConnectOutcome TPortList::PollConnectAll() {
    bool pending = false;
    bool all = true;
    for (auto& port : Ports) {
        const TQDPort::TConnectState state = port->PollConnect();
        pending = pending || state == TQDPort::TConnectState::Opening;
        all = all && state == TQDPort::TConnectState::Open;
    }
    // Waiting goes before failure: with one port failed and another still opening the answer is
    // Pending, so the slow one can still show its result. An empty list counts as connected.
    if (pending)
        return TConnectOutcome::Pending;
    if (all)
        return TConnectOutcome::Connected;
    DisconnectAll();
    return TConnectOutcome::Failed;
}

bool TPortList::ConnectAll() {
    bool all = true;
    for (auto& port : Ports)
        if (!port->Connect())
            all = false;
    if (!all)
        DisconnectAll();
    return all;
}

void TPortList::DisconnectAll() {
    TestPoll.stop();
    TestRunning = false;
    for (auto& port : Ports)
        port->Disconnect();
}

void TPortList::StartAllReaders() {
    for (auto& port : Ports)
        port->StartReader();
}

bool TPortList::AnyConnectionLost() {
    return std::any_of(Ports.begin(), Ports.end(),
                       [](const auto& port) { return port->ConnectionLost(); });
}

TLinkCounts TPortList::PollLinks() {
    TLinkCounts counts;
    for (auto& port : Ports) {
        ++counts.Total;
        if (port->PollLink() == TQDPort::TLinkState::Up)
            ++counts.Up;
    }
    return counts;
}

bool TPortList::SendToPorts(int channel, std::string_view text) {
    bool sent = false;
    // No early exit: each port whose filter passes the channel gets the text, and one success is
    // enough for true.
    for (auto& port : Ports)
        if (port->Passes(channel) && port->Send(text))
            sent = true;
    return sent;
}

void TPortList::HideAllResults() {
    for (auto& port : Ports)
        if (port->Box && !port->LinkDown.load(std::memory_order_acquire))
            port->Box->HideResult();
}

void TPortList::SetTerminalPort(int n) {
    for (std::size_t i = 0; i < Ports.size(); ++i)
        Ports[i]->ShowInTerminal.store(static_cast<int>(i) + 1 == n, std::memory_order_relaxed);
}

void TPortList::ShowResult(TQDPort& port) {
    if (port.Box)
        port.Box->ShowResult(port.Connected());
}

void TPortList::ConnectionTest(bool programConnected) {
    if (programConnected || TestRunning)
        return;
    TestRunning = true;
    HideAllResults();
    BeginConnectAll();
    PollConnectionTest();
    // The first poll may already have settled the test, in which case the timer must stay off.
    if (!TestRunning)
        return;
    TestPoll.start();
}

void TPortList::PollConnectionTest() {
    // After a failure PollConnectAll has closed the ports already, so this closes them a second
    // time; after success it is the only close.
    if (PollConnectAll() != TConnectOutcome::Pending)
        DisconnectAll(); // ends the test
}

void TPortList::FreeAllPorts() {
    DisconnectAll();
    while (!Ports.empty())
        Ports.pop_back();
    emit PortsFreed();
}
