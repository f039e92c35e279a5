/*
 * Feeds bytes through a line splitter and parser into a recording sink, and checks which numbers
 * and texts reach which channels. The splitter cuts the bytes into lines, the parser turns each
 * line into values, and a label table shared between lines decides the channel of a labelled
 * value. Most formats sit in one case table that is read whole, byte by byte and in two pieces, so
 * that the way bytes arrive cannot change the result. Further tests use the splitter and the label
 * table more directly, including from two threads.
 */
#include "core/LineValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

// One value as the sink got it: a number, or a text when Text is set.
struct TGot {
    int Channel = 0;
    double Number = 0;
    std::string Text;
    bool IsText = false;

    // NaN never equals itself, so two NaN numbers are matched explicitly. Otherwise a recorded NaN
    // could not be compared with an expected one. A text and a number on the same channel are
    // never equal, because IsText has to agree first.
    bool operator==(const TGot& other) const {
        return Channel == other.Channel && IsText == other.IsText &&
               (IsText
                    ? Text == other.Text
                    : (Number == other.Number || (std::isnan(Number) && std::isnan(other.Number))));
    }
};

// GoogleTest finds this through argument-dependent lookup and prints readable values when a
// comparison fails, for example #3="idle".
std::ostream& operator<<(std::ostream& out, const TGot& got) {
    out << "#" << got.Channel << "=";
    if (got.IsText)
        return out << '"' << got.Text << '"';
    return out << got.Number;
}

TGot Num(int channel, double number) {
    return {channel, number, {}, false};
}

TGot Txt(int channel, std::string text) {
    return {channel, 0, std::move(text), true};
}

// Keeps the calls in the order they came, so the tests check order as well as content. A
// string_view does not own its bytes, so Text stores a copy that stays valid after the line is
// gone.
class TRecorder : public TValueSink {
public:
    void Number(int channel, double value) override { Got.push_back(Num(channel, value)); }
    void Text(int channel, std::string_view text) override {
        Got.push_back(Txt(channel, std::string(text)));
    }
    std::vector<TGot> Got;
};

// What a stream of bytes gave, read through the splitter and the parser.
struct TOutcome {
    std::vector<TGot> Values;
    int Lines = 0;
    int EmptyLines = 0; // lines without a value
    int Dropped = 0;
    // Lines that exceeded the splitter's limit. They never reach the parser, so they are not part
    // of Lines.
    std::uint64_t Overlong = 0;

    bool operator==(const TOutcome& other) const {
        return Values == other.Values && Lines == other.Lines && EmptyLines == other.EmptyLines &&
               Dropped == other.Dropped && Overlong == other.Overlong;
    }
};

std::ostream& operator<<(std::ostream& out, const TOutcome& o) {
    out << "{";
    for (const TGot& got : o.Values)
        out << got << " ";
    return out << "lines " << o.Lines << ", empty " << o.EmptyLines << ", dropped " << o.Dropped
               << ", overlong " << o.Overlong << "}";
}

// One splitter and one parser serve all pieces, so a line begun in one piece can end in the next.
// Finish is not called, so a last line without its end stays unread. The caller passes in the
// label table and thereby decides whether labels carry over from an earlier read.
TOutcome Read(const std::vector<std::string>& pieces, const TLineOptions& options,
              TLabelTable& labels) {
    TLineSplitter splitter;
    TLineParser parser(options, labels);
    TRecorder sink;
    TOutcome outcome;
    for (const std::string& piece : pieces)
        splitter.Feed(piece.data(), piece.size(), [&](std::string_view line) {
            const TLineResult result = parser.Parse(line, sink);
            ++outcome.Lines;
            // A line counts as empty when it gave no value, even if it held text such as a boot
            // banner.
            outcome.EmptyLines += result.Values == 0 ? 1 : 0;
            outcome.Dropped += result.Dropped;
        });
    outcome.Values = sink.Got;
    outcome.Overlong = splitter.TakeOverlong();
    return outcome;
}

