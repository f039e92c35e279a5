/*
 * Checks the port list with simulated ports, each carrying a result box that records what it was
 * told to show. A connect goes from the list into a port's BeginConnect, which decides at once or
 * stays pending until the test answers for the device; the outcome then shows in the box and the
 * connection state. Texts are sent through the list by channel number, and a connected port keeps
 * those that reach it. The list takes ownership of the ports, while the tests hold plain pointers
 * to look inside them.
 */
#include "ports/PortList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class TRecordingBox : public TPortBoxObserver {
public:
    // Keeps only the latest call, so Hidden can mean never shown or hidden again.
    enum { Hidden, Green, Red } State = Hidden;
    void ShowResult(bool connected) override { State = connected ? Green : Red; }
    void HideResult() override { State = Hidden; }
};

// A port whose device is simulated: it opens or not, and accepts the whole text or not.
class TLoopPort : public TQDPort {
public:
    explicit TLoopPort(bool opens = true) : Opens(opens) { Box = &OwnBox; }
    void BeginConnect() override {
        ++ConnectCalls;
        // A slow port only reports that it is opening; the decision waits for Answer.
        if (Slow)
            SetOpening();
        else
            Decide(Opens);
    }
    // A slow device answers when the test says so.
    void Answer() { Decide(Opens); }
    void Disconnect() override {
        SetConnected(false);
        SetClosed();
    }
    bool Send(std::string_view text) override {
        if (!Connected())
            return false;
        // Recorded before the verdict, so a text the port does not accept still shows up here,
        // while a closed port records nothing.
        Sent.emplace_back(text);
        return Accepts;
    }
    bool Opens;
    bool Slow = false;
    bool Accepts = true;
    int ConnectCalls = 0;
    std::vector<std::string> Sent;
    TRecordingBox OwnBox;
};

TLoopPort* AddPort(TPortList& list, bool opens = true) {
    return static_cast<TLoopPort*>(list.Add(std::make_unique<TLoopPort>(opens)));
}

TEST(PortList, OutputFilterRoutesEachChannel) {
    TPortList list;
    TLoopPort* a = AddPort(list);
    TLoopPort* b = AddPort(list);
    a->FilterActive = true;
    a->FilterLow = 100;
    a->FilterHigh = 199;
    ASSERT_TRUE(list.ConnectAll());

    struct Case {
        int channel;
        bool toA, toB;
    };
    // Both ends of the range count as inside: 100 and 199 reach the filtered port, 200 does not.
    // Channel 10 reaches it too, although it lies below 100.
    for (const Case& c : {Case{150, true, true}, Case{250, false, true}, Case{10, true, true},
                          Case{100, true, true}, Case{199, true, true}, Case{200, false, true}}) {
        a->Sent.clear();
        b->Sent.clear();
        const std::string text = "#" + std::to_string(c.channel) + "F1;";
        // The unfiltered port takes every text, so the result is true even where the filtered one
        // is passed over.
        EXPECT_TRUE(list.SendToPorts(c.channel, text)) << c.channel;
        EXPECT_EQ(a->Sent.size(), c.toA ? 1u : 0u) << c.channel;
        EXPECT_EQ(b->Sent.size(), c.toB ? 1u : 0u) << c.channel;
        if (c.toB) {
            EXPECT_EQ(b->Sent.front(), text);
        }
    }
}

TEST(PortList, SendCountsOnlyPortsThatTookTheText) {
    TPortList list;
    TLoopPort* only = AddPort(list);
    only->FilterActive = true;
    only->FilterLow = 100;
    only->FilterHigh = 199;
    list.ConnectAll();
    EXPECT_FALSE(list.SendToPorts(250, "#250F1;"));

    // Channel 150 passes the filter, so this time the false comes from the port not accepting the
    // text.
    only->Accepts = false;
    EXPECT_FALSE(list.SendToPorts(150, "#150F1;"));

    list.DisconnectAll();
    // Accepting again, and with a channel the filter lets through, the port can only fail because
    // it is closed.
    only->Accepts = true;
    EXPECT_FALSE(list.SendToPorts(10, "#10F1;")); // a closed port takes nothing

    TPortList empty;
    // With no ports nothing can fail to connect, but nothing can take a text either.
    EXPECT_TRUE(empty.ConnectAll());
    EXPECT_FALSE(empty.SendToPorts(10, "#10F1;"));
}

