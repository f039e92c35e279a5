/*
 * Drives a terminal through connecting, polling, sending, refreshing and disconnecting, with fakes
 * in place of the ports and the view. The fake hub answers with preset results and logs the
 * commands it receives, while the recording view keeps the state last shown. Tests set the hub's
 * answer, call the terminal, then compare the log and the view. Connect may finish at once or
 * leave the outcome to later PollConnection calls, and much of the checking concerns what happens
 * in between. The last tests cover repainting, blinking and the removal of references to
 * instruments.
 */
#include "CoreDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Calls logs only commands that act on the ports. The polling methods stay out of it, so a test
// can compare the exact command sequence however often the terminal polls.
class TFakeHub : public TPortHub {
public:
    // The default lets Connect finish within the call. Pending keeps the terminal connecting until
    // a test changes this and polls again.
    TConnectOutcome Outcome = TConnectOutcome::Connected;
    bool Lost = false;
    bool SendResult = true;
    TLinkCounts Links;
    int LinkPolls = 0;
    std::vector<std::string> Calls;

    void BeginConnectAll() override { Calls.emplace_back("BeginConnectAll"); }
    TConnectOutcome PollConnectAll() override { return Outcome; }
    void DisconnectAll() override { Calls.emplace_back("DisconnectAll"); }
    void StartAllReaders() override { Calls.emplace_back("StartAllReaders"); }
    bool AnyConnectionLost() override { return Lost; }
    TLinkCounts PollLinks() override {
        ++LinkPolls;
        return Links;
    }
    bool SendToPorts(int channel, std::string_view text) override {
        Calls.push_back("Send " + std::to_string(channel) + " " + std::string(text));
        return SendResult;
    }
    void HideAllResults() override { Calls.emplace_back("HideAllResults"); }
};

class TRecordingView : public TTerminalView {
public:
    std::string Caption;
    TColor Colour = 0;
    bool AliveVisible = false;
    TColor AliveColour = 0;
    bool Timers = false;
    bool Poll = false;
    bool InterfacePage = false;
    // Starts minus stops, so 0 after a disconnect shows that each start had its stop.
    int Streams = 0;
    int TerminalRefreshes = 0;
    // Counts both kinds of status display, which lets a test notice a repeated display of
    // unchanged text.
    int StatusChanges = 0;

    void ShowConnectState(const std::string& caption, TColor colour) override {
        Caption = caption;
        Colour = colour;
        ++StatusChanges;
    }
    void ShowConnectCount(const std::string& caption, int up, int total, TColor colour) override {
        // The caption still contains its %1 and %2 placeholders. The counts are appended instead
        // of filled in, so the tests see both the raw caption and the numbers.
        Caption = caption + " " + std::to_string(up) + "/" + std::to_string(total);
        Colour = colour;
        ++StatusChanges;
    }
    void SetAliveVisible(bool visible) override { AliveVisible = visible; }
    void SetAliveColor(TColor colour) override { AliveColour = colour; }
    void ShowInterfacePage() override { InterfacePage = true; }
    void StartStreams() override { ++Streams; }
    void StopStreams() override { --Streams; }
    // Covers the poll timer too. Poll on with Timers off therefore marks the phase in which ports
    // are still opening.
    void SetConnectedTimers(bool enabled) override { Timers = Poll = enabled; }
    void SetPollTimer(bool enabled) override { Poll = enabled; }
    void RefreshTerminal() override { ++TerminalRefreshes; }
};

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        Terminal.SetPorts(&Hub);
        Terminal.SetView(&View);
    }
    // Hub and View are declared before Terminal, so they are destroyed after it, and the pointers
    // the terminal was given stay valid for its whole life.
    TFakeHub Hub;
    TRecordingView View;
    TTerminal Terminal;
};

TEST_F(TerminalTest, ConnectStartsReadersTimersAndStreams) {
    Terminal.Connect();
    EXPECT_TRUE(Terminal.Connected());
    // Readers start only after the connect has succeeded. A failed attempt logs BeginConnectAll
    // alone.
    EXPECT_EQ(Hub.Calls,
              (std::vector<std::string>{"BeginConnectAll", "HideAllResults", "StartAllReaders"}));
    EXPECT_EQ(View.Caption, "Verbunden");
    EXPECT_EQ(View.Colour, clLime);
    EXPECT_TRUE(View.AliveVisible);
    EXPECT_TRUE(View.Timers);
    EXPECT_EQ(View.Streams, 1);

    // Connecting again changes nothing.
    Terminal.Connect();
    EXPECT_TRUE(Terminal.Connected());
    EXPECT_EQ(Hub.Calls.size(), 3u);

    Terminal.Disconnect();
    EXPECT_FALSE(Terminal.Connected());
    EXPECT_EQ(Hub.Calls.back(), "DisconnectAll");
    EXPECT_EQ(View.Caption, "Getrennt");
    EXPECT_EQ(View.Colour, clSilver);
    EXPECT_FALSE(View.AliveVisible);
    EXPECT_FALSE(View.Timers);
    EXPECT_EQ(View.Streams, 0);
}

