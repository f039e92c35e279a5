/*
 * Converts property values to the text that follows a key in a project file, and back. The entry
 * classes pass in what stands behind the key, and when a reader returns false the loader counts
 * the line as an unreadable value. Readers assign the caller's variable only once the text is
 * accepted. ReadFont is the exception: it reports nothing and changes the font attribute by
 * attribute. No state is kept between calls.
 */
#include "FileValues.h"

#include "core/ValueText.h"

#include <algorithm>
#include <charconv>

namespace FileValue {

namespace {

constexpr std::size_t MaxNameLength = 16;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Changes only A to Z, whatever the locale, so non-ASCII bytes in enum names must match exactly.
constexpr char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Empty text fails, which is how a lone "-" or a lone "$" gets refused by the callers.
bool AllOf(std::string_view text, bool (*test)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), test);
}

// Digits with an optional leading "-"; the value must fit in 32 bits.
bool ReadSignedDigits(std::string_view text, std::int32_t& value) {
    // The sign is dropped only for the character check; the conversion below parses the whole
    // text. "-12" is checked as "12" and read as -12, while "+5" fails because "+" is no digit.
    std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    if (!AllOf(digits, [](char c) { return IsDigit(c); }))
        return false;
    std::int32_t result = 0;
    // The conversion reports overflow: -2147483648 is accepted, 2147483648 is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    value = result;
    return true;
}

// Length of an optional "-" and the digits that follow it, from the start of text.
std::size_t SignedDigitRun(std::string_view text) {
    // For "-12 y=3" the run is 3 characters. A "-" without digits gives 1, and ReadSignedDigits
    // refuses that text later.
    std::size_t at = text.starts_with('-') ? 1 : 0;
    while (at < text.size() && IsDigit(text[at]))
        ++at;
    return at;
}

// The stretch after key up to the next blank or the end; npos-safe.
bool FindAttribute(std::string_view text, std::string_view key, std::string_view& stretch) {
    // Takes the first occurrence of key, wherever it stands. With the key "size=", the text
    // "size=-12 color=$0" yields "-12". Without a later blank, find returns npos and the stretch
    // runs to the end.
    auto at = text.find(key);
    if (at == std::string_view::npos)
        return false;
    stretch = text.substr(at + key.size());
    stretch = stretch.substr(0, stretch.find(' '));
    return true;
}

} // namespace

// Entries cut their own key through this function, so a longer name is written and recognised in
// the same shortened form.
std::string CutName(std::string_view name) {
    return CutCharacters(name, MaxNameLength);
}

std::string WriteInteger(std::int32_t value) {
    return std::to_string(value);
}

bool ReadInteger(std::string_view text, std::int32_t& value) {
    return ReadSignedDigits(text, value);
}

std::string WriteReal(double value) {
    bool ok = false;
    return FloatToTextChecked(value, ok);
}

bool ReadReal(std::string_view text, double& value) {
    bool ok = false;
    // Parsed into a local so that a refused text cannot disturb the caller's value.
    double result = TextToFloatAny(text, ok);
    if (ok)
        value = result;
    return ok;
}

std::string WriteBool(bool value) {
    return BoolToText(value);
}

bool ReadBool(std::string_view text, bool& value) {
    bool ok = false;
    bool result = TextToBool(text, ok);
    if (ok)
        value = result;
    return ok;
}

std::string WriteColor(TColor value) {
    return IntToHexText(value);
}

bool ReadColor(std::string_view text, TColor& value) {
    if (text.starts_with('$')) {
        // The digits are parsed as unsigned, so "$FFFFFFFF" fits and short forms such as "$FF"
        // (255) are accepted too. A value needing more than 32 bits is refused.
        std::string_view digits = text.substr(1);
        if (!AllOf(digits, [](char c) { return IsHexDigit(c); }))
            return false;
        std::uint32_t result = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), result, 16);
        if (ec != std::errc() || end != digits.data() + digits.size())
            return false;
        value = result;
        return true;
    }
    bool ok = false;
    std::int32_t result = TextToIntChecked(text, ok);
    // The cast keeps the bit pattern, so a negative decimal is valid: -1 gives the same colour as
    // "$FFFFFFFF".
    if (ok)
        value = static_cast<TColor>(result);
    return ok;
}

std::string WriteIntXY(std::int32_t x, std::int32_t y) {
    return "x=" + std::to_string(x) + " y=" + std::to_string(y);
}

bool ReadIntXY(std::string_view text, std::int32_t& x, std::int32_t& y) {
    // "x", one unchecked character, the x run, one separating character, "y", one unchecked
    // character, the y run; the rest is ignored.
    if (text.size() < 3 || text[0] != 'x')
        return false;
    // In "x=12 y=40" this leaves "12 y=40"; the x run is "12" and " y=40" remains, with "y" at
    // index 1. Skipping three more characters leaves "40".
    std::string_view rest = text.substr(2);
    std::size_t xLength = SignedDigitRun(rest);
    std::string_view xText = rest.substr(0, xLength);
    rest = rest.substr(xLength);
    // The length test keeps both the index and the substr(3) below in range. If nothing follows
    // those three characters, the y text is empty and is refused further down.
    if (rest.size() < 3 || rest[1] != 'y')
        return false;
    rest = rest.substr(3);
    std::string_view yText = rest.substr(0, SignedDigitRun(rest));
    std::int32_t xValue = 0;
    std::int32_t yValue = 0;
    if (!ReadSignedDigits(xText, xValue) || !ReadSignedDigits(yText, yValue))
        return false;
    x = xValue;
    y = yValue;
    return true;
}

