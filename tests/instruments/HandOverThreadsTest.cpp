/*
 * Runs one producer thread against the display side: it pushes the numbers 1 to 200000 into a
 * recorder and a chart while the test thread keeps calling UpdateDisplay on both. Afterwards the
 * chart's points and the lines of the recorder's file must each show the same unbroken sequence.
 */
#include "InstrumentFixture.h"

#include "instruments/charts/QDTimeChart.h"
#include "instruments/extended/QDFileRec.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <string>
#include <thread>

namespace {

using HandOverThreadsTest = InstrumentTest;

// A reader thread feeds a recorder and a chart as fast as it can while the GUI thread drains
// both: every value arrives exactly once and in order.
TEST_F(HandOverThreadsTest, NoValueIsLostOrDuplicatedBetweenReaderAndDisplay) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto* recorder = new TQDFileRec(Sheet.get());
    recorder->SetFileName(dir.filePath("werte.txt").toStdString());
    auto* chart = new TQDTimeChart(Sheet.get());
    recorder->StreamStart();
    ASSERT_FALSE(recorder->HasError());

    constexpr int Count = 200'000;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int i = 1; i <= Count; ++i) {
            recorder->SetValue(i);
            // The qualified call runs the base version and bypasses any override in the chart. It
            // comes first, since TakeSample records the value set before it.
            chart->TElementCore::SetValue(i);
            chart->TakeSample(i);
        }
        done.store(true);
    });
    while (!done.load()) {
        recorder->UpdateDisplay();
        chart->UpdateDisplay();
    }
    reader.join();
    recorder->StreamStop();
    // The loop may end with samples still waiting, so one last pass after join collects them.
    chart->UpdateDisplay();

    ASSERT_EQ(chart->PointCount(0), Count);
    for (int i = 0; i < Count; ++i) {
        const auto [time, value] = chart->PointAt(0, i);
        ASSERT_EQ(value, i + 1);
        // TakeSample(1) comes back as 0.001.
        ASSERT_EQ(time, (i + 1) / 1000.0);
    }

    QFile file(dir.filePath("werte.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    file.readLine(); // the start line
    int expected = 0;
    while (!file.atEnd()) {
        ++expected;
        const std::string line = file.readLine().toStdString();
        const std::string number = std::to_string(expected);
        ASSERT_EQ(line, number + " " + number + "\r\n");
    }
    EXPECT_EQ(expected, Count);
    EXPECT_EQ(recorder->DroppedValues(), 0u);
}

} // namespace
