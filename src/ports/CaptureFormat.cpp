/*
 * Turns received frames into tab-separated capture lines and back, and classifies a file by its
 * first line. AppendLine writes time, source and frame, passing both texts through AppendEscaped;
 * ParseLine splits at the tabs and passes them through Unescape. The escaping makes this
 * reversible: a raw tab or line feed inside a frame would otherwise be taken for a separator. No
 * state is kept between calls; the Append functions add to the caller's string, while Unescape
 * clears it first.
 */
#include "CaptureFormat.h"

#include <charconv>

namespace CaptureFormat {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

void AppendHexEscape(std::string& out, unsigned char c) {
    out.append("\\x");
    out.push_back(HexDigits[c >> 4]);
    out.push_back(HexDigits[c & 15]);
}

// Length of the valid UTF-8 sequence starting at `at`, 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // Only the second byte's range is narrowed: after E0 to exclude overlong forms, after ED
        // to exclude the surrogates U+D800 to U+DFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After F0 this excludes overlong forms, after F4 code points above U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else
        return 0;
    // A sequence cut off by the end of the bytes counts as invalid; the check also keeps the loop
    // below inside the view.
    if (at + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(bytes[at + i]);
        if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Plain printable ASCII in one append: frames are mostly that.
        std::size_t run = at;
        while (run < bytes.size()) {
            const auto c = static_cast<unsigned char>(bytes[run]);
            if (c < 32 || c >= 127 || c == '\\')
                break;
            ++run;
        }
        out.append(bytes.data() + at, run - at);
        at = run;
        if (at == bytes.size())
            break;
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (c == '\\') {
            out.append("\\\\");
            ++at;
        } else if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(bytes, at);
            if (length == 0) {
                // Only the lead byte is escaped, so scanning resumes at the very next byte: C3
                // followed by 'A' becomes "\xC3A", with the 'A' kept as plain text.
                AppendHexEscape(out, c);
                ++at;
            } else {
                out.append(bytes.data() + at, length);
                at += length;
            }
        } else {
            // Control characters and DEL (127) end up here; a tab becomes "\x09".
            AppendHexEscape(out, c);
            ++at;
        }
    }
}

void AppendLine(std::string& out, std::int64_t us, std::string_view source,
                std::string_view frame) {
    // A negative remainder would produce characters below '0' in the decimals.
    if (us < 0)
        us = 0;
    char digits[24];
    const auto whole = std::to_chars(digits, digits + sizeof digits, us / 1000);
    out.append(digits, whole.ptr);
    // The three decimals are written one by one to keep leading zeros: 12007 us gives whole 12 and
    // fraction 7, hence "12.007".
    const auto fraction = static_cast<int>(us % 1000);
    out.push_back('.');
    out.push_back(static_cast<char>('0' + fraction / 100));
    out.push_back(static_cast<char>('0' + fraction / 10 % 10));
    out.push_back(static_cast<char>('0' + fraction % 10));
    out.push_back('\t');
    AppendEscaped(out, source);
    out.push_back('\t');
    AppendEscaped(out, frame);
    out.push_back('\n');
}

bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t slash = text.find('\\', at);
        const std::size_t end = slash == std::string_view::npos ? text.size() : slash;
        out.append(text.data() + at, end - at);
        if (slash == std::string_view::npos)
            break;
        // A lone backslash at the end escapes nothing. On any failure `out` keeps what was decoded
        // so far.
        if (slash + 1 >= text.size())
            return false;
        if (text[slash + 1] == '\\') {
            out.push_back('\\');
            at = slash + 2;
            continue;
        }
        // The escape takes four characters, so "\x4" at the end of the text is refused before its
        // digits are read.
        if (text[slash + 1] != 'x' || slash + 4 > text.size())
            return false;
        const int high = HexValue(text[slash + 2]);
        const int low = HexValue(text[slash + 3]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(static_cast<char>(high * 16 + low));
        at = slash + 4;
    }
    return true;
}

bool ParseLine(std::string_view line, TLine& out) {
    // A CR within a frame is written as "\x0D", so a raw one here can only belong to the line end.
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const std::size_t firstTab = line.find('\t');
    if (firstTab == std::string_view::npos)
        return false;
    const std::size_t secondTab = line.find('\t', firstTab + 1);
    if (secondTab == std::string_view::npos)
        return false;
    // Milliseconds with up to three decimals, read as whole microseconds.
    const std::string_view time = line.substr(0, firstTab);
    const std::size_t dot = time.find('.');
    const std::string_view whole = time.substr(0, dot);
    std::int64_t ms = 0;
    const auto parsed = std::from_chars(whole.data(), whole.data() + whole.size(), ms);
    // The number must fill the whole part before the dot. The upper bound leaves room for
    // multiplying by 1000 and adding up to 999 without overflow.
    if (whole.empty() || parsed.ec != std::errc() || parsed.ptr != whole.data() + whole.size() ||
        ms < 0 || ms > INT64_MAX / 1000 - 1)
        return false;
    std::int64_t us = ms * 1000;
    if (dot != std::string_view::npos) {
        const std::string_view fraction = time.substr(dot + 1);
        if (fraction.empty() || fraction.size() > 3)
            return false;
        // The first decimal is worth 100 us, so "12.5" gives 12000 + 500 = 12500, the same as
        // "12.500".
        int scale = 100;
        for (char c : fraction) {
            if (c < '0' || c > '9')
                return false;
            us += static_cast<std::int64_t>(c - '0') * scale;
            scale /= 10;
        }
    }
    // Tabs inside a frame are escaped, so a third raw tab means the line is malformed.
    const std::string_view frame = line.substr(secondTab + 1);
    if (frame.empty() || frame.find('\t') != std::string_view::npos)
        return false;
    // `out` is untouched by the checks above, but a broken escape below leaves it partly changed;
    // use it only when the result is true.
    out.Us = us;
    return Unescape(line.substr(firstTab + 1, secondTab - firstTab - 1), out.Source) &&
           Unescape(frame, out.Frame) && !out.Frame.empty();
}

THeadCheck CheckHead(std::string_view head) {
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    if (head.substr(0, Bom.size()) == Bom)
        head.remove_prefix(Bom.size());
    head = head.substr(0, head.find('\n'));
    if (!head.empty() && head.back() == '\r')
        head.remove_suffix(1);
    if (head == Header)
        return THeadCheck::Capture;
    constexpr std::string_view Name = "QDCAPTURE ";
    if (head.substr(0, Name.size()) != Name)
        return THeadCheck::Other;
    // Only a plain whole number above ours is a later version; "1.5" or "1x" is none.
    const std::string_view number = head.substr(Name.size());
    int version = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), version);
    // A number too large for int fails the conversion and so ends as Other, as does one with a
    // leading zero.
    const bool plain = !number.empty() && number.front() != '0' && parsed.ec == std::errc() &&
                       parsed.ptr == number.data() + number.size();
    return plain && version > 1 ? THeadCheck::Newer : THeadCheck::Other;
}

bool IsCaptureHead(std::string_view head) {
    return head.empty() || head.substr(0, Header.size()) == Header;
}

} // namespace CaptureFormat
