/*
 * Finds the simulator and the demo project and runs the simulator as a child process.
 * ProgramDemoPlaces gathers the directories, FindDemoFiles turns them into ordered candidate
 * lists, and FirstOf picks from each list while noting where it looked. The results are plain
 * paths; TDemoSimulator is handed the program path and owns the process from Start until Stop or
 * its destructor.
 */
#include "Demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

// An empty directory gives an empty path, which FirstOf skips; QDir would otherwise take it for
// the current directory.
QString Joined(const QString& dir, const char* name) {
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QString::fromLatin1(name));
}

bool SameDir(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Canonical paths resolve symbolic links and are empty for a missing path; without the check
    // for that, two missing directories would count as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The first candidate that passes `usable`; every candidate goes into `searched`.
QString FirstOf(const QStringList& candidates, bool (*usable)(const QFileInfo&),
                QStringList& searched) {
    for (const QString& candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        // Empty candidates are not listed, and neither are those after the first hit, because the
        // search returns there.
        searched.append(QDir::cleanPath(candidate));
        const QFileInfo info(candidate);
        if (usable(info))
            return info.absoluteFilePath();
    }
    return {};
}

bool IsProgram(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}
bool IsReadableFile(const QFileInfo& info) {
    return info.isFile() && info.isReadable();
}

} // namespace

TDemoFiles FindDemoFiles(const TDemoPlaces& places) {
    TDemoFiles files;
    const bool buildTree = SameDir(places.ProgramDir, places.BuildProgramDir);
    files.Simulator = FirstOf({Joined(places.ProgramDir, DemoSimulatorName),
                               buildTree ? places.BuildSimulator : QString(),
                               Joined(places.InstallBinDir, DemoSimulatorName)},
                              IsProgram, files.SimulatorPlaces);
    // A build tree's program goes with its own sources' project, never an older installed one.
    const QStringList projects =
        buildTree
            ? QStringList{Joined(places.SourceExamples, DemoProjectName)}
            : QStringList{places.RelativeExamples.isEmpty()
                              ? QString()
                              : Joined(QDir(places.ProgramDir).filePath(places.RelativeExamples),
                                       DemoProjectName),
                          Joined(places.InstallExamples, DemoProjectName)};
    files.Project = FirstOf(projects, IsReadableFile, files.ProjectPlaces);
    return files;
}

TDemoPlaces ProgramDemoPlaces() {
    TDemoPlaces places;
    places.ProgramDir = QCoreApplication::applicationDirPath();
    places.BuildProgramDir = QStringLiteral(QUINDRA_BUILD_PROGRAM_DIR);
    places.BuildSimulator = QStringLiteral(QUINDRA_BUILD_SIMULATOR);
    places.SourceExamples = QStringLiteral(QUINDRA_SOURCE_EXAMPLES);
    places.RelativeExamples = QStringLiteral(QUINDRA_RELATIVE_EXAMPLES);
    places.InstallBinDir = QStringLiteral(QUINDRA_INSTALL_BINDIR);
    places.InstallExamples = QStringLiteral(QUINDRA_INSTALL_EXAMPLES);
    return places;
}

QStringList DemoSimulatorArguments() {
    return {QStringLiteral("--udp"), QStringLiteral("127.0.0.1:15005"), QStringLiteral("--from"),
            QStringLiteral("15006")};
}

TDemoSimulator::~TDemoSimulator() {
    Stop();
}

bool TDemoSimulator::Start(const QString& program, const QStringList& arguments, QString& problem) {
    // Its messages (a client connected, a port in use) belong on the program's terminal.
    Process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Read before the fork. If the parent dies before prctl takes hold, no death signal comes, but
    // getppid then differs from this number and the child exits by itself.
    const pid_t parent = getpid();
    // The destructor ends it after a normal end; a killed program leaves no orphan either.
    Process.setChildProcessModifier([parent] {
        // Runs in the child between fork and exec, so only async-signal-safe calls belong here.
        // Linux ties the signal to the thread that started the child, so Start belongs on a thread
        // that lives as long as the program.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
    });
    Process.start(program, arguments);
    if (Process.waitForStarted(5000))
        return true;
    problem = Process.errorString();
    return false;
}

void TDemoSimulator::Stop() {
    if (Process.state() == QProcess::NotRunning)
        return;
    Process.terminate();
    // Blocks the caller for about two seconds at worst: one for the polite end, one after the
    // kill.
    if (!Process.waitForFinished(1000)) {
        Process.kill();
        Process.waitForFinished(1000);
    }
}
