// Loader and writer agree on the number of sections a project may have: what is saved opens
// whole, and neither a save nor an added instrument goes beyond it.
#include "FilesFixture.h"

#include "sheets/CopyPaste.h"
#include "sheets/EditMode.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

namespace FilesTesting {
namespace {

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The texts of the message boxes shown since the last call; closes them.
std::vector<QString> TakeMessageBoxes() {
    std::vector<QString> texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            texts.push_back(box->text());
            box->close();
            delete box;
        }
    return texts;
}

TEST(SectionLimit, IsFarAboveAnyDashboardUnlessATestLowersIt) {
    EXPECT_GE(MaxProjectSections, 200000);
    EXPECT_EQ(ProjectSectionLimit(), MaxProjectSections);
    {
        const TProjectSectionLimitForTest lowered(7);
        EXPECT_EQ(ProjectSectionLimit(), 7);
    }
    EXPECT_EQ(ProjectSectionLimit(), MaxProjectSections);
}

// At the limit the project saves and opens whole; one instrument more and the save is refused
// with a message, the old file staying as it was.
TEST_F(FilesTest, ASaveBeyondWhatALoadReadsBackIsRefusedAndKeepsTheOldFile) {
    const TProjectSectionLimitForTest limit(6); // general, sheet and four instruments
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("grenze.qdra"));
    SetProjectFileName(name);
    for (int i = 0; i < 4; ++i)
        new TQDNumericDisp(CurrentSheet());
    ASSERT_TRUE(Files->SaveFile());
    EXPECT_TRUE(Files->Messages.empty());
    const QByteArray saved = ReadBytes(name);
    TLoadReport report;
    Files->NewFile();
    ASSERT_EQ(LoadProject(name, LoadSets(), &report), TLoadResult::Ok);
    EXPECT_TRUE(report.Complete());
    EXPECT_EQ(CurrentSheet()->Elements.size(), 4u);

    new TQDNumericDisp(CurrentSheet());
    SetProjectFileName(name);
    EXPECT_FALSE(Files->SaveFile());
    ASSERT_EQ(Files->Messages.size(), 1u);
    EXPECT_TRUE(Files->Messages[0].contains(QStringLiteral("7 Abschnitte")))
        << Files->Messages[0].toStdString();
    EXPECT_TRUE(Files->Messages[0].contains(QStringLiteral("die 6,")))
        << Files->Messages[0].toStdString();
    EXPECT_EQ(ReadBytes(name), saved);

    // What such a file would lose: the loader skips the sections beyond the same limit.
    const std::string beyond = ProjectText(Ports, LoadSets()).Text;
    ASSERT_EQ(LoadText(beyond), TLoadResult::Ok);
    EXPECT_EQ(CurrentSheet()->Elements.size(), 4u);
    new TQDNumericDisp(CurrentSheet());
    const TSaveResult result = SaveProject(name, Ports, LoadSets());
    EXPECT_FALSE(result.Written);
    EXPECT_TRUE(result.TooManySections);
    EXPECT_EQ(ReadBytes(name), saved);
}

// An instrument that would take the project beyond the limit is not added: the user is told.
TEST_F(FilesTest, NoInstrumentIsAddedBeyondTheLimit) {
    const TProjectSectionLimitForTest limit(4); // general, sheet and two instruments
    TakeMessageBoxes();
    auto* first = new TQDNumericDisp(CurrentSheet());
    EXPECT_TRUE(RoomForInstrument());
    CopyElement(*first);
    ASSERT_NE(PasteCommand(), nullptr);
    EXPECT_TRUE(TakeMessageBoxes().empty());
    EXPECT_EQ(CurrentSheet()->Elements.size(), 2u);

    EXPECT_EQ(PasteCommand(), nullptr);
    EXPECT_FALSE(RoomForInstrument());
    EXPECT_EQ(CurrentSheet()->Elements.size(), 2u);
    const std::vector<QString> shown = TakeMessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Höchstzahl von 4 Abschnitten")))
        << shown[0].toStdString();
}

} // namespace
} // namespace FilesTesting
