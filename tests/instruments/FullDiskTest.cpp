// Failures of a real, small file system: a 64 KB tmpfs that the test fills up or makes
// read-only. Mounting needs root; elsewhere the tests say why they are skipped.
#include "InstrumentFixture.h"

#include "instruments/base/InstrumentNotice.h"
#include "instruments/charts/ChartExport.h"
#include "instruments/charts/QDMultiTimeChart.h"
#include "instruments/extended/QDFileRec.h"
#include "project/ProjectNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// A file that cannot be opened yields the marker text instead of an empty array, so a comparison
// of two reads tells a vanished file from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class FullDiskTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        InstrumentLoadSets();
        ASSERT_TRUE(Dir.isValid());
        Path = Dir.path().toStdString();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
        if (::mount("tmpfs", Path.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        // Set only after mount succeeded: a skipped SetUp still gets its TearDown, which must then
        // not unmount anything.
        Mounted = true;
        SetProjectFileName(Dir.filePath("projekt.qdra"));
        // The lambda holds a pointer to this fixture, so TearDown has to cut the connection before
        // the fixture goes away. Only the short text of a notice is kept.
        NoticeLink = QObject::connect(
            &InstrumentNotifier(), &TInstrumentNotifier::Notice,
            [this](const QString& shortText, const QString&) { Notices.push_back(shortText); });
    }
    void TearDown() override {
        QObject::disconnect(NoticeLink);
        ClearProjectFileName();
        InstrumentTest::TearDown();
        // MNT_DETACH takes the mount out of the tree even if a file on it is still open. It has to
        // go before Dir is destroyed, because a directory cannot be removed while something is
        // mounted on it.
        if (Mounted)
            ::umount2(Path.c_str(), MNT_DETACH);
    }

    // Takes every free block with a filler file.
    void Fill() {
        const std::string filler = Path + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        const std::vector<char> block(4096, 'x');
        // A short write still counts as progress, so the loop ends only when write takes nothing
        // more, typically with ENOSPC.
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        // The rest of a partly filled block, byte by byte.
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    // The blocks come back at once because Fill has already closed its descriptor; an open one
    // would keep them taken after unlink.
    void Free() { ASSERT_EQ(::unlink((Path + "/filler").c_str()), 0); }
    void SetReadOnly(bool readOnly) {
        // MS_REMOUNT changes the existing mount in place, keeping its files, instead of stacking a
        // new empty tmpfs on top. Switching to read-only fails while a file there is open for
        // writing.
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        ASSERT_EQ(::mount("tmpfs", Path.c_str(), "tmpfs", flags, "size=64k"), 0)
            << std::strerror(errno);
    }
    // Whatever the directory holds besides the named files: left-over temporary files.
    [[nodiscard]] QStringList Others(const QStringList& known) const {
        QStringList found = QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : known)
            found.removeAll(name);
        found.removeAll(QStringLiteral("filler"));
        return found;
    }

    QTemporaryDir Dir;
    std::string Path;
    bool Mounted = false;
    std::vector<QString> Notices;
    QMetaObject::Connection NoticeLink;
};

TEST_F(FullDiskTest, AFailedChartExportKeepsTheOldFileAndSaysWhy) {
    auto* chart = new TQDMultiTimeChart(Sheet.get());
    Compile();
    // Counts on across both batches so that the times keep rising: 200 to 2000 for the first 10
    // samples, 2200 to 602000 for the next 3000.
    int taken = 0;
    const auto samples = [chart, &taken](int n) {
        for (int i = 0; i < n; ++i) {
            ++taken;
            chart->TakeSample(taken * 200);
        }
        chart->UpdateDisplay();
    };
    samples(10);
    const struct {
        const char* name;
        TExportResult (*save)(const TTimeChartBase&, const QString&);
    } kinds[] = {{"daten.csv", &SaveChartData}, {"bild.png", &SaveChartImage}};
    const struct {
        const char* what;
        bool full;
        const char* reason;
    } failures[] = {{"full disk", true, "Datenträger voll"},
                    {"read-only file system", false, "Schreibgeschützt"}};

    for (const auto& kind : kinds) {
        const QString file = Dir.filePath(kind.name);
        ASSERT_TRUE(kind.save(*chart, file)) << kind.name;
    }
    // Larger than what fits now, so a failure cannot hide in a partly filled block.
    samples(3000);
    for (const auto& failure : failures) {
        failure.full ? Fill() : SetReadOnly(true);
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " on a " + failure.what);
            const QString file = Dir.filePath(kind.name);
            const QByteArray before = ReadAll(file);
            const TExportResult result = kind.save(*chart, file);
            EXPECT_FALSE(result);
            EXPECT_TRUE(result.Reason.contains(QString::fromUtf8(failure.reason)))
                << result.Reason.toStdString();
            EXPECT_EQ(ReadAll(file), before);
            EXPECT_EQ(Others({"daten.csv", "bild.png"}), QStringList());
        }
        // Undone before the next round: the filler could not be deleted any more once the file
        // system was read-only.
        failure.full ? Free() : SetReadOnly(false);
    }
    EXPECT_FALSE(QImage(Dir.filePath("bild.png")).isNull());
    // With room again, the new points replace the old file.
    ASSERT_TRUE(SaveChartData(*chart, Dir.filePath("daten.csv")));
    EXPECT_GT(ReadAll(Dir.filePath("daten.csv")).count('\n'), 3000);
}

