/*
 * Tests the time charts from their settings to the exported file. Samples enter through
 * TakeSample, either from the helper Samples with computed times or from the running clock, and
 * become points of the curves at the next UpdateDisplay, which also moves the visible page. The
 * fixture makes its sheet the current host and offers Load and Keys, which pass key lines through
 * a load set by way of the global CurrentObject. A derived fixture repeats the export tests with
 * both decimal separators, and two plain tests cover the file suffix and the bounded sample queue.
 */
#include "InstrumentFixture.h"

#include "instruments/InstrumentKinds.h"
#include "instruments/base/SampleQueue.h"
#include "instruments/charts/ChartExport.h"
#include "instruments/charts/QDMultiTimeChart.h"
#include "instruments/charts/QDTimeChart.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "support/BothSeparators.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TFLSet& SetNamed(const char* section) {
    // The result of Find is dereferenced unchecked, so the section must be a registered one.
    return *InstrumentLoadSets().Find(section);
}

class TimeChartTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        SetNamed("QDTIMECHART");
        // ElemCreate and Duplicate are called without a sheet, so the host is set beforehand;
        // TearDown clears it before the base class cleans up.
        SetCurrentHost(Sheet.get());
        Sheet->Widget.show();
    }
    void TearDown() override {
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }

    // n samples at the chart's period, as its clock would take them, then one refresh.
    static void Samples(TTimeChartBase& chart, int n, int& taken) {
        // Times are computed from the running count, not added up, so rounding errors do not grow.
        // The caller keeps `taken` between calls, so the next batch continues where the last one
        // ended; the first sample lies one period after zero.
        const double periodMs = chart.GetSamplePeriod() * 1000;
        for (int i = 0; i < n; ++i) {
            ++taken;
            chart.TakeSample(std::llround(taken * periodMs));
        }
        chart.UpdateDisplay();
    }

    // Loads key lines into an instrument through its load set.
    static void Load(TFLSet& set, TQDElement* element, const std::vector<std::string>& lines) {
        // An entry's Load and Save take no element; they work on CurrentObject, which must
        // therefore be set before the first entry is used.
        CurrentObject = FLObject(element);
        for (const std::string& line : lines) {
            TFLEintrag* entry = set.EntryFor(line);
            // This leaves only the helper when it fails, and the calling test runs on with the
            // remaining lines not loaded.
            ASSERT_NE(entry, nullptr) << line;
            entry->Load(line);
        }
    }
    template <class T> static std::vector<std::string> Keys(TFLSet& set, T* element) {
        CurrentObject = FLObject(element);
        std::vector<std::string> lines;
        for (const auto& entry : set.Entries())
            if (entry->Saved)
                lines.push_back(entry->Name() + " " + entry->Save());
        return lines;
    }
};

TEST_F(TimeChartTest, SettersClampPeriodTicksAndKeepRanges) {
    auto* chart = new TQDTimeChart(Sheet.get());
    struct PeriodCase {
        double entered;
        double stored;
    };
    // Periods are held to 0.01..60 s; NaN, tested below, ends at the lower limit too.
    for (const PeriodCase& c :
         std::vector<PeriodCase>{{0.005, 0.01}, {100, 60}, {0.5, 0.5}, {-3, 0.01}}) {
        chart->SetSamplePeriod(c.entered);
        EXPECT_DOUBLE_EQ(chart->GetSamplePeriod(), c.stored) << c.entered;
    }
    chart->SetSamplePeriod(std::nan(""));
    EXPECT_DOUBLE_EQ(chart->GetSamplePeriod(), 0.01);

    // A minimum past the maximum carries the maximum along by the old range.
    chart->SetXMin(30);
    EXPECT_DOUBLE_EQ(chart->GetXMin(), 30);
    EXPECT_DOUBLE_EQ(chart->GetXMax(), 50);
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 30);
    EXPECT_DOUBLE_EQ(chart->VisibleXMax(), 50);
    // The same rule in the other direction: 0..10 with a new maximum of -5 becomes -15..-5.
    chart->SetYMax(-5);
    EXPECT_DOUBLE_EQ(chart->GetYMin(), -15);
    EXPECT_DOUBLE_EQ(chart->GetYMax(), -5);

    struct TickCase {
        int entered;
        int stored;
    };
    for (const TickCase& c : std::vector<TickCase>{{0, 1}, {7, 7}, {500, 100}, {-4, 1}}) {
        chart->SetTicksX(c.entered);
        chart->SetTicksY(c.entered);
        EXPECT_EQ(chart->GetTicksX(), c.stored);
        EXPECT_EQ(chart->GetTicksY(), c.stored);
    }
}

