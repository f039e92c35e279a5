/*
 * Records channel values to text files and checks the lines written, the files refused and the
 * errors told. A test gives a TQDFileRec its source and file name, calls StreamStart, feeds values
 * with Receive, has UpdateDisplay or StreamStop write them and reads the file back with Lines.
 * StreamStart is the step that opens the file and decides whether it may be emptied or appended
 * to; a refusal shows in HasError, on the label and as a notice. The FileRecTest cases run for
 * both decimal separators, while two tests at the end use TRecordFile directly.
 */
#include "InstrumentFixture.h"

#include "instruments/InstrumentKinds.h"
#include "instruments/base/InstrumentNotice.h"
#include "instruments/extended/QDFileRec.h"
#include "instruments/extended/RecordFile.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectNames.h"
#include "support/BothSeparators.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Splits at CR LF and marks a last line that lacks it, so a missing line end shows up as a wrong
// text. A file that cannot be opened gives no lines, just like an empty one, which is why the
// tests check the count before they index.
std::vector<std::string> Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::string text = file.readAll().toStdString();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // Steps over both bytes of the line end. One at the very end of the file stops the loop,
        // so it adds no empty line.
        start = end + 2;
    }
    return lines;
}

// The two marks are 4 characters each, so more than 8 means that something stands between them; it
// also keeps substr within the line. rfind from position 0 compares just the beginning.
bool IsStartLine(const std::string& line) {
    return line.rfind("--- ", 0) == 0 && line.size() > 8 && line.substr(line.size() - 4) == " ---";
}

// The ASSERT returns from here alone, so the test goes on but counts as failed. The destructor of
// QFile closes the file, which brings the content to disk.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A recording of at least `size` bytes, numbered from 1, followed by `tail`; to the other
// text after it, 1.2 MB more.
QByteArray LongRecording(qsizetype size, const QByteArray& tail) {
    QByteArray text = "--- 1.1.26 10:00 ---\r\n";
    for (int no = 1; text.size() < size; ++no)
        text += QByteArray::number(no) + " " + QByteArray::number(no % 97) + ",5\r\n";
    if (tail.isEmpty())
        return text;
    text += tail;
    // What stands before the tail is a faultless recording of at least `size` bytes, so a check
    // that stops reading within it would take the whole file for one.
    while (text.size() < size + 1'200'000)
        text += "Dies ist der Text von jemand anderem, kein Messwert.\r\n";
    return text;
}

// A file that cannot be read gives a null array, which compares equal to an empty one. Where a
// missing file matters, its existence has to be checked as well.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parameter is the decimal separator. It and the project file name are settings outside the
// fixture, so TearDown resets both for the tests that follow.
class FileRecTest : public InstrumentTest, public ::testing::WithParamInterface<char> {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        SetDecimalSeparator(GetParam());
        // A failed ASSERT in SetUp keeps the test body from running, while TearDown still runs.
        ASSERT_TRUE(Dir.isValid());
        // Relative record names resolve against the folder of this file, so recordings land in the
        // temporary directory. The project file itself need not exist.
        SetProjectFileName(Dir.filePath("projekt.qdra"));
        Notices.clear();
        NoticeLink = QObject::connect(
            &InstrumentNotifier(), &TInstrumentNotifier::Notice,
            [this](const QString& shortText, const QString&) { Notices.push_back(shortText); });
    }
    void TearDown() override {
        // The slot writes into this fixture, so a notice raised after its end must not reach it
        // any more.
        QObject::disconnect(NoticeLink);
        ClearProjectFileName();
        SetDecimalSeparator(',');
        InstrumentTest::TearDown();
    }

    // A recorder on channel 5 writing to `name` in the temporary directory.
    TQDFileRec* Recorder(const std::string& name = "rec.txt") {
        auto* recorder = new TQDFileRec(Sheet.get());
        recorder->SetSource("#5");
        recorder->SetFileName(name);
        Compile();
        return recorder;
    }
    // Takes the way of a real frame through the decoder. The value is written with a comma
    // whatever separator is under test, because that setting concerns the file and not the device.
    void Receive(const std::string& value) {
        ASSERT_TRUE(Terminal.DecodeLocked("#5F" + value + ";", nullptr));
    }
    // Lets an expected line be written once, with commas, for both separators: "1 12,5" becomes "1
    // 12.5" when the point is set. It replaces every comma, so the text may hold none with another
    // meaning.
    static std::string L(std::string text) {
        for (char& c : text)
            if (c == ',')
                c = DecimalSeparator();
        return text;
    }

    QTemporaryDir Dir;
    std::vector<QString> Notices;
    QMetaObject::Connection NoticeLink;
};