TEST_F(FullDiskTest, ARecorderGoesOnWithWholeLinesAfterTheDiskWasFull) {
    // Shared with the clock lambda, which holds its own reference, so the counter stays valid
    // should the recorder read the clock after this test body has ended.
    auto ns = std::make_shared<std::int64_t>(0);
    auto* recorder = new TQDFileRec(Sheet.get());
    recorder->SetSource("#5");
    recorder->SetFileName("rec.txt");
    recorder->SetTimestamp(true);
    recorder->SetClock([ns] { return *ns; });
    Compile();
    int value = 0;
    // One value per 10 ms of clock time; the values count on over all batches, including those
    // whose lines are lost.
    const auto receive = [&](int count) {
        for (int i = 0; i < count; ++i) {
            *ns += 10'000'000;
            ASSERT_TRUE(Terminal.DecodeLocked("#5F" + std::to_string(++value) + ",25;", nullptr));
        }
        recorder->UpdateDisplay();
    };

    recorder->StreamStart();
    receive(100);
    ASSERT_FALSE(recorder->HasError()) << recorder->Error().toStdString();
    Fill();
    receive(2000);
    EXPECT_TRUE(recorder->HasError());
    EXPECT_TRUE(recorder->Error().contains(QStringLiteral("Datenträger voll")))
        << recorder->Error().toStdString();
    EXPECT_EQ(recorder->FileLabelWidget()->text(), "Schreibfehler");
    ASSERT_FALSE(Notices.empty());
    EXPECT_EQ(Notices.back(), "Schreibfehler");
    receive(10); // dropped: the file is closed
    recorder->StreamStop();

    Free();
    *ns += 60'000'000'000;
    // The minute just added falls between StreamStop and StreamStart and must not show in the
    // recorded times.
    recorder->StreamStart();
    receive(100);
    recorder->StreamStop();
    EXPECT_FALSE(recorder->HasError()) << recorder->Error().toStdString();

    // Line by line: start lines and whole data lines, numbers and times increasing.
    const QByteArray text = ReadAll(Dir.filePath("rec.txt"));
    ASSERT_TRUE(text.endsWith("\r\n"));
    const std::regex start(R"(--- .+ ---)");
    // Running number, seconds with hundredths, and the value; the last line reads 2200 22,10
    // 2210,25. regex_match needs the whole line to fit, so a torn line matches neither pattern.
    const std::regex data(R"((\d+) (\d+),(\d\d) (\d+),25)");
    long lastNo = 0;
    long lastTime = -1;
    int starts = 0;
    int lines = 0;
    for (const QByteArray& raw : text.split('\n')) {
        if (raw.isEmpty())
            continue;
        ASSERT_TRUE(raw.endsWith('\r')) << raw.toStdString();
        const std::string line = raw.chopped(1).toStdString();
        std::smatch m;
        if (std::regex_match(line, start)) {
            ++starts;
            continue;
        }
        ASSERT_TRUE(std::regex_match(line, m, data)) << "cut or glued line: " << line;
        const long no = std::stol(m[1]);
        // Whole hundredths compare exactly: 22,10 becomes 22 * 100 + 10 = 2210.
        const long time = std::stol(m[2]) * 100 + std::stol(m[3]);
        EXPECT_GT(no, lastNo) << line;
        EXPECT_GE(time, lastTime) << line;
        lastNo = no;
        lastTime = time;
        ++lines;
    }
    EXPECT_EQ(starts, 2);
    EXPECT_GE(lines, 200);
    // The lines lost on the full disk keep their numbers; 22.10 s of connected time in all.
    EXPECT_EQ(lastNo, 2200);
    EXPECT_EQ(lastTime, 2210);
}

} // namespace
