#include "app/CmdArgs.h"
#include "AppFixture.h"
#include "app/ViewMode.h"

#include <QDir>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/ProjectFiles.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "project/ProjectNames.h"
#include "sheets/Sheet.h"

namespace {

TEST(CmdArgs, OptionsMatchAnyArgumentByItsBeginningWithAsciiLettersLowered) {
    const TCmdArgs args(
        {QStringLiteral("dash.qdra"), QStringLiteral("-FullScreenNow"), QStringLiteral("-RUNMODE")},
        QStringLiteral("/w"));
    EXPECT_TRUE(args.HasOption(QStringLiteral("-fullscreen")));
    EXPECT_TRUE(args.HasOption(QStringLiteral("-runmode")));
    EXPECT_FALSE(args.HasOption(QStringLiteral("-fullwindow")));
    EXPECT_FALSE(args.HasOption(QStringLiteral("-connect")));
    // Only A to Z are lowered: "Ü" stays.
    EXPECT_EQ(LowerAsciiLetters(QStringLiteral("-ÜBER")), QStringLiteral("-Über"));
}

TEST(CmdArgs, BareProjectNamesLieInTheWorkingDirectory) {
    const TCmdArgs args({}, QStringLiteral("/home/u/dash"));
    const QString sep = QDir::separator();
    EXPECT_EQ(args.ProjectName(QStringLiteral("a.qdra")), "/home/u/dash" + sep + "a.qdra");
    EXPECT_EQ(args.ProjectName(QStringLiteral("/p/a.qdra")), QStringLiteral("/p/a.qdra"));
    EXPECT_EQ(args.ProjectName(QStringLiteral("sub/a.qdra")), QStringLiteral("sub/a.qdra"));
    EXPECT_EQ(TCmdArgs({}, QStringLiteral("/")).ProjectName(QStringLiteral("a.qdra")),
              QStringLiteral("/a.qdra"));
}

// The whole command line on the started window; projects "load" through a recording fake.
class CommandLineTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        Form->FileCommands().OpenProject = [this](const QString& name) {
            Opened.push_back(name);
            return OpenSucceeds;
        };
    }
    void Run(const QStringList& arguments) { SecondInit(*Form, arguments); }

    std::vector<QString> Opened;
    bool OpenSucceeds = true;
};

TEST_F(CommandLineTest, ViewOptions) {
    struct TCase {
        QStringList Arguments;
        TViewMode::TState State;
    };
    const TCase cases[] = {
        {{QStringLiteral("-FullScreen")}, TViewMode::FullScreen},
        {{QStringLiteral("-fullwindow")}, TViewMode::FullWindow},
        // Full screen is tested first; full window then does nothing.
        {{QStringLiteral("-fullwindow"), QStringLiteral("-fullscreen")}, TViewMode::FullScreen},
        {{QStringLiteral("-full")}, TViewMode::Normal},
    };
    for (const TCase& c : cases) {
        TearDown();
        SetUp();
        Run(c.Arguments);
        EXPECT_EQ(Form->ViewMode().ViewState(), c.State) << c.Arguments.join(' ').toStdString();
        EXPECT_TRUE(Opened.empty());
        EXPECT_EQ(Page(), 1);
    }
}

TEST_F(CommandLineTest, ProjectThenConnectLoadsRunsAndConnects) {
    Run({QStringLiteral("dash.qdra"), QStringLiteral("-connect")});
    ASSERT_EQ(Opened.size(), 1U);
    EXPECT_EQ(Opened[0], QDir::currentPath() + QDir::separator() + "dash.qdra");
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Form->Terminal().Connected());
}

TEST_F(CommandLineTest, AnOptionFirstStopsBeforeProjectRunModeAndConnect) {
    Run({QStringLiteral("-connect"), QStringLiteral("dash.qdra")});
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Page(), 1);
    EXPECT_FALSE(Form->Terminal().Connected());
}

TEST_F(CommandLineTest, TheExtensionTestIsExactButRunModeStillApplies) {
    Run({QStringLiteral("dash.QDRA"), QStringLiteral("-runmode")});
    EXPECT_TRUE(Opened.empty());
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(Form->Terminal().Connected());
}

TEST_F(CommandLineTest, AProjectThatCannotBeOpenedIsReported) {
    OpenSucceeds = false;
    Run({QStringLiteral("/nowhere/dash.qdra")});
    ASSERT_EQ(Opened, std::vector<QString>{QStringLiteral("/nowhere/dash.qdra")});
    QMessageBox* box = Form->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Fehler beim Öffnen der Datei \"/nowhere/dash.qdra\""));
}