TEST_P(FileRecTest, DefaultsWriteTheStartLineAndNumberedValues) {
    TQDFileRec* recorder = Recorder();
    recorder->StreamStart();
    Receive("12,5");
    recorder->UpdateDisplay();
    recorder->StreamStop();
    const auto lines = Lines(Dir.filePath("rec.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsStartLine(lines[0])) << lines[0];
    EXPECT_EQ(lines[1], L("1 12,5"));
    EXPECT_FALSE(recorder->HasError());
}

TEST_P(FileRecTest, CsvLinesCarryEveryFieldFollowedByASemicolon) {
    TQDFileRec* recorder = Recorder();
    recorder->SetTimestamp(true);
    recorder->SetCsvFile(true);
    recorder->StreamStart();
    Receive("3");
    Receive("-0,25");
    recorder->StreamStop(); // writes what waits
    const auto lines = Lines(Dir.filePath("rec.txt"));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "sep=;");
    EXPECT_TRUE(IsStartLine(lines[1])) << lines[1];
    // The time differs from run to run, so a pattern with two decimals stands in for it. The point
    // is escaped, as it would otherwise match any character.
    const std::regex first("1;\\d+" + std::string(GetParam() == '.' ? "\\." : ",") + "\\d\\d;3;");
    EXPECT_TRUE(std::regex_match(lines[2], first)) << lines[2];
    EXPECT_EQ(lines[3].substr(0, 2), "2;");
    // The last seven characters are the separator after the time, the value and the closing
    // semicolon, which leaves out the time that cannot be foreseen.
    EXPECT_EQ(lines[3].substr(lines[3].size() - 7), L(";-0,25;"));
}

TEST_P(FileRecTest, DataLinesFollowTheFormatExactly) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // The three flags are, in this order, the line number, the time and CSV, as the first
        // cases show.
        TRecordFormat format;
        std::int64_t lineNo;
        std::int64_t ms;
        double value;
        const char* line;
    };
    // Milliseconds become seconds rounded to two decimals: 1234 gives 1,23 and 1235 gives 1,24.
    // Values keep up to 15 significant digits, so 123456789012345678 is written as
    // 1,23456789012346E+17. The line number 3000000000 does not fit a signed 32-bit integer.
    const std::vector<Case> cases{
        {{true, true, true}, 1, 1500, 3, "1;1,50;3;"},
        {{true, false, false}, 1, 0, 12.5, "1 12,5"},
        {{false, true, false}, 7, 1234, 0.1, "1,23 0,1"},
        {{false, true, false}, 7, 1235, 2, "1,24 2"},
        {{true, true, false}, 42, 0, -1e-20, "42 0,00 -1E-20"},
        {{false, false, true}, 1, 0, std::nan(""), "NaN;"},
        {{false, false, false}, 1, 0, inf, "+Inf"},
        {{false, false, false}, 1, 0, -inf, "-Inf"},
        {{true, false, true},
         3000000000LL,
         0,
         123456789012345678.0,
         "3000000000;1,23456789012346E+17;"},
    };
    for (const Case& c : cases) {
        std::string line;
        // Adds to the string and sets no line end, so each case needs an empty string of its own.
        TRecordFile::AppendDataLine(line, c.format, c.lineNo, c.ms, c.value);
        EXPECT_EQ(line, L(c.line));
    }
}

