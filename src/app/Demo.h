#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Where the demo's two pieces may lie: the program's own directory decides whether it runs from
// a build tree (simulator and project there and in the sources) or from an install (simulator
// beside the program, project under the share directory).
struct TDemoPlaces {
    QString ProgramDir;       // the running program's directory
    QString BuildProgramDir;  // where the build puts the program
    QString BuildSimulator;   // the simulator the build makes
    QString SourceExamples;   // the source tree's examples
    QString RelativeExamples; // the installed examples, relative to the program's directory
    QString InstallBinDir;    // the configured install's directories, as a last resort
    QString InstallExamples;
};

// The simulator and the project a demo runs; each empty when it is not found.
struct TDemoFiles {
    QString Simulator;
    QString Project;
    // Every place looked at, for the message when something is missing.
    QStringList SimulatorPlaces;
    QStringList ProjectPlaces;
};

inline constexpr const char* DemoSimulatorName = "quindra-sim";
inline constexpr const char* DemoProjectName = "demo.qdra";

TDemoFiles FindDemoFiles(const TDemoPlaces& places);
// The places of this program, from its directory and what the build recorded.
TDemoPlaces ProgramDemoPlaces();

// The simulator feeds the demo project's UDP interface on 127.0.0.1:15005 from port 15006.
QStringList DemoSimulatorArguments();

// The demo's device simulator: a child process that ends with the program, also when the
// program itself is killed.
class TDemoSimulator {
public:
    TDemoSimulator() = default;
    TDemoSimulator(const TDemoSimulator&) = delete;
    TDemoSimulator& operator=(const TDemoSimulator&) = delete;
    ~TDemoSimulator();

    // False with the reason in `problem` when the program does not start.
    bool Start(const QString& program, const QStringList& arguments, QString& problem);
    // Asks the simulator to end, and ends it by force when it does not within a second.
    void Stop();
    [[nodiscard]] qint64 ProcessId() const { return Process.processId(); }

private:
    QProcess Process;
};