TEST_F(TimeChartTest, BadValuesFromAFileAreClampedAndRangesStayDrawable) {
    TFLSet& set = SetNamed("QDTIMECHART");
    auto* chart = new TQDTimeChart(Sheet.get());
    // Both ranges arrive empty. For Y this is harder to mend, because adding a small width such as
    // 10 to 1E300 changes nothing in a double.
    Load(set, chart,
         {"dutycycle 0,001", "scaleTMin 5", "scaleTMax 5", "scaleYMin 1E300", "scaleYMax 1E300",
          "spacing x=0 y=1000"});
    EXPECT_DOUBLE_EQ(chart->GetSamplePeriod(), 0.01);
    EXPECT_LT(chart->GetXMin(), chart->GetXMax());
    EXPECT_LT(chart->GetYMin(), chart->GetYMax());
    // The width must be finite as well, not just positive, for positions to be computed from it.
    EXPECT_TRUE(std::isfinite(chart->GetYMax() - chart->GetYMin()));
    EXPECT_EQ(chart->GetTicksX(), 1);
    EXPECT_EQ(chart->GetTicksY(), 100);
}

TEST_F(TimeChartTest, KeysRoundTripAndDuplicateCopiesEverySetting) {
    struct Case {
        const char* section;
        std::vector<std::string> lines;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases{
        {"QDTIMECHART",
         {"denom \"Temperatur\"", "source \"#3*2\"", "unit \"°C\"", "showName true",
          "showUnit true", "dutycycle 0,5", "scaleTMin 10", "scaleTMax 70", "scaleYMin -5",
          "scaleYMax 5", "spacing x=8 y=3", "curveColor $00112233", "curveBackColor $00445566"},
         {"denom", "source", "unit", "position", "size", "showName", "showSource", "showUnit",
          "dutycycle", "scaleTMin", "scaleTMax", "scaleYMin", "scaleYMax", "spacing", "bckGndColor",
          "curveBackColor", "curveColor", "frameColor", "framewidth"}},
        {"QDMULTITIMECHART",
         {"denom \"Vier\"", "source1 \"#1\"", "source2 \"#2\"", "source3 \"\"", "source4 \"#4*2\"",
          "source3Active false", "curve4Color $00ABCDEF", "dutycycle 1", "spacing x=4 y=9"},
         {"denom",         "source1",        "source2",       "source3",       "source4",
          "unit",          "position",       "size",          "showName",      "showUnit",
          "source1Active", "source2Active",  "source3Active", "source4Active", "dutycycle",
          "scaleTMin",     "scaleTMax",      "scaleYMin",     "scaleYMax",     "spacing",
          "bckGndColor",   "curveBackColor", "curve1Color",   "curve2Color",   "curve3Color",
          "curve4Color",   "frameColor",     "framewidth"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        TFLSet& set = SetNamed(c.section);
        const TInstrumentKind* kind = nullptr;
        for (const auto& k : InstrumentKinds())
            if (k.Section == c.section)
                kind = &k;
        ASSERT_NE(kind, nullptr);
        TQDElement* original = ElemCreate(*kind);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(original->QDFileLoadSet, &set);
        Load(set, original, c.lines);
        // Moves the original away from 0, so that the position given to the copy can be told from
        // the original's.
        original->SetLeft(40);

        const auto keys = Keys(set, original);
        std::vector<std::string> names;
        for (const std::string& line : keys)
            names.push_back(line.substr(0, line.find(' ')));
        // The order counts too: these are the names in the order in which the set writes them.
        EXPECT_EQ(names, c.names);
        // Each loaded line must come back character for character, including the comma in "0,5"
        // and the quotes.
        for (const std::string& line : c.lines)
            EXPECT_NE(std::find(keys.begin(), keys.end(), line), keys.end()) << line;

        TQDElement* copy = original->Duplicate();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetLeft(), 0);
        // A copy starts at left 0. With the position made equal, any remaining difference in the
        // keys is a setting that was not copied.
        copy->SetLeft(40);
        EXPECT_EQ(Keys(set, copy), keys);
    }
}

TEST_F(TimeChartTest, TheViewPagesAfterTheSampleThatPassesItsEnd) {
    auto* chart = new TQDTimeChart(Sheet.get());
    int taken = 0;
    Samples(*chart, 100, taken);
    // 100 times 0.2 adds up to just below 20.
    EXPECT_LT(chart->SampleTime(), 20.0);
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 0);
    EXPECT_DOUBLE_EQ(chart->VisibleXMax(), 20);
    // Sample 101 lies at 20.2 s, past the end at 20, and turns the page.
    Samples(*chart, 1, taken);
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 20);
    EXPECT_DOUBLE_EQ(chart->VisibleXMax(), 40);
    EXPECT_EQ(chart->PointCount(0), 101);

    // A refresh without samples changes nothing; a stalled GUI catches up all pages at once.
    chart->UpdateDisplay();
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 20);
    // Now 351 samples reach 70.2 s, so a single refresh has to go from page 20..40 to 60..80.
    Samples(*chart, 250, taken);
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 60);
    EXPECT_DOUBLE_EQ(chart->VisibleXMax(), 80);
    // More than 100 samples between two refreshes all reach the chart.
    EXPECT_EQ(chart->PointCount(0), 351);

    chart->ResetValue();
    EXPECT_EQ(chart->PointCount(0), 0);
    EXPECT_DOUBLE_EQ(chart->SampleTime(), 0);
    EXPECT_DOUBLE_EQ(chart->VisibleXMin(), 0);
    EXPECT_DOUBLE_EQ(chart->VisibleXMax(), 20);
}

