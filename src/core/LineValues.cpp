/*
 * Turns a line of text into channel values and keeps the table that gives each label its channel.
 * TLineParser::Parse sends a line that starts with a brace to ParseJson and splits any other into
 * fields. A labelled value asks TLabelTable for its channel, an unlabelled one gets the channel of
 * its place on the line. Values go to the caller's TValueSink, and TLineResult counts those
 * delivered and those left without a channel. The table locks itself; the parser's options and
 * buffers have no lock, so one parser must not be used by two threads at once.
 */
#include "LineValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

constexpr bool IsLineBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a view into the caller's text, empty when there are only blanks.
std::string_view TrimmedLine(std::string_view text) {
    while (!text.empty() && IsLineBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsLineBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits only, 1..LastChannel.
int LabelChannelNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is refused by the check on
    // `end`, and a number too large for int by `error`. 0 can mean "no channel" because channels
    // start at 1.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        text.front() == '-' || value < 1 || value > TLabelTable::LastChannel)
        return 0;
    return value;
}

// Code 0xE9 needs two bytes: 0xC0 | 3 and 0x80 | 0x29, that is C3 A9. The caller has already
// refused lone surrogates.
void AppendUtf8Code(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A strict reader of one JSON text; positions never leave the text.
class TJsonReader {
public:
    explicit TJsonReader(std::string_view text) : Text(text) {}

    void SkipSpace() {
        while (At < Text.size() &&
               (Text[At] == ' ' || Text[At] == '\t' || Text[At] == '\n' || Text[At] == '\r'))
            ++At;
    }
    bool Take(char c) {
        SkipSpace();
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    [[nodiscard]] bool AtEnd() {
        SkipSpace();
        return At == Text.size();
    }
    // At the end of the text the result is '\0', which starts no JSON value, so the caller's next
    // read fails.
    [[nodiscard]] char Peek() {
        SkipSpace();
        return At < Text.size() ? Text[At] : '\0';
    }
    // Skips no blanks, unlike Take: the second half of a surrogate pair must follow the first
    // directly. Only a prefix is compared, so "truex" passes here and fails at the caller's next
    // Take.
    bool Word(std::string_view word) {
        if (Text.substr(At, word.size()) != word)
            return false;
        At += word.size();
        return true;
    }

    // Appends the decoded string (its opening quote is next) to `out`.
    bool String(std::string& out) {
        if (!Take('"'))
            return false;
        while (At < Text.size()) {
            const char c = Text[At++];
            if (c == '"')
                return true;
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and would be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (At >= Text.size())
                return false;
            switch (Text[At++]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::uint32_t code = 0;
                if (!Hex4(code))
                    return false;
                if (code >= 0xD800 && code < 0xDC00) { // a surrogate pair
                    std::uint32_t low = 0;
                    if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                        return false;
                    // D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    return false;
                }
                AppendUtf8Code(out, code);
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool Number(double& value) {
        SkipSpace();
        const std::size_t from = At;
        if (At < Text.size() && Text[At] == '-')
            ++At;
        // from_chars also reads "inf" and "nan"; asking for a digit first keeps them out.
        if (At >= Text.size() || Text[At] < '0' || Text[At] > '9')
            return false;
        // Collects generously and leaves the form to from_chars: "1-2" is taken whole, but
        // conversion ends after the 1 and the number is refused.
        while (At < Text.size() &&
               ((Text[At] >= '0' && Text[At] <= '9') || Text[At] == '.' || Text[At] == 'e' ||
                Text[At] == 'E' || Text[At] == '+' || Text[At] == '-'))
            ++At;
        const char* first = Text.data() + from;
        const char* last = Text.data() + At;
        const auto [end, error] = std::from_chars(first, last, value);
        return error == std::errc() && end == last;
    }

    // Skips a nested object or array, minding strings; depth is bounded by the line length.
    bool SkipNested() {
        SkipSpace();
        // Counts both kinds of bracket: [1,{"a":2}] goes through 1, 2, 1 and 0. The caller has
        // seen the opening bracket, so the count starts with an increment.
        int depth = 0;
        while (At < Text.size()) {
            const char c = Text[At];
            if (c == '"') {
                // Strings are read properly so that a bracket inside one is not counted.
                Discard.clear();
                if (!String(Discard))
                    return false;
                continue;
            }
            ++At;
            if (c == '{' || c == '[')
                ++depth;
            else if (c == '}' || c == ']') {
                if (--depth == 0)
                    return true;
            }
        }
        return false;
    }

private:
    // The digits are shifted into `code`, so it must be 0 on entry: "00e9" ends as 0xE9.
    bool Hex4(std::uint32_t& code) {
        if (Text.size() - At < 4)
            return false;
        for (int i = 0; i < 4; ++i) {
            const char c = Text[At++];
            code <<= 4;
            if (c >= '0' && c <= '9')
                code |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                code |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                code |= static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
        }
        return true;
    }

    std::string_view Text;
    std::size_t At = 0;
    std::string Discard;
};

} // namespace

// ---- TLabelTable ----

bool TLabelTable::ValidLabel(std::string_view label) {
    if (label.empty() || label.size() > MaxLabelLength)
        return false;
    // '|' separates the entries in Text, so a label containing it could not be read back. '=' is
    // allowed because SetText splits at the last one.
    for (const char c : label)
        if (c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

// A known label keeps its channel even if firstChannel has changed since. A new one takes the
// lowest free channel from firstChannel up: with 5 and 6 used and firstChannel 5 it gets 7. Search
// and reservation share one lock, so two threads cannot take the same channel. The result is 0 for
// an invalid label or when no channel is free.
int TLabelTable::Channel(std::string_view label, int firstChannel) {
    std::lock_guard lock(Lock);
    if (const auto found = ByLabel.find(label); found != ByLabel.end())
        return found->second;
    if (!ValidLabel(label))
        return 0;
    for (int channel = std::max(firstChannel, 1); channel <= LastChannel; ++channel) {
        if (Used.test(static_cast<std::size_t>(channel)))
            continue;
        Used.set(static_cast<std::size_t>(channel));
        ByLabel.emplace(label, channel);
        Added.fetch_add(1, std::memory_order_release);
        return channel;
    }
    return 0;
}

// Never assigns a channel; an unknown label gives 0.
int TLabelTable::Find(std::string_view label) const {
    std::lock_guard lock(Lock);
    const auto found = ByLabel.find(label);
    return found == ByLabel.end() ? 0 : found->second;
}

std::vector<std::pair<std::string, int>> TLabelTable::Entries() const {
    std::vector<std::pair<std::string, int>> entries;
    {
        // The lock covers only the copy; sorting works on the copy.
        std::lock_guard lock(Lock);
        entries.assign(ByLabel.begin(), ByLabel.end());
    }
    // The map is ordered by label. Labels that share a channel, which SetText permits, stay in
    // that order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return entries;
}

// Writes the form that SetText reads, such as "temp=1|hum=2", ordered by channel.
std::string TLabelTable::Text() const {
    std::string text;
    for (const auto& [label, channel] : Entries()) {
        if (!text.empty())
            text += '|';
        text += label;
        text += '=';
        text += std::to_string(channel);
    }
    return text;
}

bool TLabelTable::SetText(std::string_view text) {
    // The new table is built aside and swapped in under the lock, so other threads see either the
    // old or the new one. Bad entries are left out and make the result false, but the good ones
    // still replace the old table.
    std::map<std::string, int, std::less<>> table;
    std::bitset<LastChannel + 1> used;
    bool whole = true;
    while (!text.empty()) {
        const std::size_t bar = text.find('|');
        const std::string_view entry = text.substr(0, bar);
        text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
        // The last '=' counts, so "a=b=7" is label "a=b" on channel 7.
        const std::size_t equals = entry.rfind('=');
        const std::string_view label =
            equals == std::string_view::npos ? entry : entry.substr(0, equals);
        const int channel =
            equals == std::string_view::npos ? 0 : LabelChannelNumber(entry.substr(equals + 1));
        // emplace comes last, so only valid entries are inserted; of two entries with the same
        // label the first stays.
        if (channel == 0 || !ValidLabel(label) || !table.emplace(label, channel).second) {
            whole = false;
            continue;
        }
        used.set(static_cast<std::size_t>(channel));
    }
    std::lock_guard lock(Lock);
    ByLabel = std::move(table);
    Used = used;
    return whole;
}

std::size_t TLabelTable::Count() const {
    std::lock_guard lock(Lock);
    return ByLabel.size();
}

// Frees the channel numbers as well, so labels seen afterwards are numbered anew.
void TLabelTable::Clear() {
    std::lock_guard lock(Lock);
    ByLabel.clear();
    Used.reset();
}

// ---- TLineParser ----

TLineParser::TLineParser(const TLineOptions& options, TLabelTable& labels) : Labels(labels) {
    SetOptions(options);
    // A decoded JSON string is never longer than its source, so a line of up to MaxLineLength
    // characters needs no further allocation here.
    Scratch.reserve(TLineSplitter::MaxLineLength);
    Pending.reserve(64);
}

void TLineParser::SetOptions(const TLineOptions& options) {
    Options = options;
    Options.FirstChannel = std::clamp(Options.FirstChannel, 1, TLabelTable::LastChannel);
}

bool TLineParser::ParseNumber(std::string_view text, double& value) const {
    if (!text.empty() && text.front() == '+') { // from_chars takes no '+'; a sign follows none
        text.remove_prefix(1);
        if (text.empty() || text.front() == '+' || text.front() == '-')
            return false;
    }
    const char* first = text.data();
    const char* last = first + text.size();
    char buffer[64];
    // from_chars knows only the point, so "21,5" is converted in a copy as "21.5". Texts longer
    // than the buffer are refused.
    if (Options.DecimalComma) {
        if (text.size() > sizeof buffer)
            return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            buffer[i] = text[i] == ',' ? '.' : text[i];
        first = buffer;
        last = buffer + text.size();
    }
    // `value` may have been written even when the result is false, so callers must test the result
    // first.
    const auto [end, error] = std::from_chars(first, last, value);
    // "nan" and "inf" are no measurement: the channel keeps its value.
    return error == std::errc() && end == last && std::isfinite(value);
}

void TLineParser::LabelledValue(std::string_view label, std::string_view value, TValueSink& sink,
                                TLineResult& result) {
    // Only a label with a value gets a channel: "Error: sensor missing" names nothing.
    // A number before the mark ("12:30") is a time or a ratio, not a name.
    double number = 0;
    // The value is parsed second because both calls write to `number`.
    if (ParseNumber(label, number) || !ParseNumber(value, number))
        return;
    const int channel = Labels.Channel(label, Options.FirstChannel);
    if (channel == 0) {
        ++result.Dropped;
        return;
    }
    sink.Number(channel, number);
    ++result.Values;
}

TLineResult TLineParser::Parse(std::string_view line, TValueSink& sink) {
    TLineResult result;
    line = TrimmedLine(line);
    if (line.empty())
        return result;
    if (line.front() == '{') {
        // Braces around it make a line JSON or nothing: read plainly, its pieces would
        // become labels like "{\"a\"".
        if (!ParseJson(line, sink, result))
            result = {};
        return result;
    }
    // One pair of brackets round the whole line is dropped, so "[1, 2]" reads like "1, 2".
    if (line.size() >= 2 && ((line.front() == '(' && line.back() == ')') ||
                             (line.front() == '[' && line.back() == ']')))
        line = TrimmedLine(line.substr(1, line.size() - 2));

    // With a decimal comma "1,5;2,5" holds two values, otherwise four.
    const bool comma = !Options.DecimalComma; // ',' separates fields
    const auto hard = [comma](char c) { return c == ';' || (comma && c == ','); };
    const auto separator = [&hard](char c) { return IsLineBlank(c) || hard(c); };

    int slot = 0;          // the next unlabelled value's place on the line
    bool afterHard = true; // at the start or right after ',' / ';': a further one is a gap
    std::size_t at = 0;
    const std::size_t size = line.size();
    while (at < size) {
        while (at < size && IsLineBlank(line[at]))
            ++at;
        if (at == size)
            break;
        if (hard(line[at])) {
            // In "1;;3" the first ';' ends the field and the second marks a gap, so with
            // FirstChannel 1 the 3 goes to channel 3. Blanks never make a gap.
            if (afterHard)
                ++slot; // an empty field keeps its channel's place
            afterHard = true;
            ++at;
            continue;
        }
        afterHard = false;
        const std::size_t from = at;
        while (at < size && !separator(line[at]))
            ++at;
        const std::string_view field = line.substr(from, at - from);

        std::size_t mark = field.find_first_of(":=");
        if (mark != std::string_view::npos && mark > 0) {
            const std::string_view label = field.substr(0, mark);
            std::string_view value = field.substr(mark + 1);
            if (value.empty()) { // "temp: 21.5": the value is the next field
                // The search crosses blanks only. In "temp:;5" the value stays empty, the label is
                // ignored and the 5 counts as unlabelled.
                std::size_t next = at;
                while (next < size && IsLineBlank(line[next]))
                    ++next;
                if (next < size && !hard(line[next])) {
                    const std::size_t valueFrom = next;
                    while (next < size && !separator(line[next]))
                        ++next;
                    value = line.substr(valueFrom, next - valueFrom);
                    // Marks the value as used; otherwise it would be read again as an unlabelled
                    // field.
                    at = next;
                }
            }
            LabelledValue(label, value, sink, result);
            // A labelled field takes no slot: in "10 t=3 20" the 20 has the place right after the
            // 10.
            continue;
        }

        // The slot advances before the number check, so a word keeps its place: in "OK 5" the 5
        // goes to FirstChannel + 1.
        const int channel = Options.FirstChannel + slot++;
        double number = 0;
        if (!ParseNumber(field, number))
            continue;
        // Goes on rather than stopping, since labelled values may still follow.
        if (channel > TLabelTable::LastChannel) {
            ++result.Dropped;
            continue;
        }
        sink.Number(channel, number);
        ++result.Values;
    }
    return result;
}

bool TLineParser::ParseJson(std::string_view line, TValueSink& sink, TLineResult& result) {
    // The whole line is checked before any value is handed over: half a line of values
    // from a broken object would be worse than none.
    TJsonReader json(line);
    Scratch.clear();
    Pending.clear();
    if (!json.Take('{'))
        return false;
    if (!json.Take('}')) {
        for (;;) {
            TPending value{};
            // Offsets rather than views, because Scratch may move its memory while it grows.
            value.KeyAt = Scratch.size();
            if (json.Peek() != '"' || !json.String(Scratch))
                return false;
            value.KeySize = Scratch.size() - value.KeyAt;
            if (!json.Take(':'))
                return false;
            const char next = json.Peek();
            if (next == '"') {
                value.TextAt = Scratch.size();
                if (!json.String(Scratch))
                    return false;
                value.TextSize = Scratch.size() - value.TextAt;
                value.Kind = TPending::Text;
            } else if (next == 't' || next == 'f' || next == 'n') {
                if (json.Word("true")) {
                    value.Number = 1;
                    value.Kind = TPending::Numeric;
                } else if (json.Word("false")) {
                    value.Number = 0;
                    value.Kind = TPending::Numeric;
                } else if (json.Word("null")) {
                    value.Kind = TPending::None;
                } else {
                    return false;
                }
            } else if (next == '{' || next == '[') {
                if (!json.SkipNested())
                    return false;
                value.Kind = TPending::None; // nested values have no channel
            } else {
                if (!json.Number(value.Number))
                    return false;
                value.Kind = TPending::Numeric;
            }
            Pending.push_back(value);
            // After a comma the loop demands another key, so {"a":1,} is refused.
            if (json.Take(','))
                continue;
            if (json.Take('}'))
                break;
            return false;
        }
    }
    // Text after the closing brace makes the whole line invalid.
    if (!json.AtEnd())
        return false;

    const std::string_view scratch = Scratch;
    for (const TPending& value : Pending) {
        // Skipped before the table is asked, so null and nested values use up no channel.
        if (value.Kind == TPending::None)
            continue;
        const std::string_view key = scratch.substr(value.KeyAt, value.KeySize);
        // A repeated key finds the same channel and reaches the sink again, in line order.
        const int channel = Labels.Channel(key, Options.FirstChannel);
        if (channel == 0) {
            ++result.Dropped;
            continue;
        }
        if (value.Kind == TPending::Numeric)
            sink.Number(channel, value.Number);
        else
            sink.Text(channel, scratch.substr(value.TextAt, value.TextSize));
        ++result.Values;
    }
    return true;
}