TEST_P(FileRecTest, ReconnectingAppendsWithNumberingAndTimeContinued) {
    TQDFileRec* recorder = Recorder();
    recorder->SetTimestamp(true);
    recorder->StreamStart();
    Receive("1");
    Receive("2");
    recorder->UpdateDisplay();
    recorder->StreamStop();
    Receive("99"); // disconnected: not recorded
    recorder->UpdateDisplay();
    recorder->StreamStart();
    Receive("3");
    recorder->StreamStop();

    const auto lines = Lines(Dir.filePath("rec.txt"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_TRUE(IsStartLine(lines[0]));
    EXPECT_TRUE(IsStartLine(lines[3]));
    // Cuts out what stands between the first and the last blank, which in a line of number, time
    // and value is the time.
    const auto seconds = [](const std::string& line) {
        bool ok = false;
        return TextToFloatAny(line.substr(line.find(' ') + 1, line.rfind(' ') - line.find(' ') - 1),
                              ok);
    };
    EXPECT_EQ(lines[1].substr(0, 2), "1 ");
    EXPECT_EQ(lines[2].substr(0, 2), "2 ");
    EXPECT_EQ(lines[4].substr(0, 2), "3 ");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 2), " 3");
    // Real time passes here, so just the order can be checked; the test with the stepped clock
    // further on checks exact times.
    EXPECT_GE(seconds(lines[4]), seconds(lines[2]));

    // "Werte löschen" makes the next connection begin anew.
    recorder->ResetValue();
    recorder->StreamStart();
    Receive("4");
    recorder->StreamStop();
    const auto again = Lines(Dir.filePath("rec.txt"));
    // Two lines and not seven: after the reset the start empties the file instead of appending to
    // the five lines.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].substr(0, 2), "1 ");
}

TEST_P(FileRecTest, OnlyRecordingsEmptyOrMissingFilesAreEmptied) {
    struct Case {
        const char* name;
        QByteArray content; // null: no file
        bool emptied;
    };
    // A file may be emptied if it is missing, empty or a recording throughout: an optional
    // "sep=;", a start line with a date, then data lines of one format. A last line cut short is
    // forgiven. A single foreign line refuses the file, even behind 1.2 MB of good ones, so the
    // check cannot stop after the beginning.
    const std::vector<Case> cases{
        {"missing", QByteArray(), true},
        {"empty", QByteArray(""), true},
        {"csv recording", QByteArray("sep=;\r\n--- 1.1.26 10:00 ---\r\n1;5;\r\n"), true},
        {"recording", QByteArray("--- 1.1.26 10:00 ---\r\n1 5\r\n"), true},
        {"someone's text", QByteArray("Liebe Grüße\r\n1 5\r\n"), false},
        {"start line without blank", QByteArray("---x\r\n"), false},
        {"recording cut by a failed write", QByteArray("--- 1.1.26 10:00 ---\r\n1 5\r\n2 6,"),
         true},
        {"unified diff", QByteArray("--- a/fix.c\t2026-01-01\n+++ b/fix.c\n@@ -1 +1 @@\n"), false},
        {"spreadsheet with separator hint", QByteArray("sep=;\r\nDatum;Betrag\r\n1.1.;5\r\n"),
         false},
        {"start line, then prose", QByteArray("--- 1.1.26 10:00 ---\r\nLiebe Grüße\r\n"), false},
        {"start line form with words", QByteArray("--- Anfang Ende ---\r\n1 5\r\n"), false},
        {"recording of 1.2 MB", LongRecording(1'200'000, ""), true},
        {"recording for 4 KB, then other text", LongRecording(4096, "Kapitel 1\r\n"), false},
        {"recording of 1.2 MB, then one other line", LongRecording(1'200'000, "Summe: 7\r\n"),
         false},
        {"recording with a line of another format", LongRecording(10'000, "1;5;\r\n"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same name serves each case, so the file of the last one has to go first.
        const QString path = Dir.filePath(QStringLiteral("f.txt"));
        QFile::remove(path);
        // isNull tells the first two cases apart: QByteArray("") is empty but not null, so the
        // empty file is created and the missing one is not.
        if (!c.content.isNull())
            WriteFile(path, c.content);
        TQDFileRec* recorder = Recorder("f.txt");
        recorder->StreamStart();
        Receive("7");
        recorder->StreamStop();
        if (c.emptied) {
            EXPECT_FALSE(recorder->HasError());
            const auto lines = Lines(path);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1], "1 7");
        } else {
            EXPECT_TRUE(recorder->HasError());
            // Checked after StreamStop, so neither the start, the value received nor the stop may
            // have changed a byte.
            EXPECT_EQ(ReadFile(path), c.content);
            EXPECT_EQ(recorder->FileLabelWidget()->text(), "Schreibfehler");
            // back() on an empty vector is undefined, hence the ASSERT. The list grows over all
            // cases, so the last entry is the one of this case.
            ASSERT_FALSE(Notices.empty());
            EXPECT_EQ(Notices.back(), "Schreibfehler");
        }
        // Otherwise the recorder would stay on the sheet and on channel 5 while the next case
        // runs.
        FreeElement(recorder);
    }
}