// Members left out of Expected stay zero: {{}, 1, 1} means no values, one line, and that line
// without a value. In Options, the first member is the first channel and the second turns on the
// decimal comma.
struct TLineCase {
    const char* Name;
    std::string Bytes;
    TOutcome Expected;
    TLineOptions Options{};
};

std::vector<TLineCase> LineCases() {
    // These two sit on either side of the limit: one character too many, and exactly MaxLineLength
    // characters, made of blanks and a final 8. The leading blanks must not use up channels, so
    // the 8 lands on channel 1.
    const std::string overlong(TLineSplitter::MaxLineLength + 1, '7');
    const std::string longest = std::string(TLineSplitter::MaxLineLength - 1, ' ') + "8";
    // Position decides the channel of a plain value, so "1,,3" fills channels 1 and 3. A label
    // gets a channel only once a number follows it: after "Error: sensor missing", b still gets
    // channel 1. With 998 as first channel, "1,2,3" fills 998 and 999 and the third value counts
    // as dropped.
    return {
        {"comma separated, CR LF", "514,3.5\r\n", {{Num(1, 514), Num(2, 3.5)}, 1}},
        {"LF only", "1,2\n3,4\n", {{Num(1, 1), Num(2, 2), Num(1, 3), Num(2, 4)}, 2}},
        {"CR only", "1\r2\r", {{Num(1, 1), Num(1, 2)}, 2}},
        {"blanks and tabs", "1 2\t3  \t 4\n", {{Num(1, 1), Num(2, 2), Num(3, 3), Num(4, 4)}, 1}},
        {"semicolons, signs, exponents",
         "-1;+2;3e2;-.5\n",
         {{Num(1, -1), Num(2, 2), Num(3, 300), Num(4, -0.5)}, 1}},
        {"comma and blank together are one separator",
         "1, 2 ,3\n",
         {{Num(1, 1), Num(2, 2), Num(3, 3)}, 1}},
        {"an empty field keeps its channel's place", "1,,3\n", {{Num(1, 1), Num(3, 3)}, 1}},
        {"a value that does not read leaves its channel alone",
         "1,x,3\n",
         {{Num(1, 1), Num(3, 3)}, 1}},
        {"tuple", "(1, 2, 3)\r\n", {{Num(1, 1), Num(2, 2), Num(3, 3)}, 1}},
        {"list", "[4.5, -6]\n", {{Num(1, 4.5), Num(2, -6)}, 1}},
        {"label pairs", "temp:21.5,hum:40\ntemp=22\n", {{Num(1, 21.5), Num(2, 40), Num(1, 22)}, 2}},
        {"label pairs with blanks", "temp: 21.5 hum: 40\n", {{Num(1, 21.5), Num(2, 40)}, 1}},
        {"a time is no label", "12:30:00\n", {{}, 1, 1}},
        {"a label without a number gets no channel",
         "Error: sensor missing\nb:1\n",
         {{Num(1, 1)}, 2, 1}},
        {"JSON object",
         "{\"temp\":21.5,\"ok\":true,\"state\":\"idle\",\"off\":false}\n",
         {{Num(1, 21.5), Num(2, 1), Txt(3, "idle"), Num(4, 0)}, 1}},
        {"JSON escapes, null and nested values",
         "{ \"s\" : \"a\\\"b\\u00e4\\ud83d\\ude00\", \"n\": null, \"o\": {\"x\": [1, \"}\"]}, "
         "\"v\": -2.5e1 }\n",
         {{Txt(1, "a\"b\xC3\xA4\xF0\x9F\x98\x80"), Num(2, -25)}, 1}},
        {"broken JSON gives no value", "{\"a\":1,}\n", {{}, 1, 1}},
        {"empty JSON object", "{}\n", {{}, 1, 1}},
        {"decimal comma",
         "3,5;4,25\t-1,5 7\n",
         {{Num(1, 3.5), Num(2, 4.25), Num(3, -1.5), Num(4, 7)}, 1},
         {1, true}},
        {"decimal comma with labels", "a=3,5 b:1\n", {{Num(1, 3.5), Num(2, 1)}, 1}, {1, true}},
        {"first channel", "1,2\n", {{Num(10, 1), Num(11, 2)}, 1}, {10, false}},
        {"no channel beyond 999, never wrapped",
         "1,2,3\n",
         {{Num(998, 1), Num(999, 2)}, 1, 0, 1},
         {998, false}},
        {"boot banner and debug lines are skipped and counted",
         "rst:0x1 (POWERON_RESET),boot:0x13\ndbg ok\n5\n",
         {{Num(1, 5)}, 3, 2}},
        {"empty lines are not lines", "\n\r\n\r\r\n  \n1\n", {{Num(1, 1)}, 2, 1}},
        {"bytes that are not UTF-8", "\xff\xfe,2\n\x80:1\n", {{Num(2, 2), Num(1, 1)}, 2}},
        {"not-a-number and infinity as boards print them leave their channels alone",
         "nan,inf,-inf,NaN,4\n",
         {{Num(5, 4)}, 1}},
        {"overlong line dropped whole, the next one read",
         overlong + "\n9\n",
         {{Num(1, 9)}, 1, 0, 0, 1}},
        {"the longest line is read", longest + "\n", {{Num(1, 8)}, 1}},
        {"a line without its end is not read yet", "1,2\n3", {{Num(1, 1), Num(2, 2)}, 1}},
    };
}