TEST_F(TimeChartTest, ZoomingByMouseHoldsThePagingUntilTheViewReturns) {
    auto* chart = new TQDTimeChart(Sheet.get());
    chart->SetWidth(400);
    chart->SetHeight(300);
    int taken = 0;
    Samples(*chart, 50, taken);
    QWidget* plot = chart->ChartWidget();
    // The drags below are given in pixels, so the plot is painted at its new size and pending
    // events are handled first.
    plot->repaint();
    QTest::qWait(0);

    struct Return {
        const char* how;
        bool doubleClick;
    };
    for (const Return& way :
         std::vector<Return>{{"double-click", true}, {"leftward drag", false}}) {
        SCOPED_TRACE(way.how);
        // The second round starts on the page the first one returned to, since chart and sample
        // count are carried on.
        const double pageMin = chart->VisibleXMin();
        // A rightward drag zooms into the rectangle.
        QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(120, 60));
        QTest::mouseMove(plot, QPoint(220, 160));
        QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(220, 160));
        ASSERT_TRUE(chart->Zoomed());
        EXPECT_GT(chart->VisibleXMin(), pageMin);
        EXPECT_LT(chart->VisibleXMax() - chart->VisibleXMin(), 20);
        const double zoomMin = chart->VisibleXMin();

        // Two pages pass while zoomed: the view stays.
        Samples(*chart, 200, taken);
        EXPECT_DOUBLE_EQ(chart->VisibleXMin(), zoomMin);

        if (way.doubleClick) {
            QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(150, 100));
        } else {
            QTest::mousePress(plot, Qt::LeftButton, {}, QPoint(220, 160));
            QTest::mouseMove(plot, QPoint(120, 60));
            QTest::mouseRelease(plot, Qt::LeftButton, {}, QPoint(120, 60));
        }
        EXPECT_FALSE(chart->Zoomed());
        // Every page missed is added at once.
        EXPECT_LE(chart->VisibleXMin(), chart->SampleTime());
        EXPECT_GE(chart->VisibleXMax(), chart->SampleTime());
        // The view must land on a whole page: after 50 s of samples it is 40..60, in the second
        // round after 90 s it is 80..100.
        EXPECT_DOUBLE_EQ(std::fmod(chart->VisibleXMin(), 20), 0);
        EXPECT_DOUBLE_EQ(chart->VisibleYMin(), 0);
        EXPECT_DOUBLE_EQ(chart->VisibleYMax(), 10);
    }
    EXPECT_FALSE(plot->toolTip().isEmpty());
}