TEST_P(FileRecTest, AFileThatCannotBeWrittenShowsTheErrorAndTheNextStartTriesAgain) {
    // Root may write into read-only directories, so a file in the way stands in for them there.
    const bool root = ::geteuid() == 0;
    const QString blocked = Dir.filePath("gesperrt");
    if (root)
        WriteFile(blocked, "kein Verzeichnis");
    else
        ASSERT_TRUE(QDir().mkdir(blocked) && ::chmod(blocked.toLocal8Bit().constData(), 0555) == 0);

    TQDFileRec* recorder = Recorder((blocked + "/rec.txt").toStdString());
    recorder->StreamStart();
    Receive("1");
    recorder->UpdateDisplay();
    recorder->StreamStop();
    EXPECT_TRUE(recorder->HasError());
    EXPECT_FALSE(recorder->Started());
    EXPECT_EQ(recorder->FileLabelWidget()->text(), "Schreibfehler");
    // Told once, although the update and the stop came after the failed start.
    EXPECT_EQ(Notices, std::vector<QString>{"Schreibfehler"});

    if (root) {
        QFile::remove(blocked);
        ASSERT_TRUE(QDir().mkdir(blocked));
    } else {
        ::chmod(blocked.toLocal8Bit().constData(), 0755);
    }
    // No reset in between: a new connection is enough to try the file again.
    recorder->StreamStart();
    Receive("2");
    recorder->StreamStop();
    EXPECT_FALSE(recorder->HasError());
    EXPECT_EQ(recorder->FileLabelWidget()->text().toStdString(), recorder->GetFileName());
    const auto lines = Lines(blocked + "/rec.txt");
    ASSERT_EQ(lines.size(), 2u);
    // The value of the failed connection was not counted, so the first line written has number 1.
    // An error in the middle of a recording behaves otherwise, as a later test shows.
    EXPECT_EQ(lines[1], "1 2");
}

// A directory and a device exist but are no regular files. The error has to be there right after
// StreamStart, before a value is received.
TEST_P(FileRecTest, OnlyRegularFilesAreWritten) {
    for (const QString& path : {Dir.path(), QStringLiteral("/dev/null")}) {
        TQDFileRec* recorder = Recorder(path.toStdString());
        recorder->StreamStart();
        EXPECT_TRUE(recorder->HasError()) << path.toStdString();
        recorder->ResetValue();
        recorder->StreamStart(); // appending is refused as well
        recorder->StreamStop();
        FreeElement(recorder);
    }
}

