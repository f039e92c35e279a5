// The project commands: new, open, save and save as, with their dialogs, messages and caption.
#include "FilesFixture.h"
#include "sheets/SheetNotifier.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace FilesTesting {
namespace {

// The first text is only the start of the message when reading broke off, since the line number
// follows it. The second is for a file that could not be opened for writing; a write that fails
// later has a different text.
const QString OpenFailed = QStringLiteral("Fehler beim Öffnen der Datei.");
const QString SaveFailed =
    QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");

// Writes beyond `limit` bytes fail in this process as on a full disk.
class TFileSizeLimit {
public:
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write call returns an error instead, which is what the saving code has to
    // handle. Only the soft limit is lowered, so the old value can be set again without
    // privileges.
    explicit TFileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &Old);
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit reduced = Old;
        reduced.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    // The limit goes back before the handler, so no write can meet the low limit with the default
    // signal action in force.
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
};

// Moves the project away from its starting state in many ways at once (sheets, instruments, ports,
// background, caption, name) and then expects NewFile to bring each of them back.
TEST_F(FilesTest, NewFileLeavesOneEmptySheetAndNoInterfaces) {
    Tabs.AddTab();
    Tabs.AddTab();
    Tabs.SelectTab(2);
    new TQDNumericDisp(SheetAt(0));
    new TQDNumericDisp(SheetAt(2));
    Ports.Add(std::make_unique<TTestCom>());
    SheetAt(0)->Background().SetBckColor(0x123456);
    SheetAt(0)->Background().SetPicMode(pmOrig);
    Tabs.SetTabCaption(0, "Alt");
    SetProjectFileName("/daten/alt.qdra");
    SetFirstSheetFree(false);
    // Counts the requests to hide the properties. The connection is cut right after NewFile
    // because the lambda holds a reference to this local, while the notifier lives on after the
    // test.
    int hiddenProperties = 0;
    const QMetaObject::Connection hiding =
        QObject::connect(&SheetNotifier(), &TSheetNotifier::PropertiesHideRequested,
                         [&hiddenProperties] { ++hiddenProperties; });

    Files->NewFile();
    QObject::disconnect(hiding);

    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(CurrentSheet(), SheetAt(0));
    EXPECT_EQ(CurrentHost(), SheetAt(0));
    EXPECT_TRUE(SheetAt(0)->isVisibleTo(&RunSheet));
    EXPECT_TRUE(SheetAt(0)->Elements.empty());
    EXPECT_EQ(Ports.Count(), 0);
    EXPECT_EQ(Tabs.Captions, std::vector<QString>{"Blatt 1"});
    EXPECT_EQ(SheetAt(0)->Background().GetBckColor(), TSheetBckgnd::DefaultBckColor);
    EXPECT_EQ(SheetAt(0)->Background().GetPicMode(), pmFixWidth);
    EXPECT_TRUE(FirstSheetFree());
    EXPECT_TRUE(ProjectFileName().isEmpty());
    // The name is cleared but the directory of the last project stays.
    EXPECT_EQ(ProjectPath(), "/daten/");
    EXPECT_EQ(Host.Caption, "Quindra");
    EXPECT_EQ(Host.Disconnects, 1);
    EXPECT_EQ(Host.EditPages, 1);
    EXPECT_GE(hiddenProperties, 1);
}

TEST_F(FilesTest, OpenFileLoadsTheChosenProjectBehindTheBusyPanel) {
    const QFileDialog& dialog = Files->OpenDialog();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Öffnen"));
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Quindra Projekt (*.qdra)"});
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(Files->SaveDialog().windowTitle(), "Speichern unter");
    EXPECT_EQ(Files->SaveDialog().defaultSuffix(), "qdra");
    EXPECT_EQ(Files->SaveDialog().acceptMode(), QFileDialog::AcceptSave);

    const QTemporaryDir dir;
    const QString name = dir.filePath("Ein sehr langer Projektname mit vielen Wörtern.qdra");
    ASSERT_TRUE(WriteAll(name, "QDSHEET\r\nQDPROBE\r\nobserve true\r\nQDSHEET\r\nQDPROBE\r\n"));
    // An empty answer stands for a cancelled dialog. Nothing may happen then, not even the
    // disconnect that comes with a new project.
    Files->Choice = QString();
    Files->OpenFile(); // cancelled
    EXPECT_EQ(Host.Disconnects, 0);

    Files->Choice = name;
    Files->OpenFile();
    // Both calls used the same dialog object, the one whose settings were checked above.
    EXPECT_EQ(Files->Dialogs, (std::vector<const QFileDialog*>{&dialog, &dialog}));
    EXPECT_TRUE(Files->Messages.empty());
    EXPECT_EQ(ProjectFileName(), name);
    EXPECT_EQ(ProjectPath(), dir.path() + "/");
    // The name is cut after 32 characters. The 32nd is the blank after "mit", so two blanks stand
    // before the dash.
    EXPECT_EQ(Host.Caption, QStringLiteral("Ein sehr langer Projektname mit  - Quindra"));
    ASSERT_EQ(SheetCount(), 2);
    EXPECT_EQ(CurrentSheet(), SheetAt(0));
    EXPECT_EQ(Tabs.Active, 0);
    auto* probe = ElementAt<TQDProbe>(0, 0);
    ASSERT_NE(probe, nullptr);
    // The observe key noted these while the loader ran; the two checks after them show that both
    // states end with the load.
    EXPECT_TRUE(probe->SawLoading);
    EXPECT_TRUE(probe->SawBusy);
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(Files->BusyShown());
}

