#include "app/CmdArgs.h"
#include "AppFixture.h"
#include "app/Demo.h"
#include "app/ViewMode.h"

#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/ProjectFiles.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "project/ProjectNames.h"
#include "sheets/Sheet.h"

#include <csignal>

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
        bool Demo = false;
    };
    const TCase cases[] = {
        {{}, TCmdAction::Run, ""},
        {{QStringLiteral("--demo")}, TCmdAction::Run, "", true},
        {{QStringLiteral("-fullwindow"), QStringLiteral("-demo")}, TCmdAction::Run, "", true},
        // Like "--lang", and unlike the view options, "--demo" is matched whole.
        {{QStringLiteral("--demonstrate")}, TCmdAction::Unknown, "--demonstrate"},
        {{QStringLiteral("--Demo")}, TCmdAction::Unknown, "--Demo"},
        {{QStringLiteral("--demo"), QStringLiteral("--help")}, TCmdAction::Help, ""},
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
        EXPECT_EQ(check.Demo, c.Demo);
    }
}

// The demo is a project opened and connected: what else the command line asks (a view mode)
// applies to it, the option itself is gone.
TEST(CmdArgs, TheDemoOpensItsProjectFirstAndConnects) {
    const QString project = QStringLiteral("/usr/share/quindra/examples/demo.qdra");
    EXPECT_EQ(DemoArguments(project, {QStringLiteral("--demo")}),
              (QStringList{project, QStringLiteral("-connect")}));
    EXPECT_EQ(DemoArguments(project, {QStringLiteral("-fullwindow"), QStringLiteral("-demo"),
                                      QStringLiteral("-runmode")}),
              (QStringList{project, QStringLiteral("-connect"), QStringLiteral("-fullwindow"),
                           QStringLiteral("-runmode")}));
}

// Fake build trees and installs in a temporary directory; a file counts only where it is of
// its kind (an executable simulator, a readable project).
class DemoFilesTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return Root.filePath(relative); }
    void Make(const QString& relative, bool executable = false) const {
        const QString path = Path(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\n");
        file.close();
        if (executable) {
            ASSERT_TRUE(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
        }
    }
    // An install under usr/ (program and simulator in bin, projects in share) and a build tree
    // under build/ with its sources under src/.
    TDemoPlaces Places(const QString& programDir) const {
        return {Path(programDir),
                Path(QStringLiteral("build/src/app")),
                Path(QStringLiteral("build/tools/quindra-sim")),
                Path(QStringLiteral("src/examples")),
                QStringLiteral("../share/quindra/examples"),
                Path(QStringLiteral("opt/bin")),
                Path(QStringLiteral("opt/share/quindra/examples"))};
    }

    QTemporaryDir Root;
};

TEST_F(DemoFilesTest, AnInstalledProgramFindsItsSimulatorBesideItAndTheInstalledProject) {
    Make(QStringLiteral("usr/bin/quindra-sim"), true);
    Make(QStringLiteral("usr/share/quindra/examples/demo.qdra"));
    // The build tree's pieces are there too, but this program is not the build's.
    Make(QStringLiteral("build/src/app/quindra"), true);
    Make(QStringLiteral("build/tools/quindra-sim"), true);
    Make(QStringLiteral("src/examples/demo.qdra"));
    const TDemoFiles files = FindDemoFiles(Places(QStringLiteral("usr/bin")));
    EXPECT_EQ(files.Simulator, Path(QStringLiteral("usr/bin/quindra-sim")));
    EXPECT_EQ(files.Project, Path(QStringLiteral("usr/share/quindra/examples/demo.qdra")));
}

TEST_F(DemoFilesTest, ABuildTreeProgramTakesTheBuildsSimulatorAndTheSourcesProject) {
    Make(QStringLiteral("build/src/app/quindra"), true);
    Make(QStringLiteral("build/tools/quindra-sim"), true);
    Make(QStringLiteral("src/examples/demo.qdra"));
    // An older install of both is no match for the build's own.
    Make(QStringLiteral("opt/bin/quindra-sim"), true);
    Make(QStringLiteral("opt/share/quindra/examples/demo.qdra"));
    const TDemoFiles files = FindDemoFiles(Places(QStringLiteral("build/src/app")));
    EXPECT_EQ(files.Simulator, Path(QStringLiteral("build/tools/quindra-sim")));
    EXPECT_EQ(files.Project, Path(QStringLiteral("src/examples/demo.qdra")));
}

TEST_F(DemoFilesTest, TheConfiguredInstallComesLastAndOnlyARealProgramCounts) {
    // Beside the program, but not executable: no simulator.
    Make(QStringLiteral("usr/bin/quindra-sim"));
    Make(QStringLiteral("opt/bin/quindra-sim"), true);
    Make(QStringLiteral("opt/share/quindra/examples/demo.qdra"));
    const TDemoFiles files = FindDemoFiles(Places(QStringLiteral("usr/bin")));
    EXPECT_EQ(files.Simulator, Path(QStringLiteral("opt/bin/quindra-sim")));
    EXPECT_EQ(files.Project, Path(QStringLiteral("opt/share/quindra/examples/demo.qdra")));
}

TEST_F(DemoFilesTest, NothingFoundNamesEveryPlaceLookedAt) {
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("usr/bin"))));
    const TDemoFiles files = FindDemoFiles(Places(QStringLiteral("usr/bin")));
    EXPECT_TRUE(files.Simulator.isEmpty());
    EXPECT_TRUE(files.Project.isEmpty());
    EXPECT_EQ(files.SimulatorPlaces, (QStringList{Path(QStringLiteral("usr/bin/quindra-sim")),
                                                  Path(QStringLiteral("opt/bin/quindra-sim"))}));
    EXPECT_EQ(files.ProjectPlaces,
              (QStringList{Path(QStringLiteral("usr/share/quindra/examples/demo.qdra")),
                           Path(QStringLiteral("opt/share/quindra/examples/demo.qdra"))}));
}

