#pragma once

#include "ElementCore.h"
#include "Lists.h"
#include "PortHub.h"
#include "TerminalView.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One channel. Value is read by the GUI without the decoder lock, hence atomic; Text and the
// two lists are only touched under the decoder lock (or on the GUI thread while it holds it).
struct TKanal {
    std::atomic<double> Value{0};
    std::string Text;
    TPtrList<TElementCore> Dependents;
    TPtrList<TElementCore> OutputUsers;
    // When the channel last got a value (steady clock, ns; 0 never) and from which interface
    // (null: typed in). The decoder writes UpdatedBy first and UpdatedAt last, with release.
    std::atomic<std::int64_t> UpdatedAt{0};
    std::atomic<const TPortFilter*> UpdatedBy{nullptr};
};

// The channel table, the decoder and the connected state.
class TTerminal {
public:
    static constexpr int ChannelCount = 1000;
    static constexpr int MaxFrameLength = 255;
    static constexpr int RefreshIntervalMs = 400;
    static constexpr int PollIntervalMs = 10;

    TTerminal();
    TTerminal(const TTerminal&) = delete;
    TTerminal& operator=(const TTerminal&) = delete;

    // Neither is owned; both may be null (no interfaces, no window).
    void SetPorts(TPortHub* ports) { Ports = ports; }
    void SetView(TTerminalView* view);
    void SetConsole(TConsoleSink* console) { Console = console; }

    [[nodiscard]] TKanal& Channel(int number) { return Channels[static_cast<std::size_t>(number)]; }
    [[nodiscard]] const TKanal& Channel(int number) const {
        return Channels[static_cast<std::size_t>(number)];
    }
    [[nodiscard]] double ChannelValue(int number) const {
        return Channels[static_cast<std::size_t>(number)].Value.load(std::memory_order_relaxed);
    }
    // Takes the decoder lock: for readers outside a decode.
    [[nodiscard]] std::string ChannelText(int number);

    // Sets every Value to 0 and empties every Dependents list. Takes the decoder lock.
    void ResetChannels();

    // Applies one command frame; true when at least one instrument reacted (or the console took
    // channel-0 text). `port` is the interface it came from, null for typed-in commands.
    // The caller holds the decoder lock.
    bool Decode(std::string_view frame, const TPortFilter* port);
    // Decode under the decoder lock.
    bool DecodeLocked(std::string_view frame, const TPortFilter* port);
    // Set one channel's number or text from a value read elsewhere (a line of values) with
    // the effects and the result of decoding "#<channel>F<value>;" or "#<channel>S<text>;"
    // from `port`: its filter, the console on channel 0, the dependents recalculated.
    // The caller holds the decoder lock.
    bool SetNumber(int channel, double value, const TPortFilter* port);
    bool SetText(int channel, std::string_view text, const TPortFilter* port);

    // Hands a complete command text to every port whose output filter admits the channel.
    // True only when connected and at least one port took the whole text.
    bool Send(int channel, std::string_view text);

    void AddDependent(int channel, TElementCore* element);
    void AddOutputUser(int channel, TElementCore* element);
    void ClearDependents();
    void ClearOutputUsers();
    // Removes an instrument from every channel list and from DisplayList, under the decoder
    // lock, so that no decoding thread can reach it once it is freed.
    void ForgetElement(TElementCore* element);

    void EnterDecoder() { DecoderLock.lock(); }
    void LeaveDecoder() { DecoderLock.unlock(); }
    [[nodiscard]] std::mutex& DecoderMutex() { return DecoderLock; }

    [[nodiscard]] bool Connected() const { return IsConnected.load(std::memory_order_acquire); }
    // True while the ports open after Connect.
    [[nodiscard]] bool Connecting() const { return ConnectPending && !CancelPending; }
    // Starts opening every port and returns at once; PollConnection collects the outcome.
    void Connect();
    // Closes every port, also while they are still opening.
    void Disconnect();
    // One round of the connected loop (every 10 ms): while connecting, see whether every port
    // has answered; once connected, refresh the terminal and keep the ports up: a lost port
    // comes back by itself while the others go on, and the status tells how many are up.
    void PollConnection();
    // Repaints every changed instrument of DisplayList and blinks the alive indicator.
    void RefreshTick();
    // The interval RefreshTick is called at: the alive indicator keeps blinking about every
    // RefreshIntervalMs however often the instruments are redrawn.
    void SetRefreshInterval(int ms);

