#pragma once

#include "Lists.h"

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// Input kinds of an instrument's input text.
enum : std::int32_t {
    ikNumeric = 1, // numeric formula
    ikString = 2,  // text of one channel
    ikOutput = 3,  // the one channel the instrument sends on
    ikNumericOrString = 4,
};

// How old the value an instrument shows is, when it is no longer live; NoValueYet when the
// channel has not been set since the program started.
using TStaleAge = std::chrono::milliseconds;
inline constexpr TStaleAge NoValueYet = TStaleAge::max();

// The last result handed to an instrument, read in one piece by the GUI thread.
struct THandOver {
    double Value = 0;
    std::string StrValue;
    bool IsNumeric = true;
    bool Changed = false;
};

// The part of an instrument that the channel core sees: its input text, its compiled state and
// the value hand-over. Instrument widgets derive from it, so the core never touches a widget.
//
// Compiled state (InputKind to OutChannel) is written by the compile pass and read by decoding
// threads, both under the decoder lock. The hand-over is written by decoding threads and read by
// the GUI thread; it has its own small lock.
class TElementCore {
public:
    TElementCore() = default;
    TElementCore(const TElementCore&) = delete;
    TElementCore& operator=(const TElementCore&) = delete;
    virtual ~TElementCore() = default;

    std::string Source;
    std::int32_t InputKind = ikNumeric;
    TIntList ChannelList;
    bool Valid = false;
    bool SourceEmpty = true;
    bool Composite = true;
    std::int32_t OutChannel = 0;
    bool InDisplayList = false;
    bool Streams = false;

    // Called by the decoder for each dependent after a numeric command; the formula layer
    // evaluates the compiled formula here. The base has nothing to evaluate.
    virtual void RecalculateNumeric() {}

    virtual void SetValue(double value);
    virtual void SetStringValue(const std::string& value);
    // GUI thread only: shows the stored result. The base only clears Changed.
    virtual void UpdateDisplay();

    // The instrument that shows this element's value: itself, or the owner of a sub-element.
    [[nodiscard]] virtual TElementCore* StaleOwner() { return this; }
    // GUI thread only: the value shown is `age` old and no longer live, or (nullopt) live
    // again. Called on every display refresh while the mark stands, so the age keeps up.
    virtual void ShowStale(std::optional<TStaleAge> /*age*/) {}

    [[nodiscard]] double Value() const;
    [[nodiscard]] std::string StrValue() const;
    [[nodiscard]] bool IsNumeric() const;
    [[nodiscard]] bool Changed() const;
    // Copies the last result and clears Changed in one step, so no update is lost in between.
    THandOver TakeHandOver();

private:
    mutable std::mutex HandOverLock;
    THandOver Result;
};
