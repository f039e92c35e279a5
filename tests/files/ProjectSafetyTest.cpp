// Project files never lose work: files that are no project are refused, loads that skip
// something say so, every change marks the project, and unsaved changes are asked about.
#include "FilesFixture.h"

#include "core/ValueText.h"
#include "project/FontConvert.h"
#include "project/ProjectModified.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QUtf8StringView>

#include <functional>
#include <map>
#include <random>
#include <sys/stat.h>

namespace FilesTesting {
namespace {

// Runs the file commands with answers set in advance and checks what they ask, report and leave
// behind. A test sets Choice for the file dialog and Answer for the save question, runs a command,
// then reads the recorded Questions, Messages and Dialogs, which pile up until cleared. Whether a
// project counts as changed shows in two ways: in ProjectModified with the star in the caption,
// and in HasUnsavedChanges, which also notices differences that no setter reported. Tests on
// SafetyTest begin with a saved file and one unsaved edit.
const QString OpenFailedMessage = QStringLiteral("Fehler beim Öffnen der Datei.");

// Every file below dir with its size and a hash of its bytes, to see that nothing was written.
std::map<std::string, std::pair<std::size_t, std::size_t>> FilesIn(const QString& dir) {
    std::map<std::string, std::pair<std::size_t, std::size_t>> files;
    // Hidden files and subdirectories are included, so a temporary file left beside a project
    // would be noticed.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString name = it.next();
        // Only regular files are read: opening a pipe that has no writer would block the test.
        const std::string bytes = QFileInfo(name).isFile() ? ReadAll(name) : std::string();
        // The hash catches a change that keeps the size.
        files[name.toStdString()] = {bytes.size(), std::hash<std::string>{}(bytes)};
    }
    return files;
}

// Tells whether a cut fell between two characters; half a character at the end makes the text
// invalid.
bool ValidUtf8(const std::string& text) {
    return QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

// A saved project "vorher" with one display, then an edit that is not saved yet.
class SafetyTest : public FilesTest {
protected:
    // Saves the display once, keeps the bytes of that file, and only then moves the display. This
    // order makes the project differ from its file at the start of each test.
    void SetUp() override {
        FilesTest::SetUp();
        ASSERT_TRUE(Dir.isValid());
        Previous = Dir.filePath("vorher.qdra");
        Display = new TQDNumericDisp(CurrentSheet());
        Display->SetDenom("vorher");
        Files->Choice = Previous;
        ASSERT_TRUE(Files->SaveFileAs());
        SavedFile = ReadAll(Previous);
        Display->SetLeft(40);
        // Drops the save dialog recorded just above, so a test sees only its own dialogs.
        Files->Dialogs.clear();
    }

    // Deleted with its contents when the test object goes.
    QTemporaryDir Dir;
    QString Previous;
    // What Previous holds on disk at the start of a test, without the move to 40.
    std::string SavedFile;
    // Valid until a load or a new project replaces the instruments; after that it has to be
    // fetched again.
    TQDNumericDisp* Display = nullptr;
    // Result of QuerySaveChanges, kept for the close command in the test of the three answers.
    bool Closed = false;
};

// Tries a file for each kind of refusal: no section header inside, not a regular file, missing, or
// not readable. After each OpenFile the project text and the directory are compared with snapshots
// taken before the loop, since a refusal must leave both as they were.
TEST_F(SafetyTest, FilesThatAreNoProjectAreRefusedAndChangeNothing) {
    // The fixed seed gives the same bytes in each run.
    std::mt19937 random(17);
    std::string noise(4096, '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    ASSERT_TRUE(WriteAll(Dir.filePath("zufall.qdra"), noise));
    // Lines that begin with "Q" or hold a section name, none of them a section header.
    ASSERT_TRUE(
        WriteAll(Dir.filePath("text.qdra"), "Einkauf\r\nQuark\r\n QDSHEET\r\nxQDSHEET\r\n"));
    ASSERT_TRUE(WriteAll(Dir.filePath("leer.qdra"), ""));
    ASSERT_TRUE(QDir(Dir.path()).mkdir("ordner.qdra"));
    // A pipe must be refused by its kind before it is opened, because an open for reading would
    // wait for a writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(Dir.filePath("rohr.qdra")).constData(), 0600), 0);
    ASSERT_TRUE(WriteAll(Dir.filePath("gesperrt.qdra"), "QDSHEET\r\n"));
    // Leaves write permission alone, so an ordinary user cannot read the file.
    ASSERT_TRUE(QFile::setPermissions(Dir.filePath("gesperrt.qdra"), QFileDevice::WriteOwner));

    const QString notAProject =
        QStringLiteral("Fehler beim Öffnen der Datei: %1 ist keine Quindra-Projektdatei.");
    // These messages give the full path and a reason on a second line, while the refusal of a
    // foreign file gives its bare name.
    auto cannotOpen = [this](const char* file, const char* reason) {
        return OpenFailedMessage + "\n" + Dir.filePath(file) + ": " + reason;
    };
    struct Case {
        const char* file;
        QString message;
    };
    const Case cases[] = {
        {"zufall.qdra", notAProject.arg("zufall.qdra")},
        {"text.qdra", notAProject.arg("text.qdra")},
        {"leer.qdra", notAProject.arg("leer.qdra")},
        {"ordner.qdra", cannotOpen("ordner.qdra", "Keine gewöhnliche Datei.")},
        {"rohr.qdra", cannotOpen("rohr.qdra", "Keine gewöhnliche Datei.")},
        {"fehlt.qdra", cannotOpen("fehlt.qdra", "Datei nicht gefunden.")},
        {"gesperrt.qdra", cannotOpen("gesperrt.qdra", "Zugriff verweigert.")},
    };
    // Taken with the unsaved edit in it, so an equal text later shows that the edit is still
    // there.
    const std::string project = SavedText();
    const auto files = FilesIn(Dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Files->Messages.clear();
        Files->Questions.clear();
        Files->Choice = Dir.filePath(c.file);
        {
            TNoFileOverride guard;
            // The name is compared first, so the probe opens gesperrt.qdra alone and does not
            // block on the pipe. A process run as root can read the file despite its permissions,
            // and the case is then skipped.
            if (QFile probe(Dir.filePath(c.file));
                std::string(c.file) == "gesperrt.qdra" && probe.open(QIODevice::ReadOnly))
                continue; // this process reads what it may not
            Files->OpenFile();
        }
        EXPECT_EQ(Files->Messages, std::vector<QString>{c.message});
        // The unsaved edit was asked about first and dropped on purpose, yet it stays.
        EXPECT_EQ(Files->Questions, std::vector<QString>{"Änderungen an vorher speichern?"});
        EXPECT_EQ(ProjectFileName(), Previous);
        EXPECT_EQ(SavedText(), project);
        // Read through the old pointer: the same display must still be alive, not a reloaded copy
        // of it.
        EXPECT_EQ(Display->GetLeft(), 40);
        EXPECT_TRUE(ProjectModified());
        EXPECT_EQ(Host.Caption, "*vorher - Quindra");
        // The file is judged before the interfaces are disconnected, so a refused file does not
        // interrupt them.
        EXPECT_EQ(Host.Disconnects, 0);
        EXPECT_FALSE(Loading());
        EXPECT_FALSE(Files->BusyShown());
        EXPECT_EQ(FilesIn(Dir.path()), files);
    }
    QFile::setPermissions(Dir.filePath("gesperrt.qdra"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Opens texts that each lose something and compares the whole message. What can be read is still
// loaded, and the project counts as modified at once, because saving it would drop the skipped
// parts from the file.
TEST_F(SafetyTest, ALoadThatSkipsSomethingSaysWhatAndCountsAsModified) {
    const std::string head = "QDGENERAL\r\nshowCompileState true\r\nQDSHEET\r\nname \"Eins\"\r\n";
    const std::string display = "QDNUMERICDISP\r\ndenom \"Anzeige\"\r\n";
    struct Case {
        const char* name;
        std::string text;
        QStringList skipped;
        std::string denom;
    };
    const Case cases[] = {
        {"cut in a section",
         head + display + "unit \"V\"\r\nsho",
         {"- 1 unbekannter Schlüssel", "- Datei endet unerwartet"},
         "Anzeige"},
        {"cut in a value",
         head + "QDNUMERICDISP\r\ndenom \"Anz",
         {"- 1 unlesbarer Wert", "- Datei endet unerwartet"},
         ""},
        {"cut in a character",
         head + "QDNUMERICDISP\r\ndenom \"Gr\xC3",
         {"- 1 unlesbarer Wert", "- Datei endet unerwartet"},
         ""},
        {"unknown section",
         head + "QDZUKUNFT\r\nwert 5\r\n\r\nQDMORGEN\r\n" + display,
         {"- Abschnitt \"QDZUKUNFT\" (Zeile 5)", "- Abschnitt \"QDMORGEN\" (Zeile 8)"},
         "Anzeige"},
        {"unknown keys",
         head + display + "blinken true\r\nton \"a\"\r\n",
         {"- 2 unbekannte Schlüssel"},
         "Anzeige"},
        {"unreadable values",
         head + display + "decimal zwei\r\nunit\r\nshowName TRUE\r\n",
         {"- 3 unlesbare Werte"},
         "Anzeige"},
        {"lines before the first section",
         "Kopf\r\n" + head + display,
         {"- 1 unbekannter Schlüssel"},
         "Anzeige"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = Dir.filePath(QStringLiteral("teil.qdra"));
        ASSERT_TRUE(WriteAll(name, c.text));
        // Taken after the case's file is written, so a difference later can only come from the
        // open.
        const auto files = FilesIn(Dir.path());
        Files->Messages.clear();
        Files->Choice = name;
        Files->OpenFile();
        QStringList message{"Nicht alles aus teil.qdra konnte geladen werden:"};
        message << c.skipped << "Beim Speichern fehlt das Übersprungene in der Datei.";
        EXPECT_EQ(Files->Messages, std::vector<QString>{message.join('\n')});
        EXPECT_EQ(ProjectFileName(), name);
        EXPECT_TRUE(ProjectModified());
        EXPECT_EQ(Host.Caption, "*teil - Quindra");
        EXPECT_EQ(Tabs.Captions, std::vector<QString>{"Eins"});
        auto* loaded = ElementAt<TQDNumericDisp>(0, 0);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetDenom(), c.denom);
        EXPECT_EQ(FilesIn(Dir.path()), files); // the open wrote nothing
    }

    // A whole file says nothing and leaves the project unmodified.
    const QString whole = Dir.filePath(QStringLiteral("ganz.qdra"));
    // The same head and display as in the cases, so the messages there came from what was added
    // and not from these parts.
    ASSERT_TRUE(WriteAll(whole, head + display));
    Files->Messages.clear();
    Files->Choice = whole;
    Files->OpenFile();
    EXPECT_TRUE(Files->Messages.empty());
    EXPECT_FALSE(ProjectModified());
    EXPECT_EQ(Host.Caption, "ganz - Quindra");
}

TEST_F(SafetyTest, ManySkippedSectionsAreCountedBeyondTheListed) {
    std::string text = "QDSHEET\r\n";
    for (int i = 0; i < 13; ++i)
        text += "QDX" + std::to_string(i) + "\r\n";
    const QString name = Dir.filePath(QStringLiteral("viele.qdra"));
    ASSERT_TRUE(WriteAll(name, text));
    Files->Choice = name;
    Files->OpenFile();
    ASSERT_EQ(Files->Messages.size(), 1u);
    const QStringList lines = Files->Messages.front().split('\n');
    ASSERT_EQ(lines.size(), 13); // heading, ten sections, the rest counted, closing line
    EXPECT_EQ(lines[1], "- Abschnitt \"QDX0\" (Zeile 2)");
    EXPECT_EQ(lines[10], "- Abschnitt \"QDX9\" (Zeile 11)");
    EXPECT_EQ(lines[11], "- 3 weitere Abschnitte");
}

// Which changes mark the project, and which do not.
TEST_F(FilesTest, EveryChangeToWhatTheFileKeepsMarksTheProjectAndNothingElseDoes) {
    // An action on a project that was just marked as unmodified, and whether it must set the mark.
    struct Case {
        const char* name;
        std::function<void(TQDNumericDisp&)> action;
        bool marks;
    };
    // Setting showCompileState to true repeats the value a new project starts with, so nothing
    // changes and nothing is marked. Values, the compile state shown and the selected sheet are
    // not kept in the file and do not mark either.
    const Case cases[] = {
        {"add an instrument", [](TQDNumericDisp&) { new TQDNumericDisp(CurrentSheet()); }, true},
        {"move", [](TQDNumericDisp& d) { d.SetLeft(30); }, true},
        {"resize", [](TQDNumericDisp& d) { d.SetHeight(80); }, true},
        {"edit a property", [](TQDNumericDisp& d) { d.SetUnit("V"); }, true},
        {"change the font", [](TQDNumericDisp& d) { d.SetFont(DefaultFontDesc()); }, true},
        {"paste a copy", [](TQDNumericDisp& d) { d.Duplicate(); }, true},
        {"delete", [](TQDNumericDisp& d) { FreeElement(&d); }, true},
        {"add a sheet", [this](TQDNumericDisp&) { Tabs.AddTab(); }, true},
        {"move a sheet", [](TQDNumericDisp&) { SheetMove(0, 1); }, true},
        {"delete a sheet", [this](TQDNumericDisp&) { Tabs.DeleteTab(1); }, true},
        {"background", [](TQDNumericDisp&) { SheetAt(0)->Background().SetBckColor(0x123456); },
         true},
        {"background picture mode",
         [](TQDNumericDisp&) { SheetAt(0)->Background().SetPicMode(pmOrig); }, true},
        {"general setting", [](TQDNumericDisp&) { Settings().SetConsoleActive(true); }, true},
        {"a value arrives",
         [](TQDNumericDisp& d) {
             // Both the new value and its drawing are tried, as neither may mark the project.
             d.SetValue(12.5);
             d.UpdateDisplay();
         },
         false},
        {"values reset", [](TQDNumericDisp& d) { d.ResetValue(); }, false},
        {"compile state shown", [](TQDNumericDisp& d) { d.MarkCompileState(); }, false},
        {"switch sheets", [this](TQDNumericDisp&) { Tabs.SelectTab(1); }, false},
        {"a setting set as it is", [](TQDNumericDisp&) { Settings().SetShowCompileState(true); },
         false},
        {"save", [this](TQDNumericDisp&) { Files->SaveFile(); }, false},
    };
    const QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh project, because the action before may have deleted the display
        // or a sheet.
        Files->NewFile();
        // The cases that move, delete or select sheets need a second one at index 1.
        Tabs.AddTab();
        Tabs.SelectTab(0);
        auto* display = new TQDNumericDisp(CurrentSheet());
        SetProjectFileName(dir.filePath("mark.qdra"));
        // Comes last in the preparation, since adding the sheet and the display has marked the
        // project.
        Files->MarkUnmodified();
        ASSERT_FALSE(ProjectModified());
        ASSERT_EQ(Host.Caption, "mark - Quindra");
        // The delete case frees the display, so the pointer must not be used below this line.
        c.action(*display);
        EXPECT_EQ(ProjectModified(), c.marks);
        EXPECT_EQ(Host.Caption, c.marks ? "*mark - Quindra" : "mark - Quindra");
        // The wider check must agree with the mark for all of these actions.
        EXPECT_EQ(Files->HasUnsavedChanges(), c.marks);
    }

    // Saving, loading and a new project clear the mark.
    new TQDNumericDisp(CurrentSheet());
    ASSERT_TRUE(ProjectModified());
    ASSERT_TRUE(Files->SaveFile());
    EXPECT_FALSE(ProjectModified());
    // Inverting the setting changes it whatever its value is, so the open below starts from a
    // modified project.
    Settings().SetConsoleActive(!Settings().ConsoleActive());
    Files->Choice = dir.filePath("mark.qdra");
    Files->OpenFile();
    EXPECT_FALSE(ProjectModified());
    new TQDNumericDisp(CurrentSheet());
    Files->NewFile();
    EXPECT_FALSE(ProjectModified());
    // Without a file name the caption is the program's name alone.
    EXPECT_EQ(Host.Caption, "Quindra");
}

// Runs three commands with three answers each, nine rounds in all. A round restores the file and
// the unsaved edit, runs the command, then checks whether the command went on and what the old
// file holds.
TEST_F(SafetyTest, TheQuestionsThreeAnswersForNewAndOpen) {
    const QString other = Dir.filePath("anderes.qdra");
    ASSERT_TRUE(WriteAll(other, "QDSHEET\r\nname \"Anderes\"\r\n"));
    const std::string edited = SavedText();
    // If the edit did not show in the text, saving could not be told from discarding.
    ASSERT_NE(edited, SavedFile);
    struct Command {
        const char* name;
        std::function<void()> run;
        // The project was dropped: emptied or replaced by the other file.
        std::function<bool()> wentOn;
    };
    const Command commands[] = {
        {"Neu", [this] { Files->NewProject(); },
         [] { return ProjectFileName().isEmpty() && CurrentSheet()->Elements.empty(); }},
        {"Öffnen",
         [this, other] {
             // Set before the command, but the file dialog comes only after the question has let
             // the open go on.
             Files->Choice = other;
             Files->OpenFile();
         },
         [other] { return ProjectFileName() == other; }},
        {"Schließen", [this] { Closed = Files->QuerySaveChanges(); }, [this] { return Closed; }},
    };
    struct Answer {
        TSaveChoice choice;
        bool goesOn;
        bool saves;
    };
    const Answer answers[] = {
        {TSaveChoice::Save, true, true},
        {TSaveChoice::Discard, true, false},
        {TSaveChoice::Cancel, false, false},
    };
    for (const Command& command : commands) {
        for (const Answer& answer : answers) {
            SCOPED_TRACE(std::string(command.name) + " " + std::to_string(int(answer.choice)));
            // Back to the saved project with its unsaved edit.
            ASSERT_TRUE(WriteAll(Previous, SavedFile));
            // The round before may have left changes; discarding them keeps Previous as it was
            // just restored.
            Files->Answer = TSaveChoice::Discard;
            Files->Choice = Previous;
            Files->OpenFile();
            // The open has made a new display, so the member must point to that one.
            Display = ElementAt<TQDNumericDisp>(0, 0);
            ASSERT_NE(Display, nullptr);
            Display->SetLeft(40);
            // Confirms that each round begins from the same state before its answer is tried.
            ASSERT_EQ(SavedText(), edited);
            // Opening Previous may have asked a question of its own, which must not count for the
            // command.
            Files->Questions.clear();
            Closed = false;
            Files->Answer = answer.choice;

            command.run();
            EXPECT_EQ(Files->Questions, std::vector<QString>{"Änderungen an vorher speichern?"});
            EXPECT_EQ(command.wentOn(), answer.goesOn);
            // Saving writes the edit to the old file even when the command then goes on to another
            // project.
            EXPECT_EQ(ReadAll(Previous), answer.saves ? edited : SavedFile);
            if (!answer.goesOn) {
                EXPECT_EQ(SavedText(), edited);
                EXPECT_TRUE(ProjectModified());
            }
        }
    }
}

// The answer is Save throughout, but no save succeeds: first its dialog is cancelled, then the
// path cannot be written. The command must stop both times, or the unsaved display would be lost.
TEST_F(FilesTest, ASaveThatFailsOrIsCancelledStopsTheCommand) {
    new TQDNumericDisp(CurrentSheet());
    Files->Answer = TSaveChoice::Save;

    // No name yet: save as, whose dialog is cancelled.
    Files->SaveAsChoice = QString();
    Files->NewProject();
    EXPECT_EQ(Files->Questions, std::vector<QString>{"Änderungen an Unbenannt speichern?"});
    // The project has no name to save under, so the save dialog was the one shown.
    EXPECT_EQ(Files->Dialogs, std::vector<const QFileDialog*>{&Files->SaveDialog()});
    EXPECT_EQ(CurrentSheet()->Elements.size(), 1u);

    // A name where nothing can be written.
    SetProjectFileName(QStringLiteral("/gibt/es/nicht/p.qdra"));
    Files->Choice = QStringLiteral("/gibt/es/nicht/anders.qdra");
    EXPECT_FALSE(Files->QuerySaveChanges());
    Files->OpenFile();
    // One question each from NewProject, QuerySaveChanges and OpenFile.
    EXPECT_EQ(Files->Questions.size(), 3u);
    EXPECT_EQ(Files->Dialogs.size(), 1u); // the open dialog never came
    EXPECT_EQ(CurrentSheet()->Elements.size(), 1u);
    // A failed save keeps the name the project had before.
    EXPECT_EQ(ProjectFileName(), "/gibt/es/nicht/p.qdra");
    EXPECT_TRUE(ProjectModified());
}

// The mark depends on setters that report a change. A field written directly does not set it, so
// HasUnsavedChanges must find the difference before the project is given up.
TEST_F(FilesTest, NoQuestionWithoutChangesButAChangeNoSetterReportedIsAskedAbout) {
    Files->NewProject();
    EXPECT_TRUE(Files->Questions.empty());

    // An interface setting written past every setter still differs from the saved project.
    auto* port = static_cast<TTestCom*>(Ports.Add(std::make_unique<TTestCom>()));
    // The port with its old name becomes the saved state, so the name is the one difference left.
    Files->MarkUnmodified();
    port->Name = "anders";
    EXPECT_FALSE(ProjectModified());
    EXPECT_TRUE(Files->HasUnsavedChanges());
    Files->Answer = TSaveChoice::Cancel;
    EXPECT_FALSE(Files->QuerySaveChanges());
    // The count is 1 because NewProject at the start found nothing to ask about.
    EXPECT_EQ(Files->Questions.size(), 1u);
    EXPECT_EQ(Host.Caption, "*Quindra"); // and shows from now on
}

// Sets texts longer than their caps and a font sized in pixels, checks how the setters cut, then
// checks that saving and loading change nothing further. The caps count characters, not bytes.
TEST_F(FilesTest, TextsAtTheirCapsInCharactersAndPixelFontsComeBackWhole) {
    auto repeat = [](const std::string& piece, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    auto* display = new TQDNumericDisp(CurrentSheet());
    display->SetDenom(repeat("Größe", 7));          // 35 characters
    display->SetSource("#1+" + repeat("ä€😀", 100)); // 303 characters
    display->SetUnit("µΩ€😀ÄÖÜßäöüx");               // 12 characters
    TFontDesc font = display->GetFont();
    // A negative size means pixels: -13 becomes a QFont of 13 pixels below.
    font.Size = -13;
    display->SetFont(font);

    // 35 characters are cut to 32: six groups of five and two more.
    EXPECT_EQ(display->GetDenom(), repeat("Größe", 6) + "Gr");
    // Three characters for #1+ and 84 groups of three make 255, although each group takes nine
    // bytes.
    EXPECT_EQ(CharacterCount(display->GetSource()), 255u);
    // The first 10 of 12 characters, with the emoji counted as one.
    EXPECT_EQ(display->GetUnit(), "µΩ€😀ÄÖÜßäö");
    // A cut inside a character of several bytes would fail here.
    for (const std::string& text : {display->GetDenom(), display->GetSource(), display->GetUnit()})
        EXPECT_TRUE(ValidUtf8(text));
    EXPECT_EQ(display->GetFont().Size, -13);

    const QTemporaryDir dir;
    Files->Choice = dir.filePath("grenzen.qdra");
    ASSERT_TRUE(Files->SaveFileAs());
    const std::string saved = ReadAll(Files->Choice);
    EXPECT_TRUE(ValidUtf8(saved));
    // Empties the project first, so the display checked next can only come from the file.
    Files->NewFile();
    Files->OpenFile();
    auto* loaded = ElementAt<TQDNumericDisp>(0, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetDenom(), repeat("Größe", 6) + "Gr");
    EXPECT_EQ(CharacterCount(loaded->GetSource()), 255u);
    EXPECT_EQ(loaded->GetUnit(), "µΩ€😀ÄÖÜßäö");
    EXPECT_EQ(loaded->GetFont().Size, -13);
    EXPECT_EQ(ToQFont(loaded->GetFont()).pixelSize(), 13);
    // Texts exactly at their caps must not be cut again in loading, or the second save would be
    // shorter.
    EXPECT_EQ(SavedText(), saved);
    EXPECT_TRUE(Files->Messages.empty());
}

} // namespace
} // namespace FilesTesting
