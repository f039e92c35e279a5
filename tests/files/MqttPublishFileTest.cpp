// The channels an MQTT interface publishes, kept after its other keys and only when set.
#include "FilesFixture.h"

#include "ports/MqttPort.h"

namespace FilesTesting {
namespace {

// Round-trips an MQTT interface through the project file with different publish channel settings.
// Each save is searched as text for the expected run of keys, then loaded again, and the new
// port's fields and a second save are compared with the first. The steps share the fixture's Ports
// and Terminal, so a load is used to empty the project before another port is added.
TEST_F(FilesTest, PublishedChannelsFollowTheMqttKeysOnlyWhenSetAndComeBack) {
    // The keys of an unchanged interface in the order they are written; this is the expected text
    // here and the input of the last load.
    const std::string plain = "QDMQTTPORT\r\nhost \"127.0.0.1\"\r\nport \"1883\"\r\n"
                              "clientId \"\"\r\nuser \"\"\r\ntls false\r\ncaFile \"\"\r\n"
                              "tlsNoVerify false\r\nsubscribe \"quindra/in/#\"\r\n"
                              "publish \"quindra/out\"\r\nqos 0\r\npayload frames\r\n"
                              "filterActive false\r\nfilterBounds x=50 y=999\r\n";
    ASSERT_EQ(LoadText("QDGENERAL\r\n"), TLoadResult::Ok);
    auto* port = static_cast<TMqttPort*>(Ports.Add(std::make_unique<TMqttPort>(Terminal)));
    // Defaults stay out: files of interfaces that publish nothing are as before.
    const std::string before = SavedText();
    EXPECT_NE(before.find(plain), std::string::npos) << before;
    EXPECT_EQ(before.find("publishChannels"), std::string::npos);
    EXPECT_EQ(before.find("channelTopic"), std::string::npos);

    struct TCase {
        const char* Channels;
        const char* Topic;
        const char* Keys; // after the data format keys, which are at their defaults
    };
    const TCase cases[] = {
        {"1-8,20", "quindra/ch", "publishChannels \"1-8,20\"\r\n"},
        {"", "lab/gw", "channelTopic \"lab/gw\"\r\n"},
        {"3", "lab/board 1", "publishChannels \"3\"\r\nchannelTopic \"lab/board 1\"\r\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        // Removes the port of the round before, so the count of 1 after the reload holds.
        ASSERT_EQ(LoadText("QDGENERAL\r\n"), TLoadResult::Ok);
        port = static_cast<TMqttPort*>(Ports.Add(std::make_unique<TMqttPort>(Terminal)));
        port->PublishChannels = QString::fromUtf8(c.Channels);
        port->ChannelTopic = QString::fromUtf8(c.Topic);
        const std::string saved = SavedText();
        // Searching for both parts as one string also fixes the place: the extra keys must follow
        // filterBounds directly. In the second case Channels is empty, so channelTopic comes right
        // after it with no publishChannels line between.
        EXPECT_NE(saved.find(plain + c.Keys), std::string::npos) << saved;

        ASSERT_EQ(LoadText(saved), TLoadResult::Ok);
        ASSERT_EQ(Ports.Count(), 1);
        auto* loaded = dynamic_cast<TMqttPort*>(Ports.At(0));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->PublishChannels, QString::fromUtf8(c.Channels));
        EXPECT_EQ(loaded->ChannelTopic, QString::fromUtf8(c.Topic));
        EXPECT_EQ(SavedText(), saved);
    }

    // Keys left out give a new interface's defaults.
    ASSERT_EQ(LoadText(plain), TLoadResult::Ok);
    auto* loaded = dynamic_cast<TMqttPort*>(Ports.At(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->PublishChannels.isEmpty());
    EXPECT_EQ(loaded->ChannelTopic, TMqttPort::DefaultChannelTopic);
}

} // namespace
} // namespace FilesTesting