// Every case read whole, byte by byte and cut at every position gives the same values: a line
// may be split across reads anywhere, a CR LF too.
TEST(LineValues, ReadsEveryFormatHoweverTheBytesArrive) {
    for (const TLineCase& c : LineCases()) {
        {
            // Each read starts with a fresh table. With a shared one, labels of earlier cases
            // would hold channels and shift those expected here.
            TLabelTable labels;
            EXPECT_EQ(Read({c.Bytes}, c.Options, labels), c.Expected) << c.Name;
        }
        std::vector<std::string> single;
        for (char ch : c.Bytes)
            single.emplace_back(1, ch);
        {
            TLabelTable labels;
            EXPECT_EQ(Read(single, c.Options, labels), c.Expected) << c.Name << ", byte by byte";
        }
        // Each cut reads the whole text again, so the long cases are cut only at every 97th
        // position. Shorter ones are cut at each position from 1 to size - 1, which leaves neither
        // piece empty.
        const std::size_t step = c.Bytes.size() < 200 ? 1 : 97;
        for (std::size_t cut = 1; cut < c.Bytes.size(); cut += step) {
            TLabelTable labels;
            EXPECT_EQ(Read({c.Bytes.substr(0, cut), c.Bytes.substr(cut)}, c.Options, labels),
                      c.Expected)
                << c.Name << ", cut at " << cut;
        }
    }
}

TEST(LineValues, CrLfSplitBetweenReadsIsOneLineEnd) {
    TLabelTable labels;
    const TOutcome outcome = Read({"1\r", "\n2\r", "\n"}, {}, labels);
    EXPECT_EQ(outcome.Lines, 2);
    EXPECT_EQ(outcome.Values, (std::vector<TGot>{Num(1, 1), Num(1, 2)}));
}

TEST(LineValues, AMessageEndEndsItsLastLine) {
    TLineSplitter splitter;
    std::vector<std::string> lines;
    const auto collect = [&](std::string_view line) { lines.emplace_back(line); };
    const std::string message = "1,2\n3,4";
    splitter.Feed(message.data(), message.size(), collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"1,2"}));
    // Feed holds back "3,4" because no line end has come. Finish hands it out and leaves nothing
    // pending, so the second Finish adds no line.
    splitter.Finish(collect);
    EXPECT_EQ(lines, (std::vector<std::string>{"1,2", "3,4"}));
    splitter.Finish(collect); // nothing pending: no empty line
    EXPECT_EQ(lines.size(), 2u);
}

