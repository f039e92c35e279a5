#pragma once

#include "RecognitionWatch.h"
#include "core/LineValues.h"

#include <algorithm>
#include <atomic>

// How a port reads what it receives: Quindra commands ("#1F3,5;"), or plain lines of values as
// boards print them. The GUI sets it; the reader reads it at every read, so a switch takes
// effect while connected.
class TDataFormat {
public:
    static constexpr int DefaultFirstChannel = 1;

    [[nodiscard]] bool Lines() const { return IsLines.load(std::memory_order_relaxed); }
    void SetLines(bool lines) { IsLines.store(lines, std::memory_order_relaxed); }
    [[nodiscard]] int FirstChannel() const { return First.load(std::memory_order_relaxed); }
    void SetFirstChannel(int channel) {
        First.store(std::clamp(channel, 1, TLabelTable::LastChannel), std::memory_order_relaxed);
    }
    [[nodiscard]] bool DecimalComma() const { return Comma.load(std::memory_order_relaxed); }
    void SetDecimalComma(bool on) { Comma.store(on, std::memory_order_relaxed); }
    [[nodiscard]] TLineOptions LineOptions() const { return {FirstChannel(), DecimalComma()}; }

    // Which label stands for which channel; filled by the reader, edited and saved by the GUI.
    TLabelTable Labels;
    // GUI thread only: whether what arrives is understood, and the labels seen.
    TRecognitionWatch Watch;

private:
    std::atomic<bool> IsLines{false};
    std::atomic<int> First{DefaultFirstChannel};
    std::atomic<bool> Comma{false};
};
