// The capture's own files: which name it takes, what it leaves alone, and what a full disk
// leaves behind. Frames are handed over as the readers do, without devices.
#include "PortTestSupport.h"

#include "ports/Capture.h"
#include "ports/CaptureFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <unistd.h>

// Named, so that its helpers stay apart from those of the other sources in a unity batch.
namespace CaptureFiles {
namespace {

using namespace PortTest;

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(content), content.size());
}

// Hands `frames` over as one read of interface `source`.
void Hand(const std::string& source, const std::vector<std::string>& frames) {
    std::string packed;
    for (const std::string& frame : frames) {
        const auto size = static_cast<std::uint16_t>(frame.size());
        packed.append(reinterpret_cast<const char*>(&size), 2);
        packed += frame;
    }
    TCapture::Append(source, std::chrono::steady_clock::now(), packed,
                     static_cast<std::uint32_t>(frames.size()));
}

// The frames of a capture file in order; false when a line after the two head lines does not
// parse or the file does not end with a line end.
bool FramesOf(const QByteArray& text, std::vector<std::string>& frames) {
    frames.clear();
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines[0] != QByteArray(CaptureFormat::Header.data()) ||
        !lines.back().isEmpty())
        return false;
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        CaptureFormat::TLine line;
        if (!CaptureFormat::ParseLine(std::string_view(lines[i].constData(), lines[i].size()),
                                      line))
            return false;
        frames.push_back(line.Frame);
    }
    return true;
}

class CaptureFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    [[nodiscard]] QString PathOf(const QString& name) const { return Dir.filePath(name); }

    QTemporaryDir Dir;
};

