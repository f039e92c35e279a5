#include "Terminal.h"

#include "TranslateNoop.h"
#include "ValueText.h"

#include <algorithm>

namespace {

std::atomic<TTerminal*> GChannelCore{nullptr};

constexpr bool IsTypeLetter(char c) {
    return c == 'F' || c == 'S';
}

thread_local int DecodeDepth = 0;

// Marks the recalculations of one decode, during which this thread holds the decoder lock.
struct TDecodeScope {
    TDecodeScope() { ++DecodeDepth; }
    ~TDecodeScope() { --DecodeDepth; }
    TDecodeScope(const TDecodeScope&) = delete;
    TDecodeScope& operator=(const TDecodeScope&) = delete;
};

} // namespace

TTerminal* ChannelCore() {
    return GChannelCore.load(std::memory_order_acquire);
}

void SetChannelCore(TTerminal* terminal) {
    GChannelCore.store(terminal, std::memory_order_release);
}

bool InsideDecode() {
    return DecodeDepth > 0;
}

TTerminal::TTerminal() : View(&NoView) {
    ResetChannels();
}

void TTerminal::SetView(TTerminalView* view) {
    View = view ? view : &NoView;
}

std::string TTerminal::ChannelText(int number) {
    TDecoderGuard lock(DecoderLock);
    return Channel(number).Text;
}

void TTerminal::ResetChannels() {
    TDecoderGuard lock(DecoderLock);
    for (auto& channel : Channels) {
        channel.Value.store(0, std::memory_order_relaxed);
        channel.Dependents.Clear();
    }
}

bool TTerminal::Decode(std::string_view frame, const TPortFilter* port) {
    const auto length = frame.size();
    if (length < 2 || frame.front() != '#' || frame.back() != ';')
        return false;

    // The type letter stands at position 3, 4 or 5 (1-based), tested in that order; every
    // test stays inside the frame.
    std::size_t typeAt = 0;
    for (std::size_t at = 2; at <= 4; ++at) {
        if (at < length && IsTypeLetter(frame[at])) {
            typeAt = at;
            break;
        }
    }
    if (typeAt == 0)
        return false;

    bool ok = false;
    const int number = TextToChannel(frame.substr(1, typeAt - 1), ok);
    if (!ok || number >= ChannelCount)
        return false;
    if (port && !port->Passes(number))
        return false;

    // The value text lies between the type letter and the final ';' (which is no type letter,
    // so typeAt <= length - 2).
    const std::string_view value = frame.substr(typeAt + 1, length - 1 - (typeAt + 1));

    if (number == 0) {
        if (Console == nullptr || !Console->ConsoleActive())
            return false;
        Console->ConsoleText(frame.substr(typeAt, length - 1 - typeAt));
        return true;
    }

    TKanal& channel = Channel(number);
    const TDecodeScope recalculating;
    bool processed = false;
    if (frame[typeAt] == 'F') {
        const double number_value = TextToFloatAny(value, ok);
        if (!ok)
            return false;
        channel.Value.store(number_value, std::memory_order_relaxed);
        for (TElementCore* element : channel.Dependents) {
            element->RecalculateNumeric();
            processed = true;
        }
    } else {
        channel.Text.assign(value);
        for (TElementCore* element : channel.Dependents) {
            HandOverString(*element);
            processed = true;
        }
    }
    return processed;
}

bool TTerminal::DecodeLocked(std::string_view frame, const TPortFilter* port) {
    TDecoderGuard lock(DecoderLock);
    return Decode(frame, port);
}

void TTerminal::HandOverString(TElementCore& element) {
    if (!element.Valid || element.ChannelList.Count() == 0)
        return;
    const bool passesStrings = element.InputKind == ikString ||
                               (element.InputKind == ikNumericOrString && !element.Composite);
    if (passesStrings)
        element.SetStringValue(Channel(element.ChannelList[0]).Text);
}

bool TTerminal::Send(int channel, std::string_view text) {
    if (!Connected() || Ports == nullptr)
        return false;
    return Ports->SendToPorts(channel, text);
}

void TTerminal::AddDependent(int channel, TElementCore* element) {
    Channel(channel).Dependents.AddUnique(element);
}

void TTerminal::AddOutputUser(int channel, TElementCore* element) {
    Channel(channel).OutputUsers.AddUnique(element);
}