// The state letter of a process in /proc, or '\0' when there is no such process.
char ProcessState(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray text = stat.readAll();
    // "pid (name) S ppid ...": the name may hold blanks, the state follows its last ')'.
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || close + 2 >= text.size() ? '\0' : text[close + 2];
}

// A process that is gone, or a zombie that only waits for whoever inherited it to reap it.
bool Ended(qint64 pid) {
    const char state = ProcessState(pid);
    return state == '\0' || state == 'Z' || state == 'X';
}

// The child of `parent` named `name`, or 0.
qint64 ChildNamed(qint64 parent, const QByteArray& name) {
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype open = text.indexOf('(');
        const qsizetype close = text.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (text.mid(open + 1, close - open - 1) == name && rest.size() > 1 &&
            rest[1].toLongLong() == parent)
            return pid;
    }
    return 0;
}

// The program itself with "--demo", from its build tree: it starts the build's simulator, and
// the simulator ends with the program, whether that quits or is killed.
TEST(CmdArgs, TheDemoSimulatorIsAChildThatEndsWithTheProgram) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QTemporaryDir home;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "quits");
        QProcessEnvironment run = environment;
        // The quitting run ends on its own, a while after its window was shown: time enough
        // for the simulator to report.
        if (!killed)
            run.insert(QStringLiteral("QUINDRA_QUIT_AFTER_MS"), QStringLiteral("3000"));
        QProcess program;
        program.setProcessEnvironment(run);
        program.start(QStringLiteral(QUINDRA_PROGRAM), {QStringLiteral("--demo")});
        ASSERT_TRUE(program.waitForStarted(60000));
        const qint64 programId = program.processId();
        qint64 simulator = 0;
        QByteArray err;
        // The simulator's own report, forwarded: it feeds the demo project's interface.
        const QByteArray feeding = "sending to 127.0.0.1:15005";
        WaitFor(
            [&] {
                err += program.readAllStandardError();
                if (simulator == 0)
                    simulator = ChildNamed(programId, "quindra-sim");
                return (simulator != 0 && err.contains(feeding)) ||
                       program.state() == QProcess::NotRunning;
            },
            60000);
        err += program.readAllStandardError();
        if (err.contains("cannot open"))
            GTEST_SKIP() << "the demo's ports are in use (a demo runs already): " << err.data();
        ASSERT_NE(simulator, 0) << err.data();
        EXPECT_TRUE(err.contains(feeding)) << err.data();
        if (killed)
            program.kill();
        ASSERT_TRUE(program.waitForFinished(60000));
        if (!killed) {
            EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(program.exitCode(), 0);
        }
        EXPECT_TRUE(WaitFor([simulator] { return Ended(simulator); }, 10000));
        if (!Ended(simulator))
            ::kill(static_cast<pid_t>(simulator), SIGKILL);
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
            for (const char* option :
                 {"-fullscreen", "-fullwindow", "-runmode", "-connect", "--demo"})
                EXPECT_TRUE(out.contains(QLatin1String(option))) << option;
        }
    }
}

} // namespace