TEST_F(FilesTest, AFailedOpenForgetsTheNameSoSavingCannotOverwriteTheFile) {
    const QTemporaryDir dir;
    const QString broken = dir.filePath("kaputt.qdra");
    const std::string brokenText = "QDSHEET\r\nQDNUMERICDISP\r\ndenom \"vorher\"\r\n"
                                   "QDPROBE\r\ntrap 13\r\nQDNUMERICDISP\r\n";
    ASSERT_TRUE(WriteAll(broken, brokenText));
    Files->Choice = broken;
    Files->OpenFile();
    EXPECT_EQ(
        Files->Messages,
        std::vector<QString>{OpenFailed + QStringLiteral("\nDas Lesen brach in Zeile 5 ab.")});
    EXPECT_TRUE(ProjectFileName().isEmpty());
    EXPECT_EQ(Host.Caption, "Quindra");
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(Files->BusyShown());
    EXPECT_EQ(CurrentSheet()->Elements.size(), 2u); // what came first stays
    EXPECT_EQ(ElementAt<TQDNumericDisp>(0, 0)->GetDenom(), "vorher");

    Files->Dialogs.clear();
    Files->Choice = QString();
    // With the name forgotten, SaveFile has to ask for one. The dialog is answered with an empty
    // name, so nothing is written and the broken file keeps its bytes.
    Files->SaveFile();
    EXPECT_EQ(Files->Dialogs, std::vector<const QFileDialog*>{&Files->SaveDialog()});
    EXPECT_EQ(ReadAll(broken), brokenText);
}

TEST_F(FilesTest, SaveAsNamesTheProjectAndSaveKeepsWritingThere) {
    const QTemporaryDir dir;
    const QString name = dir.filePath("mess.daten.qdra");
    Files->Choice = name;
    Files->SaveFile(); // no name yet: asks for one
    EXPECT_EQ(Files->Dialogs, std::vector<const QFileDialog*>{&Files->SaveDialog()});
    EXPECT_EQ(ProjectFileName(), name);
    // Only the last suffix is taken off, so the dot inside the name stays.
    EXPECT_EQ(Host.Caption, "mess.daten - Quindra");
    EXPECT_EQ(ReadAll(name), SavedText());

    // Adding and changing an instrument marks the project as unsaved, shown by the star. The next
    // save clears it and asks nothing, so the dialog count stays at one.
    auto* display = new TQDNumericDisp(CurrentSheet());
    display->SetDenom("neu");
    EXPECT_EQ(Host.Caption, "*mess.daten - Quindra");
    Files->SaveFile();
    EXPECT_EQ(Files->Dialogs.size(), 1u);
    EXPECT_EQ(Host.Caption, "mess.daten - Quindra");
    EXPECT_EQ(ReadAll(name), SavedText());
    EXPECT_TRUE(Files->Messages.empty());
    // Saving leaves no helper file beside the project.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"mess.daten.qdra"});
}

TEST_F(FilesTest, SavingIntoAReadOnlyDirectoryKeepsTheOldFile) {
    const QTemporaryDir dir;
    const QString name = dir.filePath("p.qdra");
    ASSERT_TRUE(WriteAll(name, "QDGENERAL\r\nalt\r\n"));
    new TQDNumericDisp(CurrentSheet());
    SetProjectFileName(name);
    // The directory loses its write permission while p.qdra keeps its own. The save is therefore
    // refused only if it has to create a file in the directory instead of writing over the old
    // one.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        TNoFileOverride guard;
        // Permission bits may still not stop this process, and then the test would prove nothing.
        // The permissions are put back before skipping so that the temporary directory can be
        // removed.
        if (CanCreateIn(dir.path())) {
            QFile::setPermissions(dir.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            GTEST_SKIP() << "this process may write into read-only directories";
        }
        Files->SaveFile();
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Files->Messages, std::vector<QString>{SaveFailed});
    EXPECT_EQ(ReadAll(name), "QDGENERAL\r\nalt\r\n");

    // Save as into the same place names the project all the same.
    Files->Messages.clear();
    // The second attempt needs the directory closed again, and a guard of its own, because the
    // first one ended with its block.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    {
        TNoFileOverride guard;
        Files->Choice = dir.filePath("anders.qdra");
        Files->SaveFileAs();
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(Files->Messages, std::vector<QString>{SaveFailed});
    // The project takes the new name before the write is known to have worked, and the star stays
    // because nothing reached the disk.
    EXPECT_EQ(Host.Caption, "*anders - Quindra"); // still unsaved
    EXPECT_FALSE(QFile::exists(dir.filePath("anders.qdra")));
}