std::string WriteString(std::string_view value) {
    std::string text;
    text.reserve(value.size() + 2);
    text.push_back('"');
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // A CR LF pair counts as one break: the LF is skipped here and the CR becomes a single
        // blank.
        if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n')
            ++i;
        text.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    // The size test protects the opening quote, so a value of blanks only is written as two
    // quotes. The unsigned cast keeps bytes above 127, as in UTF-8 text, from comparing as
    // negative and being cut off.
    while (text.size() > 1 && static_cast<unsigned char>(text.back()) < 33)
        text.pop_back();
    text.push_back('"');
    return text;
}

// Only the outer quotes are looked at, so quotes inside the value, which WriteString does not
// escape, come back unchanged.
bool ReadString(std::string_view text, std::string& value) {
    if (text.empty() || text.front() != '"' || text.back() != '"')
        return false;
    // A single quote character passes the test above as both first and last character; it gives an
    // empty value.
    value = text.size() >= 2 ? std::string(text.substr(1, text.size() - 2)) : std::string();
    return true;
}

std::string WriteFont(const TFontDesc& font) {
    std::string text = "name=\"" + font.Name + "\" size=" + std::to_string(font.Size) +
                       " color=" + WriteColor(font.Color);
    if (font.HasStyles()) {
        std::string styles;
        // Joins the styles with commas and no blanks, as in "bold,underline", because the reader
        // ends an attribute at the first blank.
        auto add = [&styles](bool set, const char* name) {
            if (!set)
                return;
            if (!styles.empty())
                styles.push_back(',');
            styles.append(name);
        };
        add(font.Bold, "bold");
        add(font.Italic, "italic");
        add(font.StrikeOut, "strikeout");
        add(font.Underline, "underline");
        text += " style=" + styles;
    }
    return text;
}

void ReadFont(std::string_view text, TFontDesc& font) {
    // The other attributes are looked for outside the quoted name, so a family name that
    // happens to hold "size=" or "bold" cannot set them.
    std::string rest(text);
    // Without a closing quote the name is ignored and nothing is masked.
    constexpr std::string_view NameKey = "name=\"";
    auto nameAt = text.find(NameKey);
    if (nameAt != std::string_view::npos) {
        auto first = nameAt + NameKey.size();
        auto last = text.find('"', first);
        if (last != std::string_view::npos) {
            if (last > first)
                font.Name = std::string(text.substr(first, last - first));
            // Overwrites the name in the copy with quote characters. The length stays the same, so
            // offsets found in text also fit rest. In name="size=5" size=9 only the second "size="
            // is then found.
            std::fill(rest.begin() + static_cast<std::ptrdiff_t>(first),
                      rest.begin() + static_cast<std::ptrdiff_t>(last), '"');
        }
    }
    std::string_view stretch;
    std::int32_t size = 0;
    // A negative size is in pixels, as the writer gives it.
    if (FindAttribute(rest, "size=", stretch) && ReadSignedDigits(stretch, size))
        font.Size = size;
    TColor color = 0;
    if (FindAttribute(rest, "color=", stretch) && ReadColor(stretch, color))
        font.Color = color;
    if (FindAttribute(rest, "style=", stretch)) {
        // Styles can only be switched on: one missing from the list keeps the value the font came
        // with. Each name is searched for anywhere in the stretch, so order and separators do not
        // matter.
        auto has = [stretch](std::string_view style) {
            return stretch.find(style) != std::string_view::npos;
        };
        font.Bold = font.Bold || has("bold");
        font.Italic = font.Italic || has("italic");
        font.StrikeOut = font.StrikeOut || has("strikeout");
        font.Underline = font.Underline || has("underline");
    }
}

std::string WriteEnum(std::int32_t index, const std::vector<std::string>& names) {
    if (index < 0 || static_cast<std::size_t>(index) >= names.size())
        return {};
    return names[static_cast<std::size_t>(index)];
}

bool ReadEnum(std::string_view text, const std::vector<std::string>& names, std::int32_t& index) {
    // Comparing the lengths first keeps std::equal from reading past the end of text.
    auto sameNoCase = [text](const std::string& name) {
        return name.size() == text.size() &&
               std::equal(name.begin(), name.end(), text.begin(),
                          [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
    };
    // If two names differ only in letter case, the first one in the list wins.
    auto found = std::find_if(names.begin(), names.end(), sameNoCase);
    if (found == names.end())
        return false;
    index = static_cast<std::int32_t>(found - names.begin());
    return true;
}

} // namespace FileValue