TEST_P(FileRecTest, FileNamesResolveAgainstTheProjectDirectory) {
    auto* recorder = new TQDFileRec(Sheet.get());
    const QString project = QDir(Dir.path()).absolutePath() + "/";
    struct Case {
        std::string name;
        QString path;
    };
    // An empty name stands for record.dat, a relative one is joined to the project folder, and an
    // absolute one is taken as it is. No recording is started, so none of these files or folders
    // has to exist.
    const std::vector<Case> cases{
        {"", project + "record.dat"},
        {"werte.csv", project + "werte.csv"},
        {"sub/werte.csv", project + "sub/werte.csv"},
        {"../daneben/werte.csv", project + "../daneben/werte.csv"},
        {"/tmp/anderswo/werte.csv", "/tmp/anderswo/werte.csv"},
    };
    for (const Case& c : cases) {
        recorder->SetFileName(c.name);
        // Both sides are cleaned, so the test compares places and not spellings: ".." is resolved
        // the same way in each.
        EXPECT_EQ(QDir::cleanPath(recorder->RecordPath()), QDir::cleanPath(c.path)) << c.name;
    }
}

// A name with a folder part lands beside the project, wherever the program was started.
TEST_P(FileRecTest, ANameWithAFolderLandsBesideTheProject) {
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("sub")));
    // If the program had been started in the project folder, a name resolved against the working
    // directory would pass as well.
    ASSERT_NE(QDir::current(), QDir(Dir.path()));
    TQDFileRec* recorder = Recorder("sub/rec.txt");
    recorder->StreamStart();
    Receive("8");
    recorder->StreamStop();
    EXPECT_FALSE(recorder->HasError()) << recorder->Error().toStdString();
    const auto lines = Lines(Dir.filePath("sub/rec.txt"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "1 8");
}

// A symbolic link is followed only with word of the file it leads to; one that leads nowhere
// is refused, and the file behind a link is judged like any other.
TEST_P(FileRecTest, ALinkIsFollowedOnlyWithWordOfWhereItWrites) {
    std::vector<QString> details;
    // The fixture keeps just the short texts, so this second connection gathers the details. It
    // refers to the local vector, which is why it is cut at the end.
    const auto link = QObject::connect(
        &InstrumentNotifier(), &TInstrumentNotifier::Notice,
        [&details](const QString&, const QString& detail) { details.push_back(detail); });
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("anderswo")));
    const QString empty = Dir.filePath("anderswo/leer.conf");
    const QString foreign = Dir.filePath("anderswo/notizen.txt");
    WriteFile(empty, "");
    WriteFile(foreign, "Einkaufsliste\r\n");
    struct Case {
        const char* name;
        QString target;
        bool written;
    };
    const std::vector<Case> cases{
        {"link to an empty file", empty, true},
        {"link to someone's text", foreign, false},
        {"link to nothing", Dir.filePath("anderswo/fehlt.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Dir.filePath("rec.txt");
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(c.target, path));
        // The state before the start, for comparison after a refusal: someone's text must keep its
        // bytes, and a link to nothing must not bring its target into being.
        const QByteArray before = ReadFile(c.target);
        const bool existed = QFileInfo::exists(c.target);
        details.clear();
        TQDFileRec* recorder = Recorder("rec.txt");
        recorder->StreamStart();
        Receive("3");
        recorder->UpdateDisplay();
        if (c.written) {
            EXPECT_FALSE(recorder->HasError()) << recorder->Error().toStdString();
            // Exactly one notice, and it has to name the target and not the link; the tool tip of
            // the file label names it too.
            ASSERT_EQ(details.size(), 1u);
            EXPECT_TRUE(details[0].contains(QDir::toNativeSeparators(c.target)))
                << details[0].toStdString();
            EXPECT_TRUE(
                recorder->FileLabelWidget()->toolTip().contains(QDir::toNativeSeparators(c.target)))
                << recorder->FileLabelWidget()->toolTip().toStdString();
        } else {
            EXPECT_TRUE(recorder->HasError());
            EXPECT_TRUE(recorder->Error().contains(QFileInfo(c.target).fileName()))
                << recorder->Error().toStdString();
        }
        recorder->StreamStop();
        if (c.written) {
            const auto lines = Lines(c.target);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[1], "1 3");
        } else {
            // ReadFile gives the same for a missing and an empty file, so existence is compared
            // separately.
            EXPECT_EQ(QFileInfo::exists(c.target), existed);
            EXPECT_EQ(ReadFile(c.target), before);
        }
        // Holds in all three cases: values are written through the link, and a refusal does not
        // put a regular file in its place.
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        FreeElement(recorder);
    }
    QObject::disconnect(link);
}

