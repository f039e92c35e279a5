#include "RecognitionWatch.h"

#include "PortReader.h"

TRecognitionWatch::TReason TRecognitionWatch::Check(const TPortCounters& counters, bool lines,
                                                    TClock::time_point now) {
    const std::uint64_t bytes = counters.Bytes.load(std::memory_order_acquire);
    const std::uint64_t recognised = counters.Recognised.load(std::memory_order_acquire);
    const bool fresh = bytes < Bytes || recognised < Recognised; // figures of a new connection
    if (!Started || fresh || lines != WasLines || recognised != Recognised) {
        // Time from here: what came before was recognised, or belongs to another format.
        Started = true;
        Arriving = false;
        WasLines = lines;
        Bytes = LastBytes = bytes;
        Recognised = recognised;
        Lines = counters.Lines.load(std::memory_order_relaxed);
        CommandLines = counters.CommandLines.load(std::memory_order_relaxed);
        Shown = TReason::None;
        Previous = now;
        return Shown;
    }
    if (bytes != LastBytes) {
        if (!Arriving)
            First = Previous; // they came after the last look
        Arriving = true;
        Last = now;
        LastBytes = bytes;
    }
    Previous = now;
    // Bytes must keep coming for the whole time: a boot banner before the first command is
    // no reason to worry the user.
    if (!Arriving || Last - First < Patience)
        return Shown;
    if (!lines) {
        Shown = TReason::NoCommands;
    } else {
        const std::uint64_t newLines = counters.Lines.load(std::memory_order_relaxed) - Lines;
        const std::uint64_t commandLines =
            counters.CommandLines.load(std::memory_order_relaxed) - CommandLines;
        if (newLines == 0)
            Shown = TReason::NoLineEnds;
        else if (commandLines * 2 >= newLines)
            Shown = TReason::CommandsAsLines;
        else
            Shown = TReason::NoValuesInLines;
    }
    return Shown;
}
