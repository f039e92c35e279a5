#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The text of a capture file: a header line, a column line, then one frame a line as
// "<ms since start>\t<interface>\t<frame>\n". Tabs separate the columns, so a spreadsheet
// imports it as it stands; control characters, backslashes and bytes that are not UTF-8 are
// written as escapes, so every line parses back to the bytes received.
namespace CaptureFormat {

// The first line of every capture; a file starting otherwise is not ours to overwrite.
constexpr std::string_view Header = "QDCAPTURE 1";
constexpr std::string_view Columns = "ms\tinterface\tframe";

// Appends `bytes` with control characters as "\xHH", '\' as "\\" and stray non-UTF-8
// bytes as "\xHH".
void AppendEscaped(std::string& out, std::string_view bytes);
// Appends one frame line; `us` is the time since the capture started in microseconds.
void AppendLine(std::string& out, std::int64_t us, std::string_view source, std::string_view frame);

struct TLine {
    std::int64_t Us = 0;
    std::string Source;
    std::string Frame;
};

// Reads one line without its line end; false for a malformed or cut line (including the
// header and column lines). `line` may end in "\r".
bool ParseLine(std::string_view line, TLine& out);
// Undoes AppendEscaped; false for a broken escape.
bool Unescape(std::string_view text, std::string& out);

// True when the file's first bytes start a capture (or it is empty).
bool IsCaptureHead(std::string_view head);

enum class THeadCheck { Capture, Newer, Other };
// Reads a file's first line exactly: this version's header, with or without a byte-order
// mark and a CR; a later version's ("QDCAPTURE 2"); or anything else.
THeadCheck CheckHead(std::string_view head);

} // namespace CaptureFormat