TEST(CaptureNameTest, TheNumberGoesBeforeTheExtension) {
    const struct {
        const char* Path;
        int Number;
        const char* Numbered;
    } cases[] = {
        {"/d/Mitschnitt 1.txt", 1, "/d/Mitschnitt 1.txt"},
        {"/d/Mitschnitt 1.txt", 2, "/d/Mitschnitt 1 (2).txt"},
        {"/d/a.b.txt", 12, "/d/a.b (12).txt"},
        {"/d/ohne", 3, "/d/ohne (3)"},
        {"/d.x/ohne", 2, "/d.x/ohne (2)"},
        {"/d/.versteckt", 2, "/d/.versteckt (2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCapture::NumberedName(QString::fromUtf8(c.Path), c.Number).toStdString(),
                  c.Numbered);
}

// Switching the capture off and on again within the same second names the same file: the
// second capture takes the next number and both keep every frame.
TEST_F(CaptureFileTest, CapturesStartedUnderOneNameKeepEveryFrame) {
    const QString path = PathOf(QStringLiteral("Mitschnitt 2026-12-18 08-00-00.txt"));
    std::vector<QString> taken;
    for (int round = 1; round <= 3; ++round) {
        TCapture capture;
        ASSERT_TRUE(capture.Start(path)) << capture.FailReason().toStdString();
        taken.push_back(capture.Path());
        Hand("UDP a", {"#1F" + std::to_string(round) + ";", "#2F" + std::to_string(round) + ";"});
        capture.Stop();
        EXPECT_EQ(capture.State(), TCapture::TState::Idle) << capture.FailReason().toStdString();
        EXPECT_EQ(capture.FramesWritten(), 2u);
    }
    ASSERT_EQ(taken.size(), 3u);
    for (int round = 1; round <= 3; ++round) {
        const QString& file = taken[round - 1];
        EXPECT_EQ(file, TCapture::NumberedName(path, round));
        std::vector<std::string> frames;
        ASSERT_TRUE(FramesOf(ReadAll(file), frames)) << ReadAll(file).toStdString();
        const std::string n = std::to_string(round);
        EXPECT_EQ(frames, (std::vector<std::string>{"#1F" + n + ";", "#2F" + n + ";"}));
    }
}

// Whatever stands under the name, empty or not, a capture or not, is left as it was.
TEST_F(CaptureFileTest, NothingUnderTheNameIsWrittenInto) {
    const QString elsewhere = PathOf(QStringLiteral("ziel.txt"));
    WriteAll(elsewhere, "");
    const struct {
        const char* What;
        QByteArray Content; // null: a symbolic link to an empty file, or a folder
        bool Folder;
    } cases[] = {
        {"empty file", QByteArray(""), false},
        {"capture", QByteArray("QDCAPTURE 1\nms\tinterface\tframe\n1.000\tA\t#1F1;\n"), false},
        {"someone's text", QByteArray("Wichtige Messwerte\n1;2;3\n"), false},
        {"link to an empty file", QByteArray(), false},
        {"folder", QByteArray(), true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const QString path = PathOf(QStringLiteral("m%1.txt").arg(++index));
        if (c.Folder)
            ASSERT_TRUE(QDir().mkdir(path));
        else if (c.Content.isNull())
            ASSERT_TRUE(QFile::link(elsewhere, path));
        else
            WriteAll(path, c.Content);
        TCapture capture;
        ASSERT_TRUE(capture.Start(path)) << capture.FailReason().toStdString();
        Hand("UDP a", {"#7F7;"});
        capture.Stop();
        EXPECT_EQ(capture.Path(), TCapture::NumberedName(path, 2));
        if (c.Folder)
            EXPECT_TRUE(QFileInfo(path).isDir());
        else
            EXPECT_EQ(ReadAll(path), c.Content.isNull() ? QByteArray() : c.Content);
        std::vector<std::string> frames;
        ASSERT_TRUE(FramesOf(ReadAll(capture.Path()), frames));
        EXPECT_EQ(frames, std::vector<std::string>{"#7F7;"});
    }
    EXPECT_EQ(ReadAll(elsewhere), QByteArray());
}

// A second capture is refused before it touches any file: an existing one keeps its bytes and
// a missing one is not made.
TEST_F(CaptureFileTest, ASecondCaptureTouchesNoFile) {
    TCapture first;
    ASSERT_TRUE(first.Start(PathOf(QStringLiteral("erster.txt"))));
    const QString existing = PathOf(QStringLiteral("zweiter.txt"));
    WriteAll(existing, "Messreihe 4\n");
    const QString missing = PathOf(QStringLiteral("dritter.txt"));
    for (const QString& path : {existing, missing}) {
        TCapture second;
        EXPECT_FALSE(second.Start(path));
        EXPECT_EQ(second.State(), TCapture::TState::Failed);
        EXPECT_FALSE(second.FailReason().isEmpty());
    }
    EXPECT_EQ(ReadAll(existing), "Messreihe 4\n");
    EXPECT_FALSE(QFileInfo::exists(missing));
    EXPECT_FALSE(QFileInfo::exists(TCapture::NumberedName(existing, 2)));
    EXPECT_TRUE(TCapture::Active());
    first.Stop();
    EXPECT_FALSE(TCapture::Active());
}

// A file that cannot be made: the reason names the folder or the file.
TEST_F(CaptureFileTest, AFailedStartNamesTheFolderOrTheFile) {
    const QString notFolder = PathOf(QStringLiteral("datei"));
    WriteAll(notFolder, "x");
    const struct {
        QString Path;
        QString Named;
    } cases[] = {
        {PathOf(QStringLiteral("fehlt/m.txt")), QDir::toNativeSeparators(PathOf("fehlt"))},
        {notFolder + QStringLiteral("/m.txt"), QDir::toNativeSeparators(notFolder)},
    };
    for (const auto& c : cases) {
        TCapture capture;
        EXPECT_FALSE(capture.Start(c.Path));
        EXPECT_TRUE(capture.FailReason().contains(c.Named)) << capture.FailReason().toStdString();
        EXPECT_FALSE(TCapture::Active());
    }
}

// A real, small file system that the capture fills up.
class CaptureFullDiskTest : public CaptureFileTest {
protected:
    void SetUp() override {
        CaptureFileTest::SetUp();
        Path = Dir.path().toStdString();
        if (::geteuid() != 0)
            GTEST_SKIP() << "needs root to mount a small tmpfs";
        if (::mount("tmpfs", Path.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << std::strerror(errno);
        Mounted = true;
    }
    void TearDown() override {
        if (Mounted)
            ::umount2(Path.c_str(), MNT_DETACH);
    }

    std::string Path;
    bool Mounted = false;
};

// The capture stops with a reason that names its file, and the file ends with a whole line,
// every one of which replays.
TEST_F(CaptureFullDiskTest, AFullDiskLeavesWholeLinesAndSaysWhichFile) {
    TCapture capture;
    ASSERT_TRUE(capture.Start(PathOf(QStringLiteral("voll.txt"))))
        << capture.FailReason().toStdString();
    // Reads of an uneven size, each written before the next, so that the disk fills in the
    // middle of a write rather than at its end.
    int sent = 0;
    for (int read = 0; read < 10'000 && capture.State() != TCapture::TState::Failed; ++read) {
        std::vector<std::string> frames;
        for (int i = 0; i < 401; ++i)
            frames.push_back("#12S" + std::string(static_cast<std::size_t>(i % 13), 'x') +
                             std::to_string(++sent) + ";");
        Hand("UDP Gerät", frames);
        const std::uint64_t before = capture.FramesWritten();
        ASSERT_TRUE(WaitUntil([&] {
            return capture.FramesWritten() > before || capture.State() == TCapture::TState::Failed;
        }));
    }
    capture.Stop();
    ASSERT_EQ(capture.State(), TCapture::TState::Failed);
    const QString reason = capture.FailReason();
    EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(capture.Path()))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("Datenträger voll"))) << reason.toStdString();

    const QByteArray text = ReadAll(capture.Path());
    std::vector<std::string> frames;
    EXPECT_TRUE(FramesOf(text, frames)) << "ends with: " << text.right(60).toStdString();
    EXPECT_GT(frames.size(), 100u);
    EXPECT_EQ(frames.size(), capture.FramesWritten());
}

} // namespace
} // namespace CaptureFiles