TEST_F(TerminalTest, AFailedConnectStaysDisconnectedAndShowsTheInterfacePage) {
    Hub.Outcome = TConnectOutcome::Failed;
    Terminal.Connect();
    EXPECT_FALSE(Terminal.Connected());
    EXPECT_FALSE(Terminal.Connecting());
    EXPECT_EQ(View.Caption, "Getrennt");
    // A failed connect brings up the interface page and leaves both timers off, so nothing keeps
    // polling.
    EXPECT_TRUE(View.InterfacePage);
    EXPECT_FALSE(View.Timers);
    EXPECT_FALSE(View.Poll);
    EXPECT_EQ(Hub.Calls, (std::vector<std::string>{"BeginConnectAll"}));
}

TEST_F(TerminalTest, ConnectReturnsWhilePortsOpenAndThePollCollectsTheOutcome) {
    Hub.Outcome = TConnectOutcome::Pending;
    Terminal.Connect();
    EXPECT_TRUE(Terminal.Connecting());
    EXPECT_FALSE(Terminal.Connected());
    EXPECT_EQ(View.Caption, "Verbinden...");
    EXPECT_TRUE(View.Poll);
    EXPECT_FALSE(View.Timers);
    // A poll that still finds Pending changes nothing. The terminal goes on connecting until the
    // hub reports an outcome.
    Terminal.PollConnection();
    EXPECT_TRUE(Terminal.Connecting());

    Hub.Outcome = TConnectOutcome::Connected;
    Terminal.PollConnection();
    EXPECT_FALSE(Terminal.Connecting());
    EXPECT_TRUE(Terminal.Connected());
    EXPECT_EQ(View.Caption, "Verbunden");
    EXPECT_TRUE(View.Timers);
    Terminal.Disconnect();
}

TEST_F(TerminalTest, DisconnectWhileOpeningClosesThePortsOnceTheyHaveAnswered) {
    Hub.Outcome = TConnectOutcome::Pending;
    Terminal.Connect();
    Terminal.Disconnect(); // must not wait for a device that is still opening
    EXPECT_FALSE(Terminal.Connecting());
    EXPECT_EQ(View.Caption, "Getrennt");
    // The terminal already shows itself as disconnected, but DisconnectAll has not been sent
    // because the ports are still opening.
    EXPECT_EQ(Hub.Calls, (std::vector<std::string>{"BeginConnectAll"}));

    Hub.Outcome = TConnectOutcome::Connected;
    // This poll receives the late success. It must not turn into a connection: the ports are
    // closed, the poll timer stops and no streams are started.
    Terminal.PollConnection();
    EXPECT_FALSE(Terminal.Connected());
    EXPECT_EQ(Hub.Calls.back(), "DisconnectAll");
    EXPECT_FALSE(View.Poll);
    EXPECT_EQ(View.Streams, 0);
}

// A lost interface is that interface's alone: the program stays connected, the ports keep
// being polled (so the lost one comes back), and the status counts the interfaces up.
TEST_F(TerminalTest, ALostInterfaceKeepsTheProgramConnectedAndTheStatusCountsThoseUp) {
    // The first number is the interfaces up, the second the total.
    Hub.Links = {3, 3};
    Terminal.Connect();
    Terminal.PollConnection();
    ASSERT_TRUE(Terminal.Connected());
    EXPECT_EQ(View.Caption, "Verbunden");
    const int shown = View.StatusChanges;
    Terminal.PollConnection();
    EXPECT_EQ(View.StatusChanges, shown) << "an unchanged count is not shown again";

    struct TStep {
        TLinkCounts Links;
        std::string Caption;
        TColor Colour;
    };
    // The count appears only while some interface is down. With all up, the plain caption and
    // green return, whatever the total: 3 of 3 and 1 of 1 look the same.
    const TStep steps[] = {
        {{2, 3}, "%1 von %2 Schnittstellen verbunden 2/3", clOrange},
        {{1, 3}, "%1 von %2 Schnittstellen verbunden 1/3", clOrange},
        {{3, 3}, "Verbunden", clLime},
        {{0, 1}, "%1 von %2 Schnittstellen verbunden 0/1", clOrange},
        {{1, 1}, "Verbunden", clLime},
    };
    for (const TStep& step : steps) {
        Hub.Links = step.Links;
        // Lost is true in each step with an interface down, and even 0 of 1 must not end the
        // connection.
        Hub.Lost = step.Links.Up < step.Links.Total;
        const int polls = Hub.LinkPolls;
        Terminal.PollConnection();
        EXPECT_TRUE(Terminal.Connected());
        EXPECT_EQ(Hub.LinkPolls, polls + 1);
        EXPECT_EQ(View.Caption, step.Caption);
        EXPECT_EQ(View.Colour, step.Colour);
    }
    EXPECT_EQ(std::count(Hub.Calls.begin(), Hub.Calls.end(), "DisconnectAll"), 0);
    EXPECT_TRUE(View.AliveVisible);
    EXPECT_EQ(View.Streams, 1);
}

