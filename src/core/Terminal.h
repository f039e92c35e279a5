#pragma once

#include "ElementCore.h"
#include "Lists.h"
#include "PortHub.h"
#include "TerminalView.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

// One channel. Value is read by the GUI without the decoder lock, hence atomic; Text and the
// two lists are only touched under the decoder lock (or on the GUI thread while it holds it).
struct TKanal {
    std::atomic<double> Value{0};
    std::string Text;
    TPtrList<TElementCore> Dependents;
    TPtrList<TElementCore> OutputUsers;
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

private:
    void HandOverString(TElementCore& element);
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
};

// The program's one channel table, set at start-up; null until then (and in most tests).
TTerminal* ChannelCore();
void SetChannelCore(TTerminal* terminal);

// True on a thread while it recalculates the instruments of a decode, holding the decoder lock:
// whatever it sends then must be queued, never waited for.
[[nodiscard]] bool InsideDecode();

// Serialises one decode with all its recalculations across reader threads and the GUI.
using TDecoderGuard = std::lock_guard<std::mutex>;