TEST_F(TimeChartTest, FourCurvesOfTheMultiChartLieTwoApartAndAktivOnlyHides) {
    auto* chart = new TQDMultiTimeChart(Sheet.get());
    Compile();
    ASSERT_TRUE(chart->Valid);
    ASSERT_TRUE(Terminal.DecodeLocked("#5F3;", nullptr));
    int taken = 0;
    Samples(*chart, 5, taken);
    for (int curve = 0; curve < 4; ++curve) {
        ASSERT_EQ(chart->PointCount(curve), 5);
        // The default formulas add 0, 2, 4 and 6 to channel 5, so a value of 3 gives 3, 5, 7 and
        // 9.
        EXPECT_DOUBLE_EQ(chart->PointAt(curve, 4).second, 3 + 2 * curve) << curve;
        EXPECT_DOUBLE_EQ(chart->PointAt(curve, 4).first, 1.0);
    }

    // SetActive counts curves from 1, CurveShown and PointCount from 0: curve 3 here is index 2
    // below.
    chart->SetActive(3, false);
    EXPECT_FALSE(chart->CurveShown(2));
    EXPECT_TRUE(chart->CurveShown(1));
    Samples(*chart, 3, taken);
    EXPECT_EQ(chart->PointCount(2), 8); // sampling goes on while hidden
    chart->SetActive(3, true);
    EXPECT_TRUE(chart->CurveShown(2));
}

