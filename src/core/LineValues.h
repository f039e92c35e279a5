#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Plain value lines as boards print them for serial plotters ("512,3.3", "temp:21.5 hum:40",
// "(1, 2, 3)", a JSON object): split out of a byte stream and turned into channel values.

// Which label stands for which channel. The reader thread adds labels as they first appear; the
// GUI shows, edits and saves the table. Every member may be called from any thread.
class TLabelTable {
public:
    static constexpr int LastChannel = 999;
    // Longer labels are not taken: a label is a name, and a line of noise is no label.
    static constexpr std::size_t MaxLabelLength = 64;

    TLabelTable() = default;
    TLabelTable(const TLabelTable&) = delete;
    TLabelTable& operator=(const TLabelTable&) = delete;

    // The label's channel; a label seen for the first time gets the lowest channel from
    // `firstChannel` on that no other label holds. 0 when the label is not usable (see
    // ValidLabel) or no channel up to LastChannel is left.
    int Channel(std::string_view label, int firstChannel);
    // The label's channel, or 0 when it has none.
    [[nodiscard]] int Find(std::string_view label) const;

    // The table as text, ordered by channel: "temp=1|hum=2". Empty for an empty table.
    [[nodiscard]] std::string Text() const;
    // Replaces the table by the one the text describes. Entries that do not read as
    // label=channel (1..999, a usable label, not a label seen before) are left out; false
    // when any was.
    bool SetText(std::string_view text);
    [[nodiscard]] std::vector<std::pair<std::string, int>> Entries() const;
    [[nodiscard]] std::size_t Count() const;
    void Clear();

    // Counts labels added by Channel(): the GUI compares it with what it saw last to learn
    // that the project changed.
    [[nodiscard]] std::uint64_t Additions() const { return Added.load(std::memory_order_acquire); }

    // A label may not be empty, longer than MaxLabelLength, hold '|' (it separates the saved
    // entries) or control characters.
    static bool ValidLabel(std::string_view label);

private:
    mutable std::mutex Lock;
    std::map<std::string, int, std::less<>> ByLabel;
    std::bitset<LastChannel + 1> Used;
    std::atomic<std::uint64_t> Added{0};
};

// How the values of a line are read.
struct TLineOptions {
    // Unlabelled values go to this channel and the ones after it.
    int FirstChannel = 1;
    // "3,5" is 3.5, and fields are separated by ';', tabs and blanks only.
    bool DecimalComma = false;
};

// Takes the values of one line; the parser calls it for every value it recognises.
class TValueSink {
public:
    virtual ~TValueSink() = default;
    virtual void Number(int channel, double value) = 0;
    virtual void Text(int channel, std::string_view text) = 0;
};

// What one line gave.
struct TLineResult {
    int Values = 0;  // values handed to the sink
    int Dropped = 0; // values for which no channel was left (or whose label was not usable)
};

// Reads the values of one line. Holds scratch space, so a warm parser allocates nothing per
// line; one parser per reader thread.
class TLineParser {
public:
    TLineParser(const TLineOptions& options, TLabelTable& labels);

    // Options may change between lines (the user switched them while connected).
    void SetOptions(const TLineOptions& options);
    // Line ends must already be cut off. A line without a value gives Values == 0.
    TLineResult Parse(std::string_view line, TValueSink& sink);

private:
    struct TPending {
        std::size_t KeyAt, KeySize;
        std::size_t TextAt, TextSize; // for a string value
        double Number;
        enum { None, Numeric, Text } Kind;
    };

    bool ParseJson(std::string_view line, TValueSink& sink, TLineResult& result);
    void LabelledValue(std::string_view label, std::string_view value, TValueSink& sink,
                       TLineResult& result);
    bool ParseNumber(std::string_view text, double& value) const;

    TLineOptions Options;
    TLabelTable& Labels;
    std::string Scratch;           // decoded JSON keys and strings
    std::vector<TPending> Pending; // a JSON line's values, handed over once it proves valid
};

// Cuts a byte stream into lines at LF, CR or CR LF, wherever the reads split it. Lines longer
// than MaxLineLength are dropped whole and counted; empty lines are skipped.
class TLineSplitter {
public:
    static constexpr std::size_t MaxLineLength = 4096;

    // Calls onLine(std::string_view) for every line that these bytes end.
    template <class TOnLine> void Feed(const char* data, std::size_t size, TOnLine&& onLine) {
        const char* at = data;
        const char* const end = data + size;
        if (SkipLf && at < end) { // the LF of a CR LF that a read split
            if (*at == '\n')
                ++at;
            SkipLf = false;
        }
        while (at < end) {
            const char* lf =
                static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
            const char* const limit = lf ? lf : end;
            const char* cr = static_cast<const char*>(
                std::memchr(at, '\r', static_cast<std::size_t>(limit - at)));
            const char* stop = cr ? cr : lf;
            if (stop == nullptr) {
                Append(at, static_cast<std::size_t>(end - at));
                return;
            }
            const auto size = static_cast<std::size_t>(stop - at);
            if (Length == 0 && !Overflow) {
                // The whole line lies in this read: no copy.
                if (size > MaxLineLength)
                    ++Overlong;
                else if (size != 0)
                    onLine(std::string_view(at, size));
            } else {
                Append(at, size);
                EndLine(onLine);
            }
            at = stop + 1;
            if (*stop == '\r') {
                if (at < end) {
                    if (*at == '\n')
                        ++at;
                } else {
                    SkipLf = true;
                }
            }
        }
    }

    // The end of a message (a datagram) ends its last line too.
    template <class TOnLine> void Finish(TOnLine&& onLine) {
        SkipLf = false;
        if (Length != 0 || Overflow)
            EndLine(onLine);
    }

    // Forgets a partly read line (a read error, a new connection).
    void Reset() {
        Length = 0;
        Overflow = false;
        SkipLf = false;
    }

    // Lines dropped for their length since the last call; counts start again at 0.
    std::uint64_t TakeOverlong() { return std::exchange(Overlong, 0); }

private:
    void Append(const char* data, std::size_t size) {
        if (Overflow)
            return;
        if (size > MaxLineLength - Length) {
            Overflow = true;
            Length = 0;
            return;
        }
        std::memcpy(Line + Length, data, size);
        Length += size;
    }

    template <class TOnLine> void EndLine(TOnLine& onLine) {
        if (Overflow)
            ++Overlong;
        else if (Length != 0)
            onLine(std::string_view(Line, Length));
        Length = 0;
        Overflow = false;
    }

    char Line[MaxLineLength];
    std::size_t Length = 0;
    bool Overflow = false; // the line being read is too long; it is skipped up to its end
    bool SkipLf = false;
    std::uint64_t Overlong = 0;
};
