/*
 * Checks what the user sees when the interface that fed an instrument is lost. Broker stands for
 * that interface: values are decoded in its name, its LinkDown flag is set, and MarkStale then
 * marks the instruments it fed. The tests compare grabbed pictures, the tooltip and the mark
 * itself, and a table covers the wording of the age.
 */
#include "InstrumentFixture.h"

#include "instruments/base/StaleMark.h"
#include "instruments/charts/QDMultiTimeChart.h"
#include "instruments/measuring/QDNumericDisp.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QToolTip>

#include <chrono>

namespace {

using namespace std::chrono_literals;

class StaleLookTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        Sheet->Widget.show();
        Terminal.Connect(); // no interfaces: connected at once
    }
    void TearDown() override {
        Terminal.Disconnect();
        InstrumentTest::TearDown();
    }
    static TTerminal::TStaleClock::time_point Now() { return TTerminal::TStaleClock::now(); }

    TPortFilter Broker;
};

TEST_F(StaleLookTest, ADisplayFedByALostInterfaceIsGreyedUntilItsNextValue) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetSource("#120");
    display->setGeometry(0, 0, 160, 60);
    Compile();
    Terminal.DecodeLocked("#120F42;", &Broker);
    Terminal.RefreshTick();
    const QImage live = display->grab().toImage();
    EXPECT_FALSE(display->StaleMark());

    Broker.LinkDown = true;
    // A time 12 s ahead is passed in, so the age is reached without waiting; the few milliseconds
    // since the decoding are cut off in the text.
    Terminal.MarkStale(Now() + 12s);
    ASSERT_TRUE(display->StaleMark());
    EXPECT_EQ(StaleText(*display->StaleMark()), "letzter Wert vor 12 s");
    const QImage stale = display->grab().toImage();
    EXPECT_NE(stale, live);
    EXPECT_EQ(display->ValueText(), "42"); // still there to read
    const QPoint inside(display->width() / 2, display->height() / 2);
    // The event is sent directly and handled before sendEvent returns, so the tooltip can be read
    // at once without hovering.
    QHelpEvent help(QEvent::ToolTip, inside, display->mapToGlobal(inside));
    QApplication::sendEvent(display, &help);
    EXPECT_EQ(QToolTip::text(), "letzter Wert vor 12 s");
    // The tooltip is shared by the whole application and would otherwise stay for later tests.
    QToolTip::hideText();

    Broker.LinkDown = false;
    // The same 42 is decoded again, so the picture can equal the first one only if the greying is
    // completely gone.
    Terminal.DecodeLocked("#120F42;", &Broker);
    Terminal.RefreshTick();
    EXPECT_FALSE(display->StaleMark());
    EXPECT_EQ(display->grab().toImage(), live);
}

TEST_F(StaleLookTest, AChartIsMarkedWhenOnlyOneOfItsCurvesIsStale) {
    auto* chart = new TQDMultiTimeChart(Sheet.get());
    chart->SetSource("#7"); // the other curves read #5
    Compile();
    // Only channel 5 gets a value through Broker; channel 7, the source set on the chart itself,
    // gets none here.
    Terminal.DecodeLocked("#5F1;", &Broker);
    Broker.LinkDown = true;
    Terminal.MarkStale(Now());
    EXPECT_TRUE(chart->StaleMark());
}

TEST(StaleTextTest, SaysTheAgeInTheLargestSensibleUnit) {
    struct TCase {
        TStaleAge Age;
        const char* Text;
    };
    // Ages are cut, not rounded: 12.4 s reads 12 s and 125 min reads 2 h. The unit changes exactly
    // at 60 s, and NoValueYet has a text of its own.
    const TCase cases[] = {
        {0ms, "letzter Wert vor 0 s"},
        {12'400ms, "letzter Wert vor 12 s"},
        {59s, "letzter Wert vor 59 s"},
        {60s, "letzter Wert vor 1 min"},
        {125min, "letzter Wert vor 2 h"},
        {72h, "letzter Wert vor 3 Tagen"},
        {NoValueYet, "noch kein Wert empfangen"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(StaleText(c.Age), c.Text) << c.Age.count();
}

} // namespace