// The real project commands: a saved dashboard named bare on the command line is found in
// the working directory, loaded, run and connected.
TEST_F(AppTest, ABareProjectNameLoadsFromTheWorkingDirectoryAndConnects) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TInstrumentKind* kind = FindInstrumentKind("TQDNumericDisp");
    TQDElement* display = ElemCreate(*kind);
    ASSERT_NE(display, nullptr);
    display->SetSource("#3");
    SetProjectFileName(dir.filePath(QStringLiteral("dash.qdra")));
    Form->ProjectFiles()->Handling().SaveFile();
    ASSERT_TRUE(QFile::exists(dir.filePath(QStringLiteral("dash.qdra"))));

    TearDown();
    SetUp();
    ASSERT_TRUE(CurrentSheet()->Elements.empty());
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    SecondInit(*Form, {QStringLiteral("dash.qdra"), QStringLiteral("-connect")});
    QDir::setCurrent(before);
    ASSERT_EQ(CurrentSheet()->Elements.size(), 1U);
    EXPECT_EQ(CurrentSheet()->Elements[0]->GetSource(), "#3");
    EXPECT_TRUE(CurrentSheet()->Elements[0]->isVisible());
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Form->Terminal().Connected());
    EXPECT_EQ(Form->windowTitle(), QStringLiteral("dash - Quindra"));
    EXPECT_EQ(Form->Terminal().Channel(3).Dependents.Count(), 1); // compiled on the run page
}

TEST(CmdArgs, TheCommandLineIsCheckedBeforeAnyWindow) {
    struct TCase {
        QStringList Arguments;
        TCmdAction Action;
        const char* Offending;
    };
    const TCase cases[] = {
        {{}, TCmdAction::Run, ""},
        {{QStringLiteral("dash.qdra"), QStringLiteral("-FullScreenNow"),
          QStringLiteral("-connect")},
         TCmdAction::Run,
         ""},
        // Qt's own options and their values belong to the application object.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-reverse")},
         TCmdAction::Run,
         ""},
        {{QStringLiteral("--style=fusion"), QStringLiteral("-display"), QStringLiteral(":1")},
         TCmdAction::Run,
         ""},
        {{QStringLiteral("--help")}, TCmdAction::Help, ""},
        {{QStringLiteral("dash.qdra"), QStringLiteral("-h")}, TCmdAction::Help, ""},
        {{QStringLiteral("--version"), QStringLiteral("--bogus")}, TCmdAction::Version, ""},
        {{QStringLiteral("-v")}, TCmdAction::Version, ""},
        {{QStringLiteral("dash.qdra"), QStringLiteral("--fullscreen")},
         TCmdAction::Unknown,
         "--fullscreen"},
        {{QStringLiteral("-x"), QStringLiteral("--help")}, TCmdAction::Unknown, "-x"},
        {{QStringLiteral("-")}, TCmdAction::Unknown, "-"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        const TCmdCheck check = CheckCommandLine(c.Arguments);
        EXPECT_EQ(check.Action, c.Action);
        EXPECT_EQ(check.Offending.toStdString(), c.Offending);
    }
}

// The program itself, started as a user starts it, with no display to open a window on: help,
// version and refusals must not need one.
TEST(CmdArgs, HelpVersionAndUnknownOptionsAnswerWithoutAWindow) {
    struct TCase {
        QStringList Arguments;
        int ExitCode;
        const char* Out;
        const char* Err;
    };
    const TCase cases[] = {
        {{QStringLiteral("--help")}, 0, "Aufruf: quindra [Projektdatei.qdra] [Optionen]", ""},
        {{QStringLiteral("--version")}, 0, "Quindra " QUINDRA_VERSION_TEXT "\n", ""},
        {{QStringLiteral("--bogus")}, 2, "", "unbekannte Option \"--bogus\""},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The texts follow the locale unless a language was chosen; none is, in an empty home.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("de_DE.UTF-8"));
    const QTemporaryDir home;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(QUINDRA_PROGRAM), c.Arguments);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.ExitCode);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        if (*c.Out == '\0') {
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        } else {
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.Out))) << out.toStdString();
        }
        if (*c.Err == '\0') {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        } else {
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.Err))) << err.toStdString();
            // The refusal shows the usage too.
            EXPECT_TRUE(err.contains(QStringLiteral("Aufruf: quindra"))) << err.toStdString();
        }
        // Help names every option the program knows.
        if (c.Arguments.first() == QStringLiteral("--help")) {
            for (const char* option : {"-fullscreen", "-fullwindow", "-runmode", "-connect"})
                EXPECT_TRUE(out.contains(QLatin1String(option))) << option;
        }
    }
}

} // namespace