TEST(LabelTable, LabelsKeepTheirChannelsAndTakeTheNextFreeOne) {
    TLabelTable labels;
    ASSERT_TRUE(labels.SetText("hum=2"));
    TLineParser parser({1, false}, labels);
    TRecorder sink;
    // temp takes 1, hum keeps its preset 2, and wind skips that taken channel and gets 3. The next
    // line names them in another order, yet wind stays on 3 and temp on 1.
    parser.Parse("temp:1 hum:2 wind:3", sink);
    parser.Parse("wind:4,temp:5", sink);
    EXPECT_EQ(sink.Got, (std::vector<TGot>{Num(1, 1), Num(2, 2), Num(3, 3), Num(3, 4), Num(1, 5)}));
    EXPECT_EQ(labels.Text(), "temp=1|hum=2|wind=3");
    EXPECT_EQ(labels.Additions(), 2u); // temp and wind; hum came from the project
}

TEST(LabelTable, TextRoundTripsAndSkipsWhatDoesNotRead) {
    TLabelTable labels;
    // The last equals sign separates label and channel, so "a=b=7" is the label "a=b" on channel
    // 7.
    EXPECT_TRUE(labels.SetText("temp=1|hum=2|a=b=7"));
    EXPECT_EQ(labels.Text(), "temp=1|hum=2|a=b=7");
    EXPECT_EQ(labels.Find("a=b"), 7);

    TLabelTable copy;
    EXPECT_TRUE(copy.SetText(labels.Text()));
    EXPECT_EQ(copy.Entries(), labels.Entries());

    // One bad entry makes the result false, but the readable ones still replace the old table.
    // Channels 0 and 1000 are out of range, "=3" has no label, "z" has no channel, and the second
    // w does not override the first.
    EXPECT_FALSE(labels.SetText("x=0|y=1000|=3|z|w=4|w=5|v=6"));
    EXPECT_EQ(labels.Text(), "w=4|v=6");
    EXPECT_TRUE(labels.SetText(""));
    EXPECT_EQ(labels.Count(), 0u);
}

TEST(LabelTable, UnusableLabelsAndAFullTableDropValues) {
    TLabelTable labels;
    // Starting at 998 leaves just two channels to give out, so the third new label finds the table
    // full.
    TLineParser parser({998, false}, labels);
    TRecorder sink;
    const TLineResult result = parser.Parse("a:1 b:2 c:3 x|y:4", sink);
    EXPECT_EQ(sink.Got, (std::vector<TGot>{Num(998, 1), Num(999, 2)}));
    EXPECT_EQ(result.Values, 2);
    EXPECT_EQ(result.Dropped, 2); // c found no channel; "x|y" cannot be saved as a label
    EXPECT_EQ(labels.Text(), "a=998|b=999");

    TRecorder json;
    const std::string longKey(TLabelTable::MaxLabelLength + 1, 'k');
    // JSON keys use the same label table: a goes to 998 as it did in the line before, and the
    // value under the overlong key is dropped.
    const TLineResult fromJson = parser.Parse("{\"" + longKey + "\":1,\"a\":2}", json);
    EXPECT_EQ(json.Got, (std::vector<TGot>{Num(998, 2)}));
    EXPECT_EQ(fromJson.Dropped, 1);
}

// The reader adds labels while the GUI reads and edits the table.
TEST(LabelTable, IsSafeAcrossThreads) {
    TLabelTable labels;
    // Over 2000 lines the thread cycles through 300 different labels, so the table first grows and
    // is then only looked up.
    std::thread reader([&labels] {
        TLineParser parser({1, false}, labels);
        TRecorder sink;
        for (int i = 0; i < 2000; ++i)
            parser.Parse("l" + std::to_string(i % 300) + ":1", sink);
    });
    for (int i = 0; i < 200; ++i) {
        const std::string text = labels.Text();
        TLabelTable copy;
        // Each snapshot must read back completely. An entry caught half written would make SetText
        // return false.
        EXPECT_TRUE(copy.SetText(text)) << text;
    }
    // The count is final only once the reader has ended, and the thread must be joined before its
    // std::thread object is destroyed.
    reader.join();
    EXPECT_EQ(labels.Count(), 300u);
}

} // namespace