    // The instruments that RefreshTick repaints, in sheet and instrument order.
    TPtrList<TElementCore> DisplayList;

    // Stale marks. A channel is stale while the interface that set it last is lost (until its
    // next value), or when it has not been set for StaleAfter while connected (zero: never).
    using TStaleClock = std::chrono::steady_clock;
    void SetStaleAfter(std::chrono::milliseconds after) { StaleAfter = after; }
    [[nodiscard]] std::chrono::milliseconds GetStaleAfter() const { return StaleAfter; }
    // GUI thread: works out which channels are stale at `now` and tells the instruments that
    // show them, and those that no longer do. RefreshTick calls it with the clock's time.
    void MarkStale(TStaleClock::time_point now);
    // The clock that decoding stamps channels with, in TStaleClock's nanoseconds. Read for every
    // value, so the default is a coarse one (a few ms), far cheaper than TStaleClock itself;
    // tests step their own. Set it before decoding starts.
    using TStampClock = std::int64_t (*)();
    void SetStampClock(TStampClock clock) { StampClock = clock; }
    [[nodiscard]] static std::int64_t CoarseClock();
    // Since the last MarkStale: the age of a stale channel's value, nullopt when it is live.
    [[nodiscard]] std::optional<TStaleAge> StaleAge(int channel) const;

private:
    void HandOverString(TElementCore& element);
    // Records when and from where a channel got its value; once per stored value.
    // Every value gets a later stamp than the one before, even within one tick of the coarse
    // clock, so a mark set for one value never stays for the next.
    void Stamp(TKanal& channel, const TPortFilter* port) {
        const std::int64_t before = channel.UpdatedAt.load(std::memory_order_relaxed);
        channel.UpdatedBy.store(port, std::memory_order_relaxed);
        channel.UpdatedAt.store(std::max(StampClock(), before + 1), std::memory_order_release);
    }
    // Drops every mark and every channel's interface, which may be freed once disconnected.
    void ClearStaleMarks();
    // Store a decoded value, stamp it and recalculate the channel's dependents.
    bool StoreNumber(TKanal& channel, double value, const TPortFilter* port);
    bool StoreText(TKanal& channel, std::string_view text, const TPortFilter* port);
    void FinishConnect(bool ok);
    void ShowLinks(const TLinkCounts& links);

    std::array<TKanal, ChannelCount> Channels;
    std::mutex DecoderLock;
    std::atomic<bool> IsConnected{false};
    bool ConnectPending = false;
    bool CancelPending = false; // disconnected while the ports were still opening
    bool AliveState = false;
    bool LinksMissing = false; // the status counts the interfaces up
    TLinkCounts ShownLinks;
    int TicksPerBlink = 1;
    int TicksSinceBlink = 0;
    TPortHub* Ports = nullptr;
    TTerminalView* View;
    TConsoleSink* Console = nullptr;
    TTerminalView NoView;
    TStampClock StampClock = &CoarseClock;
    // GUI-thread state of the stale marks.
    std::chrono::milliseconds StaleAfter{0};
    std::int64_t ConnectedSince = 0; // the earliest MarkStale while connected; 0 before
    std::array<std::int64_t, ChannelCount> LostAt{};     // the UpdatedAt a lost interface left
    std::array<std::int64_t, ChannelCount> StaleAgeMs{}; // -1 live
    TPtrList<TElementCore> StaleMarked;
};

// The program's one channel table, set at start-up; null until then (and in most tests).
TTerminal* ChannelCore();
void SetChannelCore(TTerminal* terminal);

// True on a thread while it recalculates the instruments of a decode, holding the decoder lock:
// whatever it sends then must be queued, never waited for.
[[nodiscard]] bool InsideDecode();

// Serialises one decode with all its recalculations across reader threads and the GUI.
using TDecoderGuard = std::lock_guard<std::mutex>;
