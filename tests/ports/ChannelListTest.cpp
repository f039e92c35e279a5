/*
 * Pins down three text rules of MQTT publishing: which channel lists are read or refused, which
 * topics are accepted, and how a value is written as a number. Tables of inputs go straight into
 * the parsing and formatting functions, so no port is connected.
 */
#include "ports/ChannelList.h"
#include "ports/MqttPort.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ChannelListTest, ReadsNumbersAndRangesAndRefusesAnythingElse) {
    struct TCase {
        const char* Text;
        std::optional<std::vector<int>> Channels;
    };
    // An empty or blank text is a valid list of no channels, which differs from nullopt, the
    // answer to refused text. One bad part refuses the whole list: "1-999x" does not yield 1 to
    // 999.
    const TCase cases[] = {
        {"", std::vector<int>{}},
        {"   ", std::vector<int>{}},
        {"5", std::vector<int>{5}},
        {"1-8,20", std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 20}},
        {" 3 - 4 , 1 ", std::vector<int>{1, 3, 4}},
        {"7,2-3,3,7", std::vector<int>{2, 3, 7}}, // sorted, each once
        {"999", std::vector<int>{999}},
        {"998-999,1", std::vector<int>{1, 998, 999}},
        {"0", std::nullopt},
        {"1000", std::nullopt},
        {"0001", std::nullopt},
        {"-3", std::nullopt},
        {"+3", std::nullopt},
        {"8-1", std::nullopt},
        {"1-", std::nullopt},
        {"-", std::nullopt},
        {"1-2-3", std::nullopt},
        {"1,,2", std::nullopt},
        {"1,", std::nullopt},
        {",1", std::nullopt},
        {"1;2", std::nullopt},
        {"1 2", std::nullopt},
        {"a", std::nullopt},
        {"1.5", std::nullopt},
        {"1-999x", std::nullopt},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseChannelList(c.Text), c.Channels);
        // The error text must agree with the parser on each case: it is empty exactly when the
        // list parses, the empty list included.
        EXPECT_EQ(TMqttPort::PublishChannelsError(QString::fromUtf8(c.Text)).isEmpty(),
                  c.Channels.has_value());
    }
}

TEST(ChannelListTest, ChannelTopicsRefuseWildcardsAndNothing) {
    for (const char* good : {"quindra/ch", "lab/board 1/ch", " a "})
        EXPECT_TRUE(TMqttPort::ChannelTopicError(QString::fromUtf8(good)).isEmpty()) << good;
    // Blanks alone count as no topic, while " a " above passes with its outer blanks.
    for (const char* bad : {"", "  ", "quindra/#", "quindra/+/ch", "a+b"})
        EXPECT_FALSE(TMqttPort::ChannelTopicError(QString::fromUtf8(bad)).isEmpty()) << bad;
}

TEST(ChannelListTest, PublishedNumbersAreShortWithAPointAndReadBackExactly) {
    struct TCase {
        double Value;
        const char* Text;
    };
    const TCase cases[] = {
        {20, "20"},
        {0, "0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1e21, "1e+21"},
        {3.25e-7, "3.25e-07"},
        {123456.789, "123456.789"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMqttPort::PublishedNumber(c.Value), c.Text);
    // These values have long or extreme decimal forms, so the comparison is exact on purpose: one
    // digit too few would read back as a neighbouring double.
    for (const double value : {1.0 / 3, 2.0 / 3 * 1e10, std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::denorm_min(), -0.3})
        EXPECT_EQ(std::strtod(TMqttPort::PublishedNumber(value).c_str(), nullptr), value);
}

} // namespace
