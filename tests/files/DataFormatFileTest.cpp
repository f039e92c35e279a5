// How each interface reads what it receives, kept in the project file after its filter keys
// and only when it differs from the default.
#include "FilesFixture.h"

#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/PortTestSupport.h"
#include "ports/ReplayPort.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"

#include <functional>

namespace FilesTesting {
namespace {

// Takes each port kind through the same steps: add it by hand, save with defaults, change the data
// format, save again, load that text and compare. The kinds are held as maker functions because
// the loop needs a new port each time and the constructors take this fixture's Terminal.
TEST_F(FilesTest, DataFormatKeysFollowTheFilterKeysOfEveryKindAndComeBack) {
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<TQDPort>()>>> kinds = {
        {"QDCOMPORT", [this] { return std::make_unique<TComPort>(Terminal); }},
        {"QDUDPPORT", [this] { return std::make_unique<TUDPPort>(Terminal); }},
        {"QDMQTTPORT", [this] { return std::make_unique<TMqttPort>(Terminal); }},
        {"QDTCPPORT", [this] { return std::make_unique<TTcpPort>(Terminal); }},
        {"QDREPLAYPORT", [this] { return std::make_unique<TReplayPort>(Terminal); }},
    };
    // One unbroken block, so a single find checks the order of the keys as well as their values.
    // The labels stand in channel order here although they are set below as hum=7|temp=5.
    const std::string keys = "filterBounds x=50 y=999\r\ndataFormat lines\r\nfirstChannel 5\r\n"
                             "decimalComma true\r\nlabels \"temp=5|hum=7\"\r\n";
    for (const auto& [section, make] : kinds) {
        SCOPED_TRACE(section);
        // LoadText empties the project first, so the port of the previous round is gone and the
        // one added next is at index 0.
        ASSERT_EQ(LoadText("QDGENERAL\r\n"), TLoadResult::Ok);
        TQDPort* port = Ports.Add(make());
        // At their defaults the keys stay out of the file.
        EXPECT_EQ(SavedText().find("dataFormat"), std::string::npos);
        EXPECT_EQ(SavedText().find("labels"), std::string::npos);

        port->DataFormat.SetLines(true);
        port->DataFormat.SetFirstChannel(5);
        port->DataFormat.SetDecimalComma(true);
        ASSERT_TRUE(port->DataFormat.Labels.SetText("hum=7|temp=5"));
        const std::string saved = SavedText();
        EXPECT_NE(saved.find(keys), std::string::npos) << saved;

        // Loading replaces the port list, so port must not be used after this; the loaded port is
        // fetched again from Ports.
        ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
        ASSERT_EQ(Ports.Count(), 1);
        const TDataFormat& loaded = Ports.At(0)->DataFormat;
        EXPECT_TRUE(loaded.Lines());
        EXPECT_EQ(loaded.FirstChannel(), 5);
        EXPECT_TRUE(loaded.DecimalComma());
        EXPECT_EQ(loaded.Labels.Find("hum"), 7);
        EXPECT_EQ(loaded.Labels.Text(), "temp=5|hum=7");
        EXPECT_EQ(SavedText(), saved);
    }
}

// A label the reader found is saved with the project and is there again after reopening.
TEST_F(FilesTest, LabelsFoundWhileRunningSurviveSaveAndReopen) {
    auto* port = static_cast<TComPort*>(Ports.Add(std::make_unique<TComPort>(Terminal)));
    port->DataFormat.SetLines(true);
    // The parser works on the port's own label table, so names it meets while parsing end up in
    // what the project saves.
    TLineParser parser(port->DataFormat.LineOptions(), port->DataFormat.Labels);
    // The values are dropped; this test is about the labels alone.
    struct : TValueSink {
        void Number(int, double) override {}
        void Text(int, std::string_view) override {}
    } sink;
    // Neither name is known yet, so they take channels in order of appearance: temp gets 1 and hum
    // gets 2.
    parser.Parse("temp:21.5,hum:40", sink);

    const QTemporaryDir dir;
    Files->Choice = dir.filePath("labels.qdra");
    Files->SaveFileAs();
    ASSERT_TRUE(Files->Messages.empty());
    ASSERT_EQ(Files->OpenProject(Files->Choice).Result, TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 1);
    EXPECT_EQ(Ports.At(0)->DataFormat.Labels.Text(), "temp=1|hum=2");
    EXPECT_TRUE(Ports.At(0)->DataFormat.Lines());
}

// A project whose serial interface reads lines shows what the board printed.
TEST_F(FilesTest, AProjectReadingLinesShowsWhatTheBoardPrinted) {
    PortTest::TPty board;
    ASSERT_TRUE(board.Valid());
    // The device path is known only at run time, so the project text is put together around it.
    ASSERT_EQ(LoadText("QDCOMPORT\r\nport \"" + board.DevicePath() +
                       "\"\r\nfilterActive false\r\nfilterBounds x=50 y=999\r\n"
                       "dataFormat lines\r\nQDSHEET\r\n"),
              TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 1);
    TQDPort* port = Ports.At(0);
    ASSERT_TRUE(port->Connect());
    port->StartReader();
    ASSERT_TRUE(board.Write("514,3.5\r\n"));
    // The reader works in the background, so the test waits for the last value of the line. Once
    // 3.5 is on channel 2, the 514 before it must already be on channel 1 and needs no wait of its
    // own.
    EXPECT_TRUE(PortTest::WaitUntil([&] { return Terminal.ChannelValue(2) == 3.5; }));
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 514);
    port->Disconnect();
}

// Out-of-range and unreadable values do not get in.
TEST_F(FilesTest, DataFormatValuesAreCheckedOnLoad) {
    // Bad values do not fail the load. The unknown format leaves line reading off, 1500 is pulled
    // down to 999, and of the labels b (channel 2000) and c (no channel) are dropped while a=1
    // stays.
    ASSERT_EQ(LoadText("QDCOMPORT\r\ndataFormat csv\r\nfirstChannel 1500\r\n"
                       "labels \"a=1|b=2000|c\"\r\n"),
              TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 1);
    const TDataFormat& format = Ports.At(0)->DataFormat;
    EXPECT_FALSE(format.Lines());
    EXPECT_EQ(format.FirstChannel(), 999);
    EXPECT_EQ(format.Labels.Text(), "a=1");
}

} // namespace
} // namespace FilesTesting