TEST_F(TimeChartTest, MultiChartFrameShowsTheCompileStateOfAllFourFormulas) {
    struct Case {
        const char* name;
        std::vector<std::string> formulas;
        TColor frame;
    };
    // A single empty formula does no harm, a single wrong one marks the whole chart, and the empty
    // colour appears only when all four are empty.
    const std::vector<Case> cases{
        {"all good", {"#5", "#5+2", "#5+4", "#5+6"}, TQDElement::ValidColor},
        {"empty fourth", {"#5", "#5+2", "#5+4", ""}, TQDElement::ValidColor},
        {"wrong second", {"#5", "#5+", "#5+4", "#5+6"}, TQDElement::InvalidColor},
        {"all empty", {"", "", "", ""}, TQDElement::EmptyColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* chart = new TQDMultiTimeChart(Sheet.get());
        for (int curve = 1; curve <= 4; ++curve)
            chart->SetFormula(curve, c.formulas[static_cast<std::size_t>(curve - 1)]);
        Compile();
        chart->MarkCompileState();
        EXPECT_EQ(chart->FramePenColor(), c.frame);
        // Freed in each round, so that the next Compile does not meet the charts of earlier rows.
        FreeElement(chart);
    }
}

TEST_F(TimeChartTest, DeletingAMultiChartRemovesItsInputsFromTheSheet) {
    auto* chart = new TQDMultiTimeChart(Sheet.get());
    // One multi chart alone accounts for four elements on the sheet.
    EXPECT_EQ(Sheet->Elements.size(), 4u);
    EXPECT_EQ(chart->GetFormula(3), "#5+4");
    chart->StreamStart(); // a running clock must not outlive the inputs
    FreeElement(chart);
    EXPECT_TRUE(Sheet->Elements.empty());
}

TEST_F(TimeChartTest, TheClockSamplesWhileStreamingAndContinuesAfterAPause) {
    auto* chart = new TQDTimeChart(Sheet.get());
    chart->SetSamplePeriod(0.01);
    chart->StreamStart();
    ASSERT_TRUE(WaitFor([&] {
        // Samples from the clock count as points only after a refresh, so the condition refreshes
        // before it looks.
        chart->UpdateDisplay();
        return chart->PointCount(0) >= 3;
    }));
    chart->StreamStop();
    // Takes in samples still waiting when the clock stopped; without this they could be counted
    // below as taken after the restart.
    chart->UpdateDisplay();
    const int count = chart->PointCount(0);
    const double last = chart->PointAt(0, count - 1).first;
    chart->StreamStart();
    ASSERT_TRUE(WaitFor([&] {
        chart->UpdateDisplay();
        return chart->PointCount(0) > count;
    }));
    chart->StreamStop();
    // Index `count` is the first point after the pause, and its time must not lie before the last
    // one.
    EXPECT_GE(chart->PointAt(0, count).first, last);
}

TEST_F(TimeChartTest, NonFiniteValuesBecomeGapsNotLinesToInfinity) {
    auto* chart = new TQDTimeChart(Sheet.get());
    int taken = 0;
    const double values[] = {1, std::numeric_limits<double>::infinity(), std::nan(""),
                             -std::numeric_limits<double>::infinity(), 2};
    for (double value : values) {
        // Calls the base class version by name, whatever a derived class does in its own SetValue.
        chart->TElementCore::SetValue(value);
        Samples(*chart, 1, taken);
    }
    ASSERT_EQ(chart->PointCount(0), 5);
    EXPECT_DOUBLE_EQ(chart->PointAt(0, 0).second, 1);
    // The bad samples keep their places as NaN, so the count stays 5 and the later points keep
    // their times.
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(std::isnan(chart->PointAt(0, i).second)) << i;
    EXPECT_DOUBLE_EQ(chart->PointAt(0, 4).second, 2);
    chart->ChartWidget()->grab(); // draws without trouble
}

TEST_F(TimeChartTest, HistoryIsBoundedAndKeepsTheNewestPoints) {
    auto* chart = new TQDTimeChart(Sheet.get());
    chart->SetSamplePeriod(0.01);
    // Just above the largest number of points allowed, so that old ones have to be dropped. The
    // loop's total / 4 + 1 makes up for the division's remainder, and four chunks reach at least
    // this total.
    const int total = TTimeChartBase::HistoryLimit + TTimeChartBase::HistoryBlock + 5;
    int taken = 0;
    // In a few large refreshes, as after a stalled GUI.
    for (int chunk = 0; chunk < 4; ++chunk)
        Samples(*chart, total / 4 + 1, taken);
    // The count may lie anywhere between the limit and one block more, so the test does not rely
    // on an exact number.
    EXPECT_LE(chart->PointCount(0), TTimeChartBase::HistoryLimit + TTimeChartBase::HistoryBlock);
    EXPECT_GE(chart->PointCount(0), TTimeChartBase::HistoryLimit);
    const int last = chart->PointCount(0) - 1;
    EXPECT_DOUBLE_EQ(chart->PointAt(0, last).first, std::llround(taken * 10.0) / 1000.0);
    // Consecutive: nothing in between was lost.
    EXPECT_NEAR(chart->PointAt(0, last).first - chart->PointAt(0, 0).first, last * 0.01, 1e-6);
}

class ChartDataTest : public TimeChartTest, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override {
        TimeChartTest::SetUp();
        SetDecimalSeparator(GetParam());
    }
    void TearDown() override {
        // The separator is global, so the comma is put back for the tests that follow.
        SetDecimalSeparator(',');
        TimeChartTest::TearDown();
    }
};

