#pragma once

#include <chrono>
#include <cstdint>

struct TPortCounters;

// Notices an interface that receives bytes of which nothing is recognised: a board printing
// plain lines to an interface that expects commands, or the reverse. Asked on the GUI's timer
// tick with the time of the tick, so a test steps the clock.
class TRecognitionWatch {
public:
    using TClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Patience{2000};

    enum class TReason {
        None,
        NoCommands,      // commands expected, bytes arrive, none is a command
        CommandsAsLines, // lines expected, the lines look like commands
        NoValuesInLines, // lines expected, lines arrive, none holds a value
        NoLineEnds,      // lines expected, bytes arrive, no line ends
    };

    // Looks at the figures; `lines` is the port's current format. Unrecognised bytes arriving
    // over Patience give a reason; anything recognised, a switch of format or fresh figures
    // (a new connection) start over.
    TReason Check(const TPortCounters& counters, bool lines, TClock::time_point now);
    [[nodiscard]] TReason Current() const { return Shown; }
    // Forgets what was seen, so a new format gets its own Patience.
    void Reset() {
        Started = false;
        Shown = TReason::None;
    }

    // The label additions the GUI has taken into the project's changed mark.
    std::uint64_t LabelsSeen = 0;

private:
    bool Started = false;  // the figures below are a baseline
    bool Arriving = false; // unrecognised bytes came since, between First and Last
    bool WasLines = false;
    std::uint64_t Bytes = 0; // the figures of the baseline
    std::uint64_t LastBytes = 0;
    std::uint64_t Recognised = 0;
    std::uint64_t Lines = 0;
    std::uint64_t CommandLines = 0;
    TClock::time_point Previous{}; // the last look
    TClock::time_point First{};
    TClock::time_point Last{};
    TReason Shown = TReason::None;
};