TEST_P(FileRecTest, ManyValuesWithinOneRefreshAreAllWritten) {
    TQDFileRec* recorder = Recorder();
    recorder->StreamStart();
    // No refresh comes in between, so all 150 values have to be kept until UpdateDisplay.
    for (int i = 1; i <= 150; ++i)
        Receive(std::to_string(i));
    recorder->UpdateDisplay();
    recorder->StreamStop();
    const auto lines = Lines(Dir.filePath("rec.txt"));
    // One start line and 150 values, which makes lines[150] the last one.
    ASSERT_EQ(lines.size(), 151u);
    EXPECT_EQ(lines[150], "150 150");
}

TEST_P(FileRecTest, LabelsShowNameFormulaAndTheEndOfALongFileName) {
    auto* recorder = new TQDFileRec(Sheet.get());
    EXPECT_TRUE(recorder->EditOnly);
    EXPECT_EQ(recorder->NameLabelWidget()->text(), "Rekorder");
    recorder->SetSource("#3");
    EXPECT_EQ(recorder->NameLabelWidget()->text(), "Rekorder=#3");
    recorder->SetShowDenom(false);
    EXPECT_EQ(recorder->NameLabelWidget()->text(), "=#3");
    recorder->SetShowSource(false);
    EXPECT_EQ(recorder->NameLabelWidget()->text(), "");
    EXPECT_EQ(recorder->NameLabelWidget()->textFormat(), Qt::PlainText);

    EXPECT_TRUE(recorder->FileLabelWidget()->alignment() & Qt::AlignLeft);
    recorder->SetFileName("/ein/sehr/langer/pfad/zu/einer/aufzeichnung.csv");
    // Aligned to the right, a name too long for the label shows its end, where the file's own name
    // stands.
    EXPECT_TRUE(recorder->FileLabelWidget()->alignment() & Qt::AlignRight);
}

TEST_P(FileRecTest, KeysAreWrittenInOrderAndTheCopyStartsAnew) {
    TFLSet* set = InstrumentLoadSets().Find("QDFILEREC");
    ASSERT_NE(set, nullptr);
    // The current host is shared state, so it is set back to null at the end.
    SetCurrentHost(Sheet.get());
    auto* recorder = new TQDFileRec(Sheet.get());
    recorder->SetFileName("a.csv");
    recorder->SetCsvFile(true);
    // Numbering is on and CSV off by default, so a copy that kept the defaults would fail on both.
    recorder->SetOrdinal(false);
    std::vector<std::string> names;
    for (const auto& entry : set->Entries())
        names.push_back(entry->Name());
    EXPECT_EQ(names,
              (std::vector<std::string>{"denom", "source", "showDenom", "showSource", "position",
                                        "size", "file", "ordinal", "timestamp", "csvfile"}));
    auto* copy = static_cast<TQDFileRec*>(recorder->Duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFileName(), "a.csv");
    EXPECT_TRUE(copy->GetCsvFile());
    EXPECT_FALSE(copy->GetOrdinal());
    EXPECT_FALSE(copy->Started());
    SetCurrentHost(nullptr);
}

