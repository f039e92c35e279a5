/*
 * Checks how a byte stream and single datagrams are cut into '#...;' frames, and how long a reader
 * waits after failed reads. The stream cases come from two tables and run through FrameStream,
 * which keeps one framer across its pieces, so state left by one piece decides how the next is
 * read. Datagrams go through ScanDatagram instead, which blanks control characters first and
 * carries nothing over to the next call. The last test drives a TReadBackoff through failures and
 * one success and compares the waits.
 */
#include "ports/Framing.h"
#include "ports/ReadBackoff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

// Feeds the pieces in order to a single framer, so a frame begun in one piece may end in a later
// one. Each frame is copied into a string inside the callback, so the result does not depend on
// how long the view stays valid.
Frames FrameStream(const std::vector<std::string>& pieces) {
    Framing::TStreamFramer framer;
    Frames frames;
    for (const std::string& piece : pieces)
        framer.Feed(piece.data(), piece.size(),
                    [&](std::string_view f) { frames.emplace_back(f); });
    return frames;
}

struct TStreamCase {
    const char* Name;
    std::string Bytes;
    Frames Expected;
};

std::vector<TStreamCase> StreamCases() {
    // "#1S" and ";" take 4 characters, so 251 letters make 255, the longest frame that is still
    // whole. One letter more and the frame is handed over after 255 characters without its ';',
    // and the rest is skipped up to the next '#'.
    const std::string longest = "#1S" + std::string(251, 'a') + ";"; // 255 characters
    const std::string tooLong = "#1S" + std::string(252, 'a') + ";"; // 256 characters
    return {
        {"noise between commands", "xx\r\n#1F10;dbg\n#2F20;\r\n", {"#1F10;", "#2F20;"}},
        {"hash inside a frame restarts it", "xx#12F1#13F2;", {"#12F1", "#13F2;"}},
        {"overlong command skipped up to the next hash",
         "#9F" + std::string(297, '1') + ";#9F7;",
         {"#9F" + std::string(252, '1'), "#9F7;"}},
        {"ends exactly at the limit", longest + "#2F1;", {longest, "#2F1;"}},
        {"one past the limit", tooLong + "#2F1;", {tooLong.substr(0, 255), "#2F1;"}},
        {"semicolon before any hash", ";;#3F1;", {"#3F1;"}},
        {"unfinished frame stays pending", "#4F1;#5F", {"#4F1;"}},
    };
}

// A '#' that the frame read so far cannot take starts the next frame; the given-up part is
// handed over too (the decoder rejects it), so the frame count stays the true one.
std::vector<TStreamCase> StrayHashCases() {
    // 3 + 251 characters make 254, so the '#' still fits as the 255th. The frame is full there
    // without a ';' and is handed over with that '#' as its last character; "b;" is then skipped,
    // and "#6F6;" is framed as usual.
    const std::string longText = "#7S" + std::string(251, 'a') + "#b;"; // '#' is the 255th
    return {
        {"debug text with a hash before a command", "dbg #x\r\n#1F1002;", {"#x\r\n", "#1F1002;"}},
        {"a command cut short by the next one", "#1F1003#1F1004;", {"#1F1003", "#1F1004;"}},
        {"a doubled hash", "##1F1005;", {"#", "#1F1005;"}},
        {"text command keeps its hash", "#7SA#B;", {"#7SA#B;"}},
        {"text of a three-digit channel keeps its hashes", "#123S#x#;", {"#123S#x#;"}},
        {"hash right after the type letter of a number", "#5F#5F1;", {"#5F", "#5F1;"}},
        {"hash where the channel should be", "#1#2F2;", {"#1", "#2F2;"}},
        {"four digits can no longer be a command", "#1234#3F3;", {"#1234", "#3F3;"}},
        {"after a text command the next frame restarts again",
         "#7S#;#1#4F4;",
         {"#7S#;", "#1", "#4F4;"}},
        {"a hash filling a text command to the limit abandons it",
         longText + "#6F6;",
         {longText.substr(0, 255), "#6F6;"}},
    };
}

