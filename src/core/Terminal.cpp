/*
 * Takes channel values from frames or direct calls, stores them and at once recalculates the
 * elements that depend on the channel; a separate tick redraws the changed ones and marks those
 * whose values have grown old. The decoder lock guards channel texts and dependents, while values
 * and time stamps are atomics. Connecting runs in steps: Connect starts the ports, PollConnection
 * waits for their outcome and FinishConnect brings the view in line with it. A Disconnect during
 * that time only leaves a request, which the poll carries out.
 */
#include "Terminal.h"

#include "TranslateNoop.h"
#include "ValueText.h"

#include <algorithm>
#include <cmath>
#include <time.h>
#include <utility>
#include <vector>

namespace {

// Stored with release and loaded with acquire, so a thread that gets the pointer also sees
// everything written to the object before SetChannelCore.
std::atomic<TTerminal*> GChannelCore{nullptr};

constexpr bool IsTypeLetter(char c) {
    return c == 'F' || c == 'S';
}

// Counted per thread and not kept as a flag, so a store made from within a recalculation does not
// end the mark of the outer one.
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
    // -1 stands for "not stale"; 0 would already be an age.
    StaleAgeMs.fill(-1);
    ResetChannels();
}

void TTerminal::SetView(TTerminalView* view) {
    // Null selects the built-in NoView, so the calls through View need no null check.
    View = view ? view : &NoView;
}

// Returns a copy made under the lock, because StoreText may overwrite the text as soon as the lock
// is free.
std::string TTerminal::ChannelText(int number) {
    TDecoderGuard lock(DecoderLock);
    return Channel(number).Text;
}

// Clears numbers and dependents only; texts, output users and time stamps stay.
void TTerminal::ResetChannels() {
    TDecoderGuard lock(DecoderLock);
    for (auto& channel : Channels) {
        channel.Value.store(0, std::memory_order_relaxed);
        channel.Dependents.Clear();
    }
}

// Takes no lock itself; DecodeLocked is the variant for callers that do not hold it. In "#12F3.5;"
// the type letter is at index 3, the channel is "12" and the value is the 3 characters from index
// 4, "3.5". False does not always mean a bad frame: a stored value on which no element depends
// gives false too.
bool TTerminal::Decode(std::string_view frame, const TPortFilter* port) {
    const auto length = frame.size();
    if (length < 2 || frame.front() != '#' || frame.back() != ';')
        return false;

    // The type letter stands at position 3, 4 or 5 (1-based), tested in that order; every
    // test stays inside the frame.
    std::size_t typeAt = 0;
    // Starting at index 2 leaves room for at least one channel digit, ending at 4 for at most
    // three. The first type letter found wins, so an F or S later in the value does no harm.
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
    // The filter is asked before anything is stored or shown; a null port means no filter.
    if (port && !port->Passes(number))
        return false;

    // The value text lies between the type letter and the final ';' (which is no type letter,
    // so typeAt <= length - 2).
    const std::string_view value = frame.substr(typeAt + 1, length - 1 - (typeAt + 1));

    // Channel 0 is the console and stores nothing. It gets the type letter along with the text:
    // "#0Shi;" arrives as "Shi".
    if (number == 0) {
        if (Console == nullptr || !Console->ConsoleActive())
            return false;
        Console->ConsoleText(frame.substr(typeAt, length - 1 - typeAt));
        return true;
    }

    TKanal& channel = Channel(number);
    if (frame[typeAt] == 'F') {
        const double number_value = TextToFloatAny(value, ok);
        if (!ok || !std::isfinite(number_value)) // "nan" and "inf" are no measurement
            return false;
        return StoreNumber(channel, number_value, port);
    }
    return StoreText(channel, value, port);
}

bool TTerminal::DecodeLocked(std::string_view frame, const TPortFilter* port) {
    TDecoderGuard lock(DecoderLock);
    return Decode(frame, port);
}

// The way in for values that are already numbers, with the same filter and console rules as
// Decode.
bool TTerminal::SetNumber(int channel, double value, const TPortFilter* port) {
    if (channel < 0 || channel >= ChannelCount || (port && !port->Passes(channel)))
        return false;
    if (channel == 0) {
        if (Console == nullptr || !Console->ConsoleActive())
            return false;
        bool ok = false;
        // Rebuilds the form in which Decode hands a number to the console, type letter first.
        const std::string text = "F" + FloatToTextChecked(value, ok);
        Console->ConsoleText(text);
        return true;
    }
    return StoreNumber(Channel(channel), value, port);
}

bool TTerminal::SetText(int channel, std::string_view text, const TPortFilter* port) {
    if (channel < 0 || channel >= ChannelCount || (port && !port->Passes(channel)))
        return false;
    if (channel == 0) {
        if (Console == nullptr || !Console->ConsoleActive())
            return false;
        std::string typed = "S";
        typed += text;
        Console->ConsoleText(typed);
        return true;
    }
    return StoreText(Channel(channel), text, port);
}