TEST(PortList, ConnectAllTriesEveryPortAndFailsAsAWhole) {
    TPortList list;
    TLoopPort* first = AddPort(list);
    // The failing port sits in the middle, so the third one's connect call shows that the list
    // does not stop at the first failure.
    TLoopPort* broken = AddPort(list, false);
    TLoopPort* third = AddPort(list);

    EXPECT_FALSE(list.ConnectAll());
    for (TLoopPort* p : {first, broken, third}) {
        EXPECT_EQ(p->ConnectCalls, 1);
        EXPECT_FALSE(p->Connected());
    }
    // The boxes keep each port's own answer even though the failure has closed them all.
    EXPECT_EQ(first->OwnBox.State, TRecordingBox::Green);
    EXPECT_EQ(broken->OwnBox.State, TRecordingBox::Red);
    EXPECT_EQ(third->OwnBox.State, TRecordingBox::Green);

    list.HideAllResults();
    EXPECT_EQ(first->OwnBox.State, TRecordingBox::Hidden);
}

TEST(PortList, BeginConnectAllDecidesOnlyWhenEveryPortHasAnswered) {
    TPortList list;
    TLoopPort* quick = AddPort(list);
    TLoopPort* slow = AddPort(list);
    slow->Slow = true;
    list.BeginConnectAll();
    EXPECT_EQ(list.PollConnectAll(), TConnectOutcome::Pending);
    EXPECT_EQ(quick->OwnBox.State, TRecordingBox::Green); // each box shows its own answer
    EXPECT_EQ(slow->OwnBox.State, TRecordingBox::Hidden);
    slow->Answer();
    EXPECT_EQ(list.PollConnectAll(), TConnectOutcome::Connected);
    list.DisconnectAll();

    // Slow is still set, so the second round also stays pending until Answer, which now reports a
    // failure.
    slow->Opens = false;
    list.BeginConnectAll();
    slow->Answer();
    EXPECT_EQ(list.PollConnectAll(), TConnectOutcome::Failed);
    EXPECT_FALSE(quick->Connected()); // a failure closes every port
    EXPECT_EQ(slow->OwnBox.State, TRecordingBox::Red);
}

TEST(PortList, ConnectionTestShowsResultsAndLeavesAllClosed) {
    TPortList list;
    TLoopPort* good = AddPort(list);
    TLoopPort* bad = AddPort(list, false);

    list.ConnectionTest(true); // the program is connected: no test
    EXPECT_EQ(good->ConnectCalls, 0);

    list.ConnectionTest(false);
    // Green here is the result of the test, not the present state: the port is closed again.
    EXPECT_EQ(good->OwnBox.State, TRecordingBox::Green);
    EXPECT_EQ(bad->OwnBox.State, TRecordingBox::Red);
    EXPECT_FALSE(good->Connected());
}

TEST(PortList, TerminalPortIsExclusiveAndPortsAreFreed) {
    TPortList list;
    TLoopPort* a = AddPort(list);
    TLoopPort* b = AddPort(list);
    // Counts from 1, so 2 picks the second port and 0 picks none; IndexOf below counts from 0.
    list.SetTerminalPort(2);
    EXPECT_FALSE(a->ShowInTerminal);
    EXPECT_TRUE(b->ShowInTerminal);
    list.SetTerminalPort(0);
    EXPECT_FALSE(b->ShowInTerminal);

    list.Remove(a);
    EXPECT_EQ(list.Count(), 1);
    // The remaining port moves up from index 1 to 0.
    EXPECT_EQ(list.IndexOf(b), 0);

    bool told = false;
    QObject::connect(&list, &TPortList::PortsFreed, [&] { told = true; });
    list.FreeAllPorts();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(told);
}

} // namespace