TEST_P(ChartDataTest, SavedPointsAndPictureCanBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* chart = new TQDMultiTimeChart(Sheet.get());
    Compile();
    // The received text has a comma in both runs; only the written file follows the separator
    // under test.
    Terminal.DecodeLocked("#5F1,5;", nullptr);
    int taken = 0;
    Samples(*chart, 2, taken);

    const QString csv = dir.filePath("daten.csv");
    ASSERT_TRUE(SaveChartData(*chart, csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string sep(1, GetParam());
    // Columns are parted by semicolons, so a decimal comma cannot be taken for a new column. The
    // rows are the samples at 0.2 s and 0.4 s, with 1.5, 3.5, 5.5 and 7.5 for the four curves.
    const std::string expected = "Zeit;Kurve 1;Kurve 2;Kurve 3;Kurve 4\r\n0" + sep + "2;1" + sep +
                                 "5;3" + sep + "5;5" + sep + "5;7" + sep + "5\r\n0" + sep + "4;1" +
                                 sep + "5;3" + sep + "5;5" + sep + "5;7" + sep + "5\r\n";
    EXPECT_EQ(file.readAll().toStdString(), expected);

    const QString png = dir.filePath("bild.png");
    ASSERT_TRUE(SaveChartImage(*chart, png));
    EXPECT_FALSE(QImage(png).isNull());
    // The directory does not exist, and the failure must be reported by the return value.
    EXPECT_FALSE(SaveChartData(*chart, dir.filePath("fehlt/daten.csv")));
}

TEST_P(ChartDataTest, AnExportLargerThanOneWriteHoldsEveryPointOnceInOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* chart = new TQDTimeChart(Sheet.get());
    chart->SetSamplePeriod(0.01);
    int taken = 0;
    Samples(*chart, 20'000, taken); // about 180 KiB: several buffered writes

    const QString csv = dir.filePath("daten.csv");
    ASSERT_TRUE(SaveChartData(*chart, csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // Makes sure that the file really is longer than two blocks of 64 KiB; otherwise the test
    // would not show what happens between writes.
    ASSERT_GT(text.size(), 2 * (1 << 16));
    QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.takeLast(), QByteArray()); // the last line ends too
    // One heading line, then one line for each point.
    ASSERT_EQ(lines.size(), 1 + chart->PointCount(0));
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray time = lines[i].left(lines[i].indexOf(';')).replace(',', '.');
        // Line i holds point i - 1 because of the heading. A fatal check stops at the first
        // mismatch, where a single shift would otherwise report thousands of lines.
        ASSERT_DOUBLE_EQ(time.toDouble(), chart->PointAt(0, i - 1).first) << "line " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, ChartDataTest, ::testing::Values(',', '.'), SeparatorName);

TEST(ChartExportTest, ABareNameGetsTheSuffixAndAnyOtherKeepsItsOwn) {
    const struct {
        const char* given;
        // The last row has a dot in a directory name, which must not be taken for a suffix of the
        // file.
        const char* saved;
    } cases[] = {{"/tmp/daten", "/tmp/daten.csv"},
                 {"/tmp/daten.csv", "/tmp/daten.csv"},
                 {"/tmp/daten.CSV", "/tmp/daten.CSV"},
                 {"/tmp/daten.txt", "/tmp/daten.txt"},
                 {"/tmp/v1.2/daten", "/tmp/v1.2/daten.csv"}};
    for (const auto& c : cases)
        EXPECT_EQ(WithDefaultSuffix(QString::fromUtf8(c.given), QStringLiteral("csv")), c.saved);
}

TEST(SampleQueueTest, NothingIsLostBelowTheBoundAndTheOldestGoBeyondIt) {
    TSampleQueue<int> queue(5);
    for (int i = 1; i <= 4; ++i)
        queue.Push(i);
    EXPECT_EQ(queue.Dropped(), 0u);
    EXPECT_EQ(queue.TakeAll(), (std::deque<int>{1, 2, 3, 4}));
    EXPECT_EQ(queue.Waiting(), 0u);
    // The queue was emptied above, so of these eight values the bound of 5 pushes out 1, 2 and 3
    // and keeps 4 to 8.
    for (int i = 1; i <= 8; ++i)
        queue.Push(i);
    EXPECT_EQ(queue.Dropped(), 3u);
    EXPECT_EQ(queue.TakeAll(), (std::deque<int>{4, 5, 6, 7, 8}));
    queue.ResetDropped();
    EXPECT_EQ(queue.Dropped(), 0u);
}

} // namespace
