#include "AppIcon.h"
#include "CmdArgs.h"
#include "Demo.h"
#include "Headless.h"
#include "Language.h"
#include "MainForm.h"
#include "StartUp.h"

#include "core/ValueText.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QTimer>

#include <cstdio>

#include <unistd.h>

namespace {

// For the start-up benchmark only: QUINDRA_SHOWN_FD gets one byte at the first idle moment
// after the window was shown; QUINDRA_QUIT_AFTER_MS ends the program that much later.
void ArmStartupProbe(QApplication& app) {
    bool fdOk = false;
    const int fd = qEnvironmentVariableIntValue("QUINDRA_SHOWN_FD", &fdOk);
    bool quitOk = false;
    const int quitAfterMs = qEnvironmentVariableIntValue("QUINDRA_QUIT_AFTER_MS", &quitOk);
    if (!fdOk && !quitOk)
        return;
    QTimer::singleShot(0, &app, [&app, fd, fdOk, quitAfterMs, quitOk] {
        if (fdOk) {
            const char shown = '1';
            [[maybe_unused]] const auto written = write(fd, &shown, 1);
            close(fd);
        }
        if (quitOk)
            QTimer::singleShot(quitAfterMs, &app, &QApplication::quit);
    });
}

void Print(const QString& text, std::FILE* stream) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Help, version and refusals in the chosen language, with no window system.
int Answer(int argc, char* argv[], const TCmdCheck& check, std::optional<TLanguage> language) {
    QCoreApplication core(argc, argv);
    TInstalledLanguage installed;
    installed.Install(ChooseLanguage(language, QLocale()));
    switch (check.Action) {
    case TCmdAction::Help:
        Print(UsageText(), stdout);
        return 0;
    case TCmdAction::Version:
        Print(VersionText(), stdout);
        return 0;
    case TCmdAction::Unknown:
    case TCmdAction::BadLanguage:
        Print(RefusalText(check) + QLatin1Char('\n') + UsageText(), stderr);
        return 2;
    case TCmdAction::Run:
        break;
    }
    return 0;
}

// Finds and starts the demo's simulator; false, with the reason on standard error, when the
// demo cannot run.
bool StartDemo(TDemoSimulator& simulator, QString& project) {
    const TDemoFiles files = FindDemoFiles(ProgramDemoPlaces());
    const QString indent = QStringLiteral("\n  ");
    if (files.Simulator.isEmpty()) {
        Print(QCoreApplication::translate("TDemo",
                                          "quindra: Der Gerätesimulator %1 ist nicht zu finden; "
                                          "gesucht:\n  %2\n")
                  .arg(QLatin1String(DemoSimulatorName), files.SimulatorPlaces.join(indent)),
              stderr);
        return false;
    }
    if (files.Project.isEmpty()) {
        Print(QCoreApplication::translate("TDemo",
                                          "quindra: Das Beispielprojekt %1 ist nicht zu finden; "
                                          "gesucht:\n  %2\n")
                  .arg(QLatin1String(DemoProjectName), files.ProjectPlaces.join(indent)),
              stderr);
        return false;
    }
    QString problem;
    if (!simulator.Start(files.Simulator, DemoSimulatorArguments(), problem)) {
        Print(QCoreApplication::translate("TDemo",
                                          "quindra: Der Gerätesimulator %1 startet nicht: %2\n")
                  .arg(files.Simulator, problem),
              stderr);
        return false;
    }
    project = files.Project;
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help, version and refusals need no display, so they are answered before the window
    // system starts.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const TCmdCheck check = CheckCommandLine(rawArguments);
    const TLanguageOption languageOption = TakeLanguageOption(rawArguments);
    const std::optional<TLanguage> language = LanguageFromCode(languageOption.Value);
    if (check.Action != TCmdAction::Run)
        return Answer(argc, argv, check, language);

    const bool headless = HeadlessRequested(rawArguments);
    if (headless)
        PrepareHeadless();
    // Qt's own dialogs, which speak the program's language through the translators below; a
    // desktop's native ones would follow the desktop's language instead.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    QApplication::setDesktopFileName(QStringLiteral("quindra"));
    QApplication::setWindowIcon(AppIcon());
    TInstalledLanguage installedLanguage;
    installedLanguage.Install(ChooseLanguage(language, QLocale()));
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const QString separator = QLocale().decimalPoint();
    SetDecimalSeparator(separator == QStringLiteral(".") ? '.' : ',');

    // Declared before the window: the simulator ends after the window has disconnected.
    TDemoSimulator simulator;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    arguments = TakeLanguageOption(arguments).Rest;
    if (headless) {
        TMainForm form;
        StartUp(form, {});
        return RunHeadless(form, arguments);
    }
    if (check.Demo) {
        QString project;
        if (!StartDemo(simulator, project))
            return 1;
        arguments = DemoArguments(project, arguments);
    }

    TMainForm form;
    StartUp(form, arguments);
    form.ResizeToFit(QSize(1180, 720));
    form.show();
    ArmStartupProbe(app);
    return QApplication::exec();
}