// The recorder's clock, stepped by the test.
struct TSteppedClock {
    // Shared between this struct and each clock made from it: Advance is seen by the recorder at
    // once, and the counter lives as long as the recorder holds its clock.
    std::shared_ptr<std::int64_t> Ns = std::make_shared<std::int64_t>(1'000'000'000);
    // Can be const because the pointer stays the same and just the number behind it changes; 1500
    // ms add 1,500,000,000 ns.
    void Advance(std::int64_t ms) const { *Ns += ms * 1'000'000; }
    [[nodiscard]] TQDFileRec::TClock Clock() const {
        return [ns = Ns] { return *ns; };
    }
};

TEST_P(FileRecTest, TimeAndNumberingContinueAcrossReconnectsAndAWriteError) {
    TSteppedClock clock;
    TQDFileRec* recorder = Recorder();
    // Set before the first start, so that the whole recording is timed by the test.
    recorder->SetClock(clock.Clock());
    recorder->SetTimestamp(true);
    recorder->StreamStart();
    clock.Advance(1500);
    Receive("1");
    recorder->UpdateDisplay();
    clock.Advance(500);
    // The 500 ms after the last value still count, so the first connection lasted 2 s.
    recorder->StreamStop();
    clock.Advance(100'000); // disconnected time does not count
    recorder->StreamStart();
    clock.Advance(250);
    Receive("2");
    recorder->UpdateDisplay();

    // Deleted while recording: told, and nothing more goes into the vanished file.
    ASSERT_TRUE(QFile::remove(Dir.filePath("rec.txt")));
    clock.Advance(1000);
    Receive("3");
    recorder->UpdateDisplay();
    EXPECT_TRUE(recorder->HasError());
    EXPECT_TRUE(recorder->Error().contains("gelöscht")) << recorder->Error().toStdString();
    EXPECT_EQ(recorder->FileLabelWidget()->text(), "Schreibfehler");
    EXPECT_EQ(Notices.back(), "Schreibfehler");
    clock.Advance(1000);
    recorder->StreamStop();
    clock.Advance(50'000);
    recorder->StreamStart();
    clock.Advance(10);
    Receive("4");
    recorder->StreamStop();

    EXPECT_FALSE(recorder->HasError());
    const auto lines = Lines(Dir.filePath("rec.txt"));
    // The deleted file took the first lines with it, so the new one holds a start line and a
    // single value.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsStartLine(lines[0]));
    // The connection with the error ran 2.25 s: 4.25 s before, 0.01 s after.
    EXPECT_EQ(lines[1], L("4 4,26 4"));
}

TEST_P(FileRecTest, AFileReplacedWhileRecordingIsLeftAloneAndTold) {
    TQDFileRec* recorder = Recorder();
    recorder->StreamStart();
    Receive("1");
    recorder->UpdateDisplay();
    const QString other = Dir.filePath("andere.txt");
    WriteFile(other, "fremd\r\n");
    // QFile::rename does not overwrite an existing file, while the system call puts the other file
    // under the name in one step. The recorder then holds a file that the path no longer leads to.
    ASSERT_EQ(::rename(other.toLocal8Bit().constData(),
                       Dir.filePath("rec.txt").toLocal8Bit().constData()),
              0);
    Receive("2");
    recorder->UpdateDisplay();
    recorder->StreamStop();
    EXPECT_TRUE(recorder->HasError());
    EXPECT_TRUE(recorder->Error().contains("ersetzt")) << recorder->Error().toStdString();
    // Neither the waiting value nor a start line may have been added to the other file.
    EXPECT_EQ(ReadFile(Dir.filePath("rec.txt")), "fremd\r\n");
}

TEST_P(FileRecTest, AnotherFileNameBeginsANewRecording) {
    TQDFileRec* recorder = Recorder("a.txt");
    recorder->SetCsvFile(true);
    recorder->StreamStart();
    Receive("1");
    Receive("2");
    recorder->StreamStop();
    // Changed between two connections and without a reset; the new name alone makes the header and
    // the numbering begin again.
    recorder->SetFileName("b.txt");
    recorder->StreamStart();
    Receive("3");
    recorder->StreamStop();
    const auto lines = Lines(Dir.filePath("b.txt"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "sep=;");
    EXPECT_EQ(lines[2], "1;3;");
    // The separator hint, the start line and two values: the old recording stays as it was.
    EXPECT_EQ(Lines(Dir.filePath("a.txt")).size(), 4u);
}

TEST(RecordFileTest, TheRecordersOwnStartLineIsRecognisedInEveryLocale) {
    // Holds the default locale, which applies to the whole process and is put back after the loop.
    const QLocale saved;
    for (const char* name : {"de_DE", "en_US", "en_GB", "fr_FR", "C", "sv_SE", "ja_JP"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        // The line is made while each locale is set and then has to be recognised by the same
        // class, together with one data line.
        const QByteArray head = TRecordFile::StartLine().toUtf8() + "\r\n1 5\r\n";
        EXPECT_TRUE(TRecordFile::LooksLikeRecording(head)) << name << ": " << head.toStdString();
    }
    QLocale::setDefault(saved);
}

// A file too large to read through at a connect is emptied or appended to only while it is
// as the recorder itself left it.
TEST(RecordFileTest, ALargeFileIsWrittenOnlyWhileItIsTheRecordersOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("gross.txt"));
    std::string block;
    // Builds about one megabyte of numbered lines to be added at a time, so that the file passes
    // the limit in few steps.
    for (int no = 1; block.size() < (std::size_t{1} << 20); ++no)
        block += std::to_string(no) + " 5\r\n";
    block.resize(block.rfind("\r\n")); // AddLine ends the block
    TRecordFile own;
    ASSERT_TRUE(own.Open(path, true)) << own.ErrorText().toStdString();
    own.AddLine(TRecordFile::StartLine().toStdString());
    // The size is read from the file system, so each block has to be flushed before the next
    // check; lines still waiting would not count.
    while (QFileInfo(path).size() <= TRecordFile::MaxCheckedSize) {
        own.AddLine(block);
        ASSERT_TRUE(own.Flush()) << own.ErrorText().toStdString();
    }
    own.Close();
    const qint64 size = QFileInfo(path).size();

    TRecordFile other; // another recorder, or this one after a restart
    // Both ways of opening are refused, to begin anew and to append, and the unchanged size shows
    // that the file was not touched.
    for (const bool begin : {true, false}) {
        EXPECT_FALSE(other.Open(path, begin));
        EXPECT_TRUE(other.ErrorText().contains(QStringLiteral("64 MB")))
            << other.ErrorText().toStdString();
        EXPECT_EQ(QFileInfo(path).size(), size);
    }
    // The object that wrote the file may open it again although it is as large as before; `other`
    // has no record of having written it.
    ASSERT_TRUE(own.Open(path, false)) << own.ErrorText().toStdString();
    own.AddLine("1 6");
    ASSERT_TRUE(own.Flush());
    own.Close();
    EXPECT_GT(QFileInfo(path).size(), size);

    // Changed by someone else since: no longer provably the recorder's.
    {
        // The block closes the file, so the added line is on disk before the size is taken.
        QFile append(path);
        ASSERT_TRUE(append.open(QIODevice::Append));
        append.write("Nachtrag\r\n");
    }
    const qint64 changed = QFileInfo(path).size();
    // Now the object that wrote the file is refused too, since the file is no longer as it left
    // it.
    EXPECT_FALSE(own.Open(path, true));
    EXPECT_EQ(QFileInfo(path).size(), changed);
    QFile::remove(path);
    // A refusal does not stick: once the large file is gone, the same object opens the path again.
    ASSERT_TRUE(own.Open(path, true)) << own.ErrorText().toStdString();
}

// The TEST_P cases run just for the parameters given here; the RecordFileTest cases are plain
// tests and run once.
INSTANTIATE_FOR_BOTH_SEPARATORS(FileRecTest);

} // namespace
