#pragma once

#include <atomic>
#include <string_view>

// The channel filter of one interface, the same in both directions: channels below 50 always
// pass; higher ones pass when the filter is off or the channel lies in Low..High.
// Reader threads read it without a lock, so the fields are atomics.
class TPortFilter {
public:
    static constexpr int FirstFilteredChannel = 50;

    virtual ~TPortFilter() = default;

    std::atomic<bool> FilterActive{false};
    std::atomic<int> FilterLow{50};
    std::atomic<int> FilterHigh{999};
    // True while the interface is lost and waiting to come back; false once it is up again or
    // the user closed it. Read without a lock by whoever judges how fresh its values are.
    std::atomic<bool> LinkDown{false};

    [[nodiscard]] bool Passes(int channel) const {
        if (channel < FirstFilteredChannel || !FilterActive.load(std::memory_order_relaxed))
            return true;
        return channel >= FilterLow.load(std::memory_order_relaxed) &&
               channel <= FilterHigh.load(std::memory_order_relaxed);
    }
};

enum class TConnectOutcome { Pending, Connected, Failed };

// How many interfaces are up while the program is connected. Total 0: none counted.
struct TLinkCounts {
    int Up = 0;
    int Total = 0;

    friend bool operator==(const TLinkCounts&, const TLinkCounts&) = default;
};

// What the channel core needs of the interfaces as a whole.
class TPortHub {
public:
    virtual ~TPortHub() = default;
    // Starts opening every port and returns at once; PollConnectAll tells the outcome.
    virtual void BeginConnectAll() = 0;
    // Pending while a port is still opening; then Connected when every port opened, otherwise
    // Failed, with all ports closed again. Asked on the GUI thread.
    virtual TConnectOutcome PollConnectAll() = 0;
    virtual void DisconnectAll() = 0;
    virtual void StartAllReaders() = 0;
    virtual bool AnyConnectionLost() = 0;
    // One round of keeping the interfaces up while the program is connected (every poll, GUI
    // thread): a lost interface is noticed, shown and tried again by itself, while the others
    // go on. The default knows of no interface.
    virtual TLinkCounts PollLinks() { return {}; }
    // True when at least one port whose filter admits the channel took the whole text.
    virtual bool SendToPorts(int channel, std::string_view text) = 0;
    virtual void HideAllResults() = 0;
};
