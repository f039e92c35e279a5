#include "interface/MqttPage.h"
#include "core/Terminal.h"
#include "ports/MqttPort.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The fields of the published channels: a good entry is taken, a bad one refused with a
// reason while the port keeps its last good setting.
TEST(MqttPageTest, PublishedChannelsAndTheirTopicAreCheckedBeforeTheyAreTaken) {
    TTerminal terminal;
    TMqttPort port(terminal);
    TMqttPage page(300, 260);
    page.Fill(port);
    EXPECT_EQ(page.EditPublishChannels->text(), "");
    EXPECT_EQ(page.EditChannelTopic->text(), "quindra/ch");

    struct TCase {
        const char* Channels;
        const char* Topic;
        bool ChannelsTaken;
        bool TopicTaken;
    };
    const TCase cases[] = {
        {"1-8,20", "lab/gw", true, true}, {"1-", "lab/#", false, false},
        {"0", "lab/+/x", false, false},   {" 5 , 7 ", " other ", true, true},
        {"1000", "", false, false},       {"", "quindra/ch", true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Channels) + " | " + c.Topic);
        const QString channelsBefore = port.PublishChannels;
        const QString topicBefore = port.ChannelTopic;
        page.EditPublishChannels->setText(QString::fromUtf8(c.Channels));
        page.EditChannelTopic->setText(QString::fromUtf8(c.Topic));
        const bool changed = page.Apply(port).Saved;
        EXPECT_EQ(port.PublishChannels,
                  c.ChannelsTaken ? QString::fromUtf8(c.Channels).trimmed() : channelsBefore);
        EXPECT_EQ(port.ChannelTopic,
                  c.TopicTaken ? QString::fromUtf8(c.Topic).trimmed() : topicBefore);
        EXPECT_EQ(changed,
                  port.PublishChannels != channelsBefore || port.ChannelTopic != topicBefore);
        // A refusal says why in the field's tip; a taken list shows the hint again.
        EXPECT_EQ(page.EditPublishChannels->toolTip().contains("1-8,20"), true);
        EXPECT_EQ(page.EditPublishChannels->toolTip().contains("999"), !c.ChannelsTaken);
        EXPECT_EQ(page.EditChannelTopic->toolTip().isEmpty(), c.TopicTaken);
        EXPECT_EQ(page.EditChannelTopic->styleSheet().isEmpty(), c.TopicTaken);
    }
}

} // namespace