TEST_F(TerminalTest, SendReportsSuccessOnlyWhenConnectedAndAPortTookIt) {
    // Without a connection the text does not even reach the hub, so its log stays empty.
    EXPECT_FALSE(Terminal.Send(5, "#5F1;"));
    EXPECT_TRUE(Hub.Calls.empty());

    Terminal.Connect();
    EXPECT_TRUE(Terminal.Send(5, "#5F1;"));
    EXPECT_EQ(Hub.Calls.back(), "Send 5 #5F1;");
    Hub.SendResult = false;
    EXPECT_FALSE(Terminal.Send(5, "#5F2;"));
}

TEST_F(TerminalTest, ConnectWithoutInterfacesSucceeds) {
    // This terminal has no hub and no view. Connecting still succeeds, but Send returns false
    // since no port can take the text.
    TTerminal bare;
    bare.Connect();
    EXPECT_TRUE(bare.Connected());
    EXPECT_FALSE(bare.Send(1, "#1F1;"));
    bare.Disconnect();
}

TEST_F(TerminalTest, RefreshTickRepaintsChangedInstrumentsAndBlinks) {
    TEchoElement shown(Terminal, 1), quiet(Terminal, 2);
    // The elements are put into the display list by hand, so their own flag is set to match.
    shown.InDisplayList = quiet.InDisplayList = true;
    Terminal.DisplayList.Add(&shown);
    Terminal.DisplayList.Add(&quiet);
    shown.SetValue(3);

    Terminal.RefreshTick();
    EXPECT_FALSE(shown.Changed());
    EXPECT_EQ(View.AliveColour, clWhite);
    Terminal.RefreshTick();
    EXPECT_EQ(View.AliveColour, clBlack);

    // Disconnecting shows what arrived last.
    Terminal.Connect();
    // The value arrives after the last tick, so only the repaint done by Disconnect can clear the
    // changed mark.
    quiet.SetValue(4);
    Terminal.Disconnect();
    EXPECT_FALSE(quiet.Changed());
}

TEST_F(TerminalTest, AFasterRefreshRepaintsEveryTickButBlinksAtTheUsualPace) {
    TEchoElement shown(Terminal, 1);
    shown.InDisplayList = true;
    Terminal.DisplayList.Add(&shown);
    Terminal.SetRefreshInterval(50);
    std::vector<TColor> blinks;
    // Sixteen ticks at an interval of 50 cover 800, and in that span the alive colour changes just
    // twice, to white and then to black. The value changes before each tick, so every tick has
    // something to repaint.
    for (int tick = 0; tick < 16; ++tick) {
        shown.SetValue(tick);
        const TColor before = View.AliveColour;
        Terminal.RefreshTick();
        EXPECT_FALSE(shown.Changed());
        if (View.AliveColour != before)
            blinks.push_back(View.AliveColour);
    }
    EXPECT_EQ(blinks, (std::vector<TColor>{clWhite, clBlack}));
}

TEST_F(TerminalTest, ResetAndForgetLeaveNoReferenceBehind) {
    TEchoElement reader(Terminal, 4), sender(Terminal, 4, ikOutput);
    Terminal.AddDependent(4, &reader);
    Terminal.AddOutputUser(4, &sender);
    Terminal.DisplayList.Add(&reader);
    Terminal.Channel(4).Value = 9;
    Terminal.Channel(4).Text = "x";

    // A reset zeroes the value and empties the dependents, but keeps the text and the output
    // users.
    Terminal.ResetChannels();
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(4), 0);
    EXPECT_EQ(Terminal.ChannelText(4), "x");
    EXPECT_TRUE(Terminal.Channel(4).Dependents.IsEmpty());
    EXPECT_EQ(Terminal.Channel(4).OutputUsers.Count(), 1);

    Terminal.AddDependent(4, &reader);
    // Forgetting removes an element from each list that names it: here the dependents and the
    // display list for the reader, and the output users for the sender.
    Terminal.ForgetElement(&reader);
    Terminal.ForgetElement(&sender);
    EXPECT_TRUE(Terminal.Channel(4).Dependents.IsEmpty());
    EXPECT_TRUE(Terminal.Channel(4).OutputUsers.IsEmpty());
    EXPECT_TRUE(Terminal.DisplayList.IsEmpty());
}

} // namespace
