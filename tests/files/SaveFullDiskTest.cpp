// Saving a project onto a real, small file system that is full.
#include "FilesFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>

namespace FilesTesting {
namespace {

class SaveFullDiskTest : public FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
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
        FilesTest::TearDown();
    }
    // Takes every free byte with a filler file.
    void Fill() {
        QFile filler(Dir.filePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        while (filler.write(block.constData(), 1) > 0) {
        }
    }

    QTemporaryDir Dir;
    std::string Path;
    bool Mounted = false;
};

// The message says the disk is full, not that the file cannot be opened; the old file stays.
TEST_F(SaveFullDiskTest, ASaveOntoAFullDiskSaysSoAndKeepsTheOldFile) {
    const QString name = Dir.filePath(QStringLiteral("projekt.qdra"));
    SetProjectFileName(name);
    new TQDNumericDisp(CurrentSheet());
    ASSERT_TRUE(Files->SaveFile());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    for (int i = 0; i < 200; ++i)
        new TQDNumericDisp(CurrentSheet());
    Fill();
    EXPECT_FALSE(Files->SaveFile());
    ASSERT_EQ(Files->Messages.size(), 1u);
    EXPECT_TRUE(Files->Messages[0].contains(QStringLiteral("Datenträger ist voll")))
        << Files->Messages[0].toStdString();
    EXPECT_FALSE(Files->Messages[0].contains(QStringLiteral("geöffnet")))
        << Files->Messages[0].toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // No temporary file left behind.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("filler"), QStringLiteral("projekt.qdra")}));
}

} // namespace
} // namespace FilesTesting
