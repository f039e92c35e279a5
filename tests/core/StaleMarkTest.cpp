#include "CoreDoubles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Records the stale marks it is given; a sub-element hands them to its owner.
class TMarkedElement : public TEchoElement {
public:
    using TEchoElement::TEchoElement;
    TMarkedElement* Owner = nullptr;
    std::optional<TStaleAge> Mark;
    int Calls = 0;
    TElementCore* StaleOwner() override { return Owner ? static_cast<TElementCore*>(Owner) : this; }
    void ShowStale(std::optional<TStaleAge> age) override {
        Mark = age;
        ++Calls;
    }
};

// A clock the test steps: decoding stamps with it, and the checks are told it.
std::atomic<std::int64_t> FakeNs{0};
std::int64_t FakeClock() {
    return FakeNs.load();
}

class StaleMarkTest : public ::testing::Test {
protected:
    void SetUp() override {
        FakeNs = std::chrono::nanoseconds(100h).count();
        Terminal.SetStampClock(&FakeClock);
        Terminal.Connect(); // no interfaces: connects at once
    }

    void Feed(const std::string& frame, const TPortFilter* port) {
        Terminal.DecodeLocked(frame, port);
    }
    static void Step(std::chrono::nanoseconds by) { FakeNs += by.count(); }
    static TTerminal::TStaleClock::time_point Now() {
        return TTerminal::TStaleClock::time_point(std::chrono::nanoseconds(FakeNs.load()));
    }
    void Check() { Terminal.MarkStale(Now()); }

    TTerminal Terminal;
    TPortFilter Broker, Serial;
};

TEST_F(StaleMarkTest, ALostInterfaceMarksItsChannelsUntilTheirNextValue) {
    Feed("#101F1;", &Broker);
    Feed("#102F2;", &Serial);
    Feed("#103SHallo;", &Broker);
    Feed("#104F4;", nullptr); // typed in
    Check();
    for (int channel : {101, 102, 103, 104})
        EXPECT_FALSE(Terminal.StaleAge(channel)) << channel;

    Broker.LinkDown = true;
    Step(12s);
    Check();
    EXPECT_EQ(Terminal.StaleAge(101), 12s);
    EXPECT_EQ(Terminal.StaleAge(103), 12s); // strings too
    EXPECT_FALSE(Terminal.StaleAge(102));
    EXPECT_FALSE(Terminal.StaleAge(104));

    // Back up: the values are still the old ones until new ones come.
    Broker.LinkDown = false;
    Step(1s);
    Check();
    EXPECT_EQ(Terminal.StaleAge(101), 13s);
    Feed("#101F5;", &Broker);
    Check();
    EXPECT_FALSE(Terminal.StaleAge(101));
    EXPECT_TRUE(Terminal.StaleAge(103));

    // A value from another interface clears the mark while the lost one is still away.
    Broker.LinkDown = true;
    Check();
    EXPECT_TRUE(Terminal.StaleAge(101));
    Feed("#101F6;", &Serial);
    Check();
    EXPECT_FALSE(Terminal.StaleAge(101));
}

TEST_F(StaleMarkTest, TheTimeoutMarksIdleChannelsOnlyAndIsOffByDefault) {
    Check(); // connected from here
    Feed("#201F1;", &Serial);
    Step(1h);
    Check();
    EXPECT_FALSE(Terminal.StaleAge(201)) << "off by default";

    Terminal.SetStaleAfter(10s);
    struct TCase {
        std::chrono::seconds Step;
        bool FeedFresh; // channel 202 gets a value before the check
        bool IdleStale;
        bool FreshStale;
    };
    const TCase cases[] = {
        {0s, true, true, false}, {9s, true, true, false}, {9s, false, true, false},
        {2s, false, true, true}, {1s, true, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Step.count());
        Step(c.Step);
        if (c.FeedFresh)
            Feed("#202F2;", &Serial);
        Check();
        EXPECT_EQ(Terminal.StaleAge(201).has_value(), c.IdleStale);
        EXPECT_EQ(Terminal.StaleAge(202).has_value(), c.FreshStale);
    }
    // A channel never set counts from the connect, and says it has no value yet.
    EXPECT_EQ(Terminal.StaleAge(203), NoValueYet);
}

TEST_F(StaleMarkTest, InstrumentsShowTheOldestOfTheirChannelsAndLoseTheMarkWithNewValues) {
    TMarkedElement chart(Terminal, 301), curve(Terminal, 302), other(Terminal, 303);
    curve.Owner = &chart; // a second curve: a sub-element of the chart
    Terminal.AddDependent(301, &chart);
    Terminal.AddDependent(302, &curve);
    Terminal.AddDependent(303, &other);
    Check();
    Feed("#302F1;", &Broker);
    Feed("#301F1;", &Serial);
    Feed("#303F1;", &Serial);

    Broker.LinkDown = true;
    Step(30s);
    Check();
    EXPECT_EQ(chart.Mark, 30s);
    EXPECT_EQ(curve.Calls, 0) << "sub-elements are shown by their owner";
    EXPECT_FALSE(other.Mark);
    EXPECT_EQ(other.Calls, 0);

    // The timeout marks the others as well; the chart shows its older channel.
    Terminal.SetStaleAfter(5s);
    Feed("#301F2;", &Serial);
    Step(10s);
    Check();
    EXPECT_EQ(other.Mark, 40s);
    EXPECT_EQ(chart.Mark, 40s);

    Terminal.SetStaleAfter(0s);
    Broker.LinkDown = false;
    Feed("#302F2;", &Broker);
    Check();
    EXPECT_FALSE(chart.Mark);
    EXPECT_FALSE(other.Mark);

    // Disconnecting takes every mark away; a freed instrument is never called again.
    Broker.LinkDown = true;
    Check();
    EXPECT_TRUE(chart.Mark);
    Terminal.ForgetElement(&other);
    Terminal.Disconnect();
    EXPECT_FALSE(chart.Mark);
    EXPECT_FALSE(Terminal.StaleAge(302));
    const int calls = other.Calls;
    Terminal.Connect();
    Terminal.SetStaleAfter(1s);
    Check(); // silent channels count from the connect
    EXPECT_FALSE(chart.Mark);
    Step(1h);
    Check();
    EXPECT_EQ(other.Calls, calls);
    EXPECT_TRUE(chart.Mark);
}

TEST_F(StaleMarkTest, AfterADisconnectNoChannelRefersToAnInterfaceThatMayBeFreed) {
    {
        TPortFilter gone;
        Feed("#401F1;", &gone);
        Terminal.Disconnect();
    }
    Terminal.Connect();
    Check(); // would read the freed interface (ASan) if it were kept
    EXPECT_FALSE(Terminal.StaleAge(401));
}

} // namespace
