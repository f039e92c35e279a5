/*
 * Converts between value texts and numbers, and cuts or pads texts for display. Reading is strict:
 * a number converts only when the whole text is used up, and otherwise the result is 0 with ok
 * false. Reading floats first turns the separator into the '.' that std::from_chars expects, and
 * writing puts the configured separator back in. That separator is the one piece of shared state.
 * The character functions at the end step through UTF-8 without validating it.
 */
#include "ValueText.h"

#include "core/TextScan.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

// Atomic because conversions may run on several threads. Relaxed access is enough, since no other
// data is published through it.
std::atomic<char> GDecimalSeparator{','};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Parses an already normalised ('.' as separator) number; the whole text must convert.
double ParseFloat(const char* first, const char* last, bool& ok) {
    ok = false;
    // std::from_chars accepts a leading '-' but no '+', so the plus is skipped by hand. A second
    // sign is refused, or "+-5" would be read as -5.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '-' || *first == '+'))
            return 0;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // Leftover characters fail as well as errors: "12x" stops at the x, and "1e999" is out of
    // range.
    if (ec != std::errc() || end != last)
        return 0;
    ok = true;
    return value;
}

} // namespace

void SetDecimalSeparator(char separator) {
    // Anything other than '.' selects the comma.
    GDecimalSeparator.store(separator == '.' ? '.' : ',', std::memory_order_relaxed);
}

char DecimalSeparator() {
    return GDecimalSeparator.load(std::memory_order_relaxed);
}

int TextToChannel(std::string_view text, bool& ok) {
    ok = false;
    if (text.empty())
        return 0;
    // The digit test keeps out "-5", which from_chars would accept for a signed type. Leading
    // zeros are fine, so "007" gives 7.
    for (char c : text)
        if (c < '0' || c > '9')
            return 0;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: "2147483648" fails here. The result is not compared with
    // the size of the channel table, so callers must check that range before indexing.
    if (ec != std::errc() || end != text.data() + text.size())
        return 0;
    ok = true;
    return value;
}

double TextToFloatAny(std::string_view text, bool& ok) {
    ok = false;
    text = Trimmed(text);
    if (text.empty())
        return 0;
    // Device frames are at most 255 characters, so the usual case never touches the heap.
    char stackBuffer[256];
    std::string heapBuffer;
    char* buffer = stackBuffer;
    // No terminator is stored, because ParseFloat works on a pointer range, so a text of exactly
    // 256 characters still fits the stack buffer.
    if (text.size() > sizeof stackBuffer) {
        heapBuffer.assign(text);
        buffer = heapBuffer.data();
    } else {
        text.copy(stackBuffer, text.size());
    }
    // Only the first separator is changed: "1,5" becomes "1.5", while "1.234,5" keeps its comma,
    // where parsing stops and the text is refused. Grouped thousands are therefore not read.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (buffer[i] == ',' || buffer[i] == '.') {
            buffer[i] = '.';
            break;
        }
    double value = ParseFloat(buffer, buffer + text.size(), ok);
    return ok ? value : 0;
}

// Blanks are not trimmed here, unlike in TextToFloatAny, so " 5" fails.
std::int32_t TextToIntChecked(std::string_view text, bool& ok) {
    ok = false;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    if (first == last || *first == '+')
        return 0;
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last)
        return 0;
    ok = true;
    return value;
}

std::string FloatToTextChecked(double value, bool& ok) {
    ok = true;
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "+Inf" : "-Inf";
    if (value == 0)
        return "0"; // also for -0, which would otherwise show as "-0"
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3.
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    if (ec != std::errc()) {
        ok = false;
        return {};
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(end - buffer));
    for (const char* p = buffer; p != end; ++p) {
        char c = *p;
        if (c == '.') {
            text.push_back(DecimalSeparator());
        } else if (c == 'e') {
            // "1e-05" becomes "1E-5": exponent sign kept, leading zeros dropped.
            text.push_back('E');
            ++p;
            text.push_back(*p);
            ++p;
            // Stops before the last digit, so that at least one digit of the exponent remains.
            while (p + 1 != end && *p == '0')
                ++p;
            text.append(p, static_cast<std::size_t>(end - p));
            break;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

bool TextToBool(std::string_view text, bool& ok) {
    ok = true;
    // Only the beginning is compared, in lower case: "true;" counts as true, and "True" is not
    // recognised.
    if (text.starts_with("true"))
        return true;
    if (text.starts_with("false"))
        return false;
    ok = false;
    return false;
}

std::string BoolToText(bool value) {
    return value ? "true" : "false";
}

std::string IntToHexText(std::uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(value));
    return buffer;
}

std::string ZeroText(int count) {
    return count > 0 ? std::string(static_cast<std::size_t>(count), '0') : std::string();
}

std::string NormalizeDecimalSeparator(std::string_view text) {
    std::string result(text);
    auto at = result.find_first_of(",.");
    if (at != std::string::npos)
        result[at] = DecimalSeparator();
    return result;
}

std::string FormatDecimals(std::string_view text, int decimals, bool pad) {
    // A double carries at most 17 significant digits; more padding only costs memory, and a
    // project file may ask for billions of decimals.
    decimals = std::min(decimals, MaxFormatDecimals);
    if (text.find_first_of("0123456789") == std::string_view::npos)
        return std::string(text); // "NaN", "+Inf": nothing to cut or pad
    // The exponent is set aside so that only the mantissa is cut: "1.25E-5" with one decimal gives
    // "1.2E-5".
    std::string_view exponent;
    auto expAt = text.find_first_of("Ee");
    if (expAt != std::string_view::npos) {
        exponent = text.substr(expAt);
        text = text.substr(0, expAt);
    }
    std::string result(text);
    auto sepAt = result.find_first_of(",.");
    if (sepAt != std::string::npos) {
        auto fraction = result.size() - sepAt - 1;
        auto wanted = static_cast<std::size_t>(std::max(decimals, 0));
        // "1,2345" with two decimals becomes "1,23", whether or not pad is set. With zero decimals
        // the separator goes too, giving "1".
        if (fraction > wanted) {
            result.resize(wanted == 0 ? sepAt : sepAt + 1 + wanted);
        } else if (pad) {
            result.append(wanted - fraction, '0');
        }
    } else if (pad && decimals >= 1) {
        result.push_back(DecimalSeparator());
        result.append(static_cast<std::size_t>(decimals), '0');
    }
    result.append(exponent);
    return result;
}

namespace {

constexpr bool ContinuesCharacter(char c) {
    // UTF-8 continuation bytes have the top two bits 10.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i == 0 || !ContinuesCharacter(text[i]))
            ++count;
    return count;
}

// The result is a view into the argument and must not outlive it; CutCharacters makes a copy.
std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && ContinuesCharacter(text[i]))
            continue;
        // The cut waits for the start of the next character, so the bytes of the last one stay
        // together: "aäb" cut to 2 characters returns 3 bytes.
        if (count == maxCharacters)
            return text.substr(0, i);
        ++count;
    }
    return text;
}

std::string CutCharacters(std::string_view text, std::size_t maxCharacters) {
    return std::string(FirstCharacters(text, maxCharacters));
}
