// The TCP interface's section: written only for a TCP interface, read back in file order.
#include "FilesFixture.h"

#include "ports/ComPort.h"
#include "ports/TcpPort.h"

namespace FilesTesting {
namespace {

TEST_F(FilesTest, TcpInterfaceRoundTripsInItsOwnSection) {
    EXPECT_EQ(SavedText().find("QDTCPPORT"), std::string::npos);

    // The keys stand in the writer's own order and layout, because the saved text is later
    // searched for this string as it is.
    const std::string section = "QDTCPPORT\r\nhost \"bridge.local\"\r\nport \"4001\"\r\n"
                                "filterActive true\r\nfilterBounds x=60 y=120\r\n";
    // With the serial interface first, the indexes 0 and 1 below show that file order is kept.
    ASSERT_EQ(LoadText("QDCOMPORT\r\nport \"/dev/ttyUSB1\"\r\n" + section + "QDSHEET\r\n"),
              TLoadResult::Ok);
    ASSERT_EQ(Ports.Count(), 2);
    ASSERT_NE(dynamic_cast<TComPort*>(Ports.At(0)), nullptr);
    auto* tcp = dynamic_cast<TTcpPort*>(Ports.At(1));
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->Host(), "bridge.local");
    EXPECT_EQ(tcp->Port(), "4001");
    EXPECT_TRUE(tcp->FilterActive);
    EXPECT_EQ(tcp->FilterLow, 60);
    EXPECT_EQ(tcp->FilterHigh, 120);

    const std::string saved = SavedText();
    // The leading line end and the trailing QDSHEET pin the section to whole lines directly before
    // the sheet.
    EXPECT_NE(saved.find("\r\n" + section + "QDSHEET\r\n"), std::string::npos) << saved;
    ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
    EXPECT_EQ(SavedText(), saved);

    // Keys left out keep the defaults of a new interface.
    ASSERT_EQ(LoadText("QDTCPPORT\r\nport \"23\"\r\n"), TLoadResult::Ok);
    // A count of 1 shows that loading replaces the two earlier interfaces, so tcp has to be
    // fetched again.
    ASSERT_EQ(Ports.Count(), 1);
    tcp = dynamic_cast<TTcpPort*>(Ports.At(0));
    ASSERT_NE(tcp, nullptr);
    EXPECT_EQ(tcp->Host(), TTcpPort::DefaultHost);
    EXPECT_EQ(tcp->Port(), "23");
    EXPECT_FALSE(tcp->FilterActive);
}

} // namespace
} // namespace FilesTesting