// Every case framed whole, byte by byte, and cut at every position gives the same frames:
// a frame may be split across reads anywhere.
TEST(StreamFramer, FramesAlikeHoweverTheBytesArrive) {
    auto cases = StreamCases();
    for (TStreamCase& c : StrayHashCases())
        cases.push_back(std::move(c));
    for (const TStreamCase& c : cases) {
        EXPECT_EQ(FrameStream({c.Bytes}), c.Expected) << c.Name;
        std::vector<std::string> single;
        // One-byte pieces make the framer reach its length limit over hundreds of calls, so the
        // count has to survive between them.
        for (char ch : c.Bytes)
            single.emplace_back(1, ch);
        EXPECT_EQ(FrameStream(single), c.Expected) << c.Name << " byte by byte";
        // Inputs under 40 bytes are cut at each position; longer ones at 1, 8, 15 and so on, which
        // keeps the number of runs small.
        for (std::size_t cut = 1; cut < c.Bytes.size(); cut += c.Bytes.size() < 40 ? 1 : 7)
            EXPECT_EQ(FrameStream({c.Bytes.substr(0, cut), c.Bytes.substr(cut)}), c.Expected)
                << c.Name << " cut at " << cut;
    }
}

TEST(StreamFramer, ResetDropsThePartialFrame) {
    Framing::TStreamFramer framer;
    Frames frames;
    const auto collect = [&](std::string_view f) { frames.emplace_back(f); };
    const std::string before = "#12F345";
    framer.Feed(before.data(), before.size(), collect);
    EXPECT_TRUE(framer.Collecting());
    framer.Reset(); // a read error: the rest of that frame is gone
    // "6;" would complete "#12F3456;" if the partial frame had survived the reset. Having no '#'
    // in front, it must be dropped as noise, leaving "#13F1;" alone.
    const std::string after = "6;#13F1;";
    framer.Feed(after.data(), after.size(), collect);
    EXPECT_EQ(frames, Frames{"#13F1;"});
}

// Takes the datagram by value because BlankControls rewrites it in place. Blanking has to come
// before the scan, as the expected frames hold spaces where the control characters were.
Frames ScanDatagram(std::string datagram) {
    Framing::BlankControls(datagram.data(), datagram.size());
    Frames frames;
    Framing::ScanDatagram(datagram, [&](std::string_view f) { frames.emplace_back(f); });
    return frames;
}

TEST(DatagramFramer, FramesEachDatagramOnItsOwn) {
    struct Case {
        std::string Datagram;
        Frames Expected;
    };
    // The length 9 keeps the zero byte inside the string, which a plain literal would end at.
    // Unlike in a stream, "#5F1#6F2" gives no frame here, while "#10F1#11F2;" gives both, since a
    // ';' follows.
    const std::vector<Case> cases = {
        {"#1F1;#2F2;#3SHi;", {"#1F1;", "#2F2;", "#3SHi;"}},
        {"#5F1", {}},
        {";", {}},
        {"#6F1;#6F2", {"#6F1;"}},
        {std::string("#7SA\nB\0C;", 9), {"#7SA B C;"}},
        {"\x1f#8F1;\x7f", {"#8F1;"}}, // 127 is no control character here
        {"#10F1#11F2;", {"#10F1", "#11F2;"}},
        {"dbg #x #1F1002;", {"#x ", "#1F1002;"}},
        {"##1F1005;#7SA#B;", {"#", "#1F1005;", "#7SA#B;"}},
        {"#5F1#6F2", {}}, // no ';' at all: nothing is framed, as before
        {"#9S" + std::string(300, 'a') + ";#9F1;", {"#9S" + std::string(252, 'a'), "#9F1;"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanDatagram(c.Datagram), c.Expected) << c.Datagram;
}

TEST(ReadBackoff, RetriesAtOnceThenWaitsLongerUpToACeiling) {
    TReadBackoff backoff;
    std::vector<long> waits;
    for (int i = 0; i < 12; ++i)
        waits.push_back(static_cast<long>(backoff.Failed().count()));
    // Three failures retry at once, then the wait doubles from 10; after 320 the next would be
    // 640, which the ceiling cuts to 500.
    EXPECT_EQ(waits, (std::vector<long>{0, 0, 0, 10, 20, 40, 80, 160, 320, 500, 500, 500}));
    for (int i = 0; i < 1000; ++i)
        backoff.Failed(); // no overflow however long the device keeps failing
    EXPECT_EQ(backoff.Failed(), TReadBackoff::LongestWait);

    // One success forgets the whole run of failures, so the next failure is again a first one with
    // no wait.
    backoff.Succeeded();
    EXPECT_EQ(backoff.Failed().count(), 0);
}

} // namespace