TEST_F(FilesTest, AWriteThatFailsHalfWayKeepsTheOldFile) {
    const QTemporaryDir dir;
    const QString name = dir.filePath("p.qdra");
    const std::string old = "QDGENERAL\r\nalt\r\n";
    ASSERT_TRUE(WriteAll(name, old));
    // Twenty displays make the project text longer than the 1000 bytes allowed below, so the write
    // starts and then fails.
    for (int i = 0; i < 20; ++i)
        new TQDNumericDisp(CurrentSheet());
    SetProjectFileName(name);
    {
        // The limit holds for the whole process, so its block covers the save alone.
        TFileSizeLimit full(1000);
        Files->SaveFile();
    }
    // Opened, then refused part way: the message gives the system's reason.
    EXPECT_EQ(Files->Messages,
              std::vector<QString>{
                  "Fehler beim Speichern: Datei zu groß. Die bisherige Datei bleibt erhalten."});
    EXPECT_EQ(ReadAll(name), old);
    // The part that was written before the failure has been removed as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.qdra"});
}

TEST_F(FilesTest, CaptionShowsAtMostThirtyTwoCharactersOfTheName) {
    struct Case {
        QString file;
        bool withFile;
        QString caption;
    };
    // A backslash ends the directory part just as a slash does, and dots in the directory do not
    // matter: the Windows path gives anlage.v2. In the last row Größe counts as 5 characters,
    // which leaves room for 27 of the 30 that follow. Without withFile the name is ignored.
    const Case cases[] = {
        {"", false, "Quindra"},
        {"/a/b/anlage.qdra", false, "Quindra"},
        {"/a/b/anlage.qdra", true, "anlage - Quindra"},
        {"C:\\Mess.daten\\anlage.v2.qdra", true, "anlage.v2 - Quindra"},
        {"/x/" + QString(40, 'n') + ".qdra", true, QString(32, 'n') + " - Quindra"},
        // Characters, not UTF-16 units: the 32nd is a whole emoji.
        {"/x/" + QString(31, 'n') + QStringLiteral("\U0001F600x.qdra"), true,
         QString(31, 'n') + QStringLiteral("\U0001F600 - Quindra")},
        {"/x/" + QStringLiteral("Größe") + QString(30, QChar(0x00FC)) + ".qdra", true,
         QStringLiteral("Größe") + QString(27, QChar(0x00FC)) + " - Quindra"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TFileHandling::Caption(c.file, c.withFile), c.caption) << c.file.toStdString();
        // The third argument adds the star for unsaved changes. It does not count towards the 32
        // characters, so even a name cut to full length keeps all of them.
        EXPECT_EQ(TFileHandling::Caption(c.file, c.withFile, true), "*" + c.caption);
    }
}

TEST_F(FilesTest, BarePictureNamesAreFoundBesideTheProjectFile) {
    const QTemporaryDir projectDir;
    const QTemporaryDir elsewhere;
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(projectDir.filePath("bild.png")));
    const QString name = projectDir.filePath("p.qdra");
    ASSERT_TRUE(WriteAll(name, "QDSHEET\r\npicFile \"bild.png\"\r\npicMode orig\r\n"));
    const QString before = QDir::currentPath();
    // The working directory is moved away from the project, so the bare name can be found only
    // through the project's path. It is set back before the temporary directories go.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    Files->Choice = name;
    Files->OpenFile();
    QDir::setCurrent(before);
    EXPECT_EQ(CurrentSheet()->Background().Picture().size(), QSize(20, 10));
    // The name is kept as the file had it, not widened to a full path, so project and picture can
    // be moved together.
    EXPECT_EQ(CurrentSheet()->Background().GetPicFile(), "bild.png");
    EXPECT_EQ(RelativeName(projectDir.filePath("bild.png")), "bild.png");
}

TEST_F(FilesTest, AFileCannotBlowAThinPictureUpWithoutBound) {
    const QTemporaryDir dir;
    QImage picture(2000, 1, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(dir.filePath("streifen.png")));
    const QString name = dir.filePath("p.qdra");
    ASSERT_TRUE(WriteAll(name, "QDSHEET\r\npicFile \"streifen.png\"\r\npicMode fixHeight\r\n"
                               "picHeight 9000\r\n"));
    Files->Choice = name;
    Files->OpenFile();
    const TSheetBckgnd& bg = CurrentSheet()->Background();
    // Scaling the 2000 x 1 picture to a height of 9000 gives a width of 2000 * 9000 = 18000000.
    // The sizes are still reported, but no bitmap of that size is made.
    EXPECT_EQ(bg.ShownWidth(), 18000000);
    EXPECT_EQ(bg.ShownHeight(), 9000);
    EXPECT_TRUE(bg.ScaledBitmap().isNull()); // shows the colour alone
}

} // namespace
} // namespace FilesTesting