// The value is stored before the loop, because dependents recalculate from the channel. The result
// tells whether any element depends on it, not whether the value was stored.
bool TTerminal::StoreNumber(TKanal& channel, double value, const TPortFilter* port) {
    const TDecodeScope recalculating;
    bool processed = false;
    channel.Value.store(value, std::memory_order_relaxed);
    Stamp(channel, port);
    for (TElementCore* element : channel.Dependents) {
        element->RecalculateNumeric();
        processed = true;
    }
    return processed;
}

bool TTerminal::StoreText(TKanal& channel, std::string_view text, const TPortFilter* port) {
    const TDecodeScope recalculating;
    bool processed = false;
    channel.Text.assign(text);
    Stamp(channel, port);
    for (TElementCore* element : channel.Dependents) {
        HandOverString(*element);
        processed = true;
    }
    return processed;
}

// Hands over the text of the element's first channel, whichever of its channels has just changed.
// The count check protects the access to entry 0.
void TTerminal::HandOverString(TElementCore& element) {
    if (!element.Valid || element.ChannelList.Count() == 0)
        return;
    // An element that takes numbers or strings gets the text only if it is not composite; a pure
    // string element gets it either way.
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
    // Unique, so an element that names a channel twice is still recalculated once per value.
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

// The lists hold bare pointers, so this must run before the element is destroyed. The lock keeps
// out a decode that may be walking the dependents; RefreshTick walks the last two lists without
// it, so call this on the same thread as RefreshTick.
void TTerminal::ForgetElement(TElementCore* element) {
    TDecoderGuard lock(DecoderLock);
    for (auto& channel : Channels) {
        channel.Dependents.Remove(element);
        channel.OutputUsers.Remove(element);
    }
    DisplayList.Remove(element);
    StaleMarked.Remove(element);
}

void TTerminal::Connect() {
    if (Connected())
        return;
    if (ConnectPending) { // asked again before a cancelled opening has ended
        // The opening is still under way, so withdrawing the cancel is enough; BeginConnectAll
        // must not run a second time.
        CancelPending = false;
        View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbinden..."), clYellow);
        return;
    }
    View->UnmarkAllCompileStates();
    View->ShowConnectState(QT_TRANSLATE_NOOP("CoreMessage", "Verbinden..."), clYellow);
    // Without ports there is nothing to wait for, and the program counts as connected at once.
    if (Ports == nullptr) {
        FinishConnect(true);
        return;
    }
    // Set before the poll below, which otherwise would not ask for the outcome.
    ConnectPending = true;
    Ports->BeginConnectAll();
    View->SetPollTimer(true);
    PollConnection(); // ports that open at once decide now
}

void TTerminal::FinishConnect(bool ok) {
    ConnectPending = false;
    // Forgets the link state of the last connection, so ShowLinks reports a missing interface
    // afresh.
    LinksMissing = false;
    ShownLinks = {};
    if (ok) {
        // Set before the readers start, so their first values already meet a connected core.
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
        // The ports need no closing here: a failed outcome means the hub has closed them all
        // again.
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
    // Cleared before RefreshTick, whose MarkStale then removes marks instead of setting new ones.
    IsConnected.store(false, std::memory_order_release);
    ClearStaleMarks();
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
        // Ports is not tested, because Connect sets ConnectPending only when there are ports.
        const TConnectOutcome outcome = Ports->PollConnectAll();
        if (outcome == TConnectOutcome::Pending)
            return;
        // A cancel outweighs the outcome: ports that did open are closed again. The view has shown
        // "Getrennt" since Disconnect.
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

// Writes to the view only on a change. Going from 3 of 3 to 2 of 3 shows the count once, further
// polls with 2 of 3 show nothing, and 3 of 3 brings back "Verbunden". A total of 0 counts as
// nothing missing.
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

// Also drives the sign of life, which changes colour every TicksPerBlink calls.
void TTerminal::RefreshTick() {
    for (TElementCore* element : DisplayList)
        if (element->Changed())
            element->UpdateDisplay();
    MarkStale(TStaleClock::now());
    if (++TicksSinceBlink < TicksPerBlink)
        return;
    TicksSinceBlink = 0;
    AliveState = !AliveState;
    View->SetAliveColor(AliveState ? clWhite : clBlack);
}

void TTerminal::SetRefreshInterval(int ms) {
    // Keeps the blink pace roughly the same at any tick length: if RefreshIntervalMs were 100,
    // ticks of 30 ms would give 3 per blink. The inner max prevents a division by zero, the outer
    // one keeps at least one tick.
    TicksPerBlink = std::max(RefreshIntervalMs / std::max(ms, 1), 1);
    TicksSinceBlink = 0;
}

namespace {

std::int64_t Nanoseconds(TTerminal::TStaleClock::time_point at) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
}

} // namespace

std::int64_t TTerminal::CoarseClock() {
#ifdef CLOCK_MONOTONIC_COARSE
    // The steady clock's own time line (CLOCK_MONOTONIC), without reading the hardware.
    timespec now{};
    // Widened to 64 bits before multiplying, since seconds in nanoseconds overflow 32 bits.
    // Without this clock, or when the call fails, the steady clock below gives the same unit.
    if (clock_gettime(CLOCK_MONOTONIC_COARSE, &now) == 0)
        return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
#endif
    return Nanoseconds(TStaleClock::now());
}

// Works in three steps: an age for each channel, the greatest age for each owner under the lock,
// then the display after the lock is released.
void TTerminal::MarkStale(TStaleClock::time_point now) {
    if (!Connected()) {
        ClearStaleMarks();
        return;
    }
    const std::int64_t nowNs = Nanoseconds(now);
    // 0 means not yet set; ClearStaleMarks puts it back, so each connection gets its own start.
    if (ConnectedSince == 0 || nowNs < ConnectedSince) // the earliest check since connecting
        ConnectedSince = nowNs;
    const std::int64_t afterNs = std::chrono::nanoseconds(StaleAfter).count();
    for (std::size_t c = 1; c < Channels.size(); ++c) {
        const TKanal& channel = Channels[c];
        // UpdatedAt first: when it is the new stamp, UpdatedBy is the new interface too.
        const std::int64_t at = channel.UpdatedAt.load(std::memory_order_acquire);
        const TPortFilter* by = channel.UpdatedBy.load(std::memory_order_relaxed);
        std::int64_t& lost = LostAt[c];
        // LostAt keeps the stamp of the value that was current when the link went down. The
        // channel therefore stays stale after the link returns, until a value with another stamp
        // arrives.
        if (lost != at) // a value came since the loss was seen
            lost = 0;
        if (at != 0 && by != nullptr && by->LinkDown.load(std::memory_order_relaxed))
            lost = at;
        // A channel silent since before the connect counts from the connect.
        const bool idle = afterNs > 0 && nowNs - std::max(at, ConnectedSince) >= afterNs;
        // With StaleAfter at 5 s, a value from second 2 and a connect at second 10, the channel
        // goes stale at second 15 and shows its true age of 13 s. StaleAfter 0 turns off the idle
        // test, but a lost link still marks. An age below 0 is cut to 0, as a value may arrive
        // after `now` was taken.
        if (lost == 0 && !idle)
            StaleAgeMs[c] = -1;
        else if (at == 0)
            StaleAgeMs[c] = NoValueYet.count();
        else
            StaleAgeMs[c] = std::max<std::int64_t>(nowNs - at, 0) / 1'000'000;
    }

    // Each instrument shows the oldest of its stale channels.
    std::vector<std::pair<TElementCore*, std::int64_t>> marks;
    {
        TDecoderGuard lock(DecoderLock);
        for (std::size_t c = 1; c < Channels.size(); ++c) {
            if (StaleAgeMs[c] < 0)
                continue;
            for (TElementCore* element : Channels[c].Dependents) {
                // Several elements may share an owner, so the marks are gathered by owner and not
                // by element.
                TElementCore* owner = element->StaleOwner();
                auto it = std::find_if(marks.begin(), marks.end(),
                                       [owner](const auto& mark) { return mark.first == owner; });
                if (it == marks.end())
                    marks.emplace_back(owner, StaleAgeMs[c]);
                else
                    it->second = std::max(it->second, StaleAgeMs[c]);
            }
        }
    }
    // Marks that no longer apply are taken off before the list is rebuilt, as it is the only
    // record of who shows one.
    for (TElementCore* element : StaleMarked) {
        const bool still = std::any_of(marks.begin(), marks.end(), [element](const auto& mark) {
            return mark.first == element;
        });
        if (!still)
            element->ShowStale(std::nullopt);
    }
    StaleMarked.Clear();
    for (const auto& [element, age] : marks) {
        StaleMarked.Add(element);
        element->ShowStale(TStaleAge(age));
    }
}

// Gives the age as of the last MarkStale, not of this moment. The channel must be a valid index.
std::optional<TStaleAge> TTerminal::StaleAge(int channel) const {
    const std::int64_t age = StaleAgeMs[static_cast<std::size_t>(channel)];
    if (age < 0)
        return std::nullopt;
    return TStaleAge(age);
}

void TTerminal::ClearStaleMarks() {
    ConnectedSince = 0;
    LostAt.fill(0);
    StaleAgeMs.fill(-1);
    // Otherwise an interface that went down in the last connection could mark its old channels as
    // lost in the next one. UpdatedAt stays, so ages still count from the real last value.
    for (auto& channel : Channels)
        channel.UpdatedBy.store(nullptr, std::memory_order_relaxed);
    for (TElementCore* element : StaleMarked)
        element->ShowStale(std::nullopt);
    StaleMarked.Clear();
}
