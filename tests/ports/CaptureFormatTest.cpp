#include "ports/CaptureFormat.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

namespace {

// Whatever bytes a device sends, the line written for them parses back to the same bytes and
// stays one line of three tab-separated columns of valid text.
TEST(CaptureFormatTest, LinesParseBackToTheBytesReceived) {
    const std::string frames[] = {
        "#12F3,5;",
        "#1SA\tB\nC\rD;",                // separators and line ends inside a frame
        "#2S\\x41\\;",                   // what looks like an escape already
        "#3S\xC3\xA4\xE2\x82\xAC;",      // UTF-8 passes as it is
        "#4S\xFF\xC3(\x80;",             // bytes that are not UTF-8
        std::string("#5S\0\x1F\x7F;", 7) // NUL and other controls
    };
    for (const std::string& frame : frames) {
        std::string text;
        CaptureFormat::AppendLine(text, 1234567, "UDP 10.0.0.1\t/1", frame);
        ASSERT_EQ(text.back(), '\n');
        const std::string line = text.substr(0, text.size() - 1);
        EXPECT_EQ(line.find('\n'), std::string::npos) << frame;
        EXPECT_EQ(line.find('\r'), std::string::npos) << frame;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << frame;
        EXPECT_EQ(line.substr(0, 9), "1234.567\t");
        CaptureFormat::TLine parsed;
        ASSERT_TRUE(CaptureFormat::ParseLine(line, parsed)) << line;
        EXPECT_EQ(parsed.Us, 1234567);
        EXPECT_EQ(parsed.Source, "UDP 10.0.0.1\t/1");
        EXPECT_EQ(parsed.Frame, frame);
    }
}

TEST(CaptureFormatTest, RejectsMalformedLines) {
    const char* const lines[] = {
        "",
        "QDCAPTURE 1",
        "ms\tinterface\tframe",
        "12.5\tUDP",           // cut before the frame
        "12.5\tUDP\t",         // no frame
        "-1\tUDP\t#1F1;",      // negative time
        "1.2345\tUDP\t#1F1;",  // finer than microseconds
        "1,5\tUDP\t#1F1;",     // a locale's comma
        "x\tUDP\t#1F1;",       // no number
        "1\tUDP\t#1F1;\tmore", // a fourth column
        "1\tUDP\t#1S\\x4;",    // cut escape
        "1\tUDP\t#1S\\q;",     // unknown escape
        "99999999999999999999\tUDP\t#1F1;",
    };
    for (const char* line : lines) {
        CaptureFormat::TLine parsed;
        EXPECT_FALSE(CaptureFormat::ParseLine(line, parsed)) << line;
    }
    CaptureFormat::TLine parsed;
    EXPECT_TRUE(CaptureFormat::ParseLine("7\tCOM\t#1F1;\r", parsed));
    EXPECT_EQ(parsed.Us, 7000);
    EXPECT_EQ(parsed.Frame, "#1F1;");
}

} // namespace