void TTerminal::ClearDependents() {
    for (auto& channel : Channels)
        channel.Dependents.Clear();
}

void TTerminal::ClearOutputUsers() {
    for (auto& channel : Channels)
        channel.OutputUsers.Clear();
}

void TTerminal::ForgetElement(TElementCore* element) {
    TDecoderGuard lock(DecoderLock);
    for (auto& channel : Channels) {
        channel.Dependents.Remove(element);
        channel.OutputUsers.Remove(element);
    }
    DisplayList.Remove(element);
}

void TTerminal::Connect() {
    if (Connected())
        return;
    if (ConnectPending) { // asked again before a cancelled opening has ended
        CancelPending = false;
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbinden..."), clYellow);
        return;
    }
    View->UnmarkAllCompileStates();
    View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbinden..."), clYellow);
    if (Ports == nullptr) {
        FinishConnect(true);
        return;
    }
    ConnectPending = true;
    Ports->BeginConnectAll();
    View->SetPollTimer(true);
    PollConnection(); // ports that open at once decide now
}

void TTerminal::FinishConnect(bool ok) {
    ConnectPending = false;
    LinksMissing = false;
    ShownLinks = {};
    if (ok) {
        IsConnected.store(true, std::memory_order_release);
        if (Ports)
            Ports->HideAllResults();
        View->UpdateTerminalIndicator();
        View->UpdateConsoleIndicator();
        if (Ports)
            Ports->StartAllReaders();
        View->SetConnectedTimers(true);
        View->StartStreams();
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbunden"), clLime);
        View->SetAliveVisible(true);
    } else {
        View->UpdateTerminalIndicator();
        View->UpdateConsoleIndicator();
        View->SetConnectedTimers(false);
        View->StopStreams();
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Getrennt"), clSilver);
        View->SetAliveVisible(false);
        View->ShowInterfacePage();
    }
}

void TTerminal::Disconnect() {
    if (ConnectPending) {
        // Closing a device that is still opening would wait for it; the poll closes the ports
        // once every one has answered.
        CancelPending = true;
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Getrennt"), clSilver);
        return;
    }
    if (!Connected())
        return;
    if (Ports)
        Ports->DisconnectAll();
    IsConnected.store(false, std::memory_order_release);
    View->SetConnectedTimers(false);
    View->StopStreams();
    RefreshTick(); // show what arrived last
    View->RefreshTerminal();
    View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Getrennt"), clSilver);
    View->SetAliveVisible(false);
    View->UpdateTerminalIndicator();
    View->UpdateConsoleIndicator();
}

void TTerminal::PollConnection() {
    if (ConnectPending) {
        const TConnectOutcome outcome = Ports->PollConnectAll();
        if (outcome == TConnectOutcome::Pending)
            return;
        if (CancelPending) {
            ConnectPending = CancelPending = false;
            Ports->DisconnectAll();
            View->SetConnectedTimers(false);
            return;
        }
        FinishConnect(outcome == TConnectOutcome::Connected);
        return;
    }
    if (!Connected())
        return;
    View->RefreshTerminal();
    if (Ports)
        ShowLinks(Ports->PollLinks());
}

void TTerminal::ShowLinks(const TLinkCounts& links) {
    const bool missing = links.Total > 0 && links.Up < links.Total;
    if (missing) {
        if (!LinksMissing || links != ShownLinks)
            View->ShowConnectCount(
                QT_TRANSLATE_NOOP("CoreMessage", "%1 von %2 Schnittstellen verbunden"), links.Up,
                links.Total, clOrange);
    } else if (LinksMissing) {
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbunden"), clLime);
    }
    LinksMissing = missing;
    ShownLinks = links;
}

void TTerminal::RefreshTick() {
    for (TElementCore* element : DisplayList)
        if (element->Changed())
            element->UpdateDisplay();
    if (++TicksSinceBlink < TicksPerBlink)
        return;
    TicksSinceBlink = 0;
    AliveState = !AliveState;
    View->SetAliveColor(AliveState ? clWhite : clBlack);
}

void TTerminal::SetRefreshInterval(int ms) {
    TicksPerBlink = std::max(RefreshIntervalMs / std::max(ms, 1), 1);
    TicksSinceBlink = 0;
}
