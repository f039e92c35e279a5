#include "AppIcon.h"
#include "CmdArgs.h"
#include "MainForm.h"
#include "QtGerman.h"
#include "StartUp.h"

#include "core/ValueText.h"

#include <QApplication>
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

} // namespace

int main(int argc, char* argv[]) {
    // Help, version and refusals need no display, so they are answered before Qt starts.
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    const TCmdCheck check = CheckCommandLine(rawArguments);
    switch (check.Action) {
    case TCmdAction::Help:
        Print(UsageText(), stdout);
        return 0;
    case TCmdAction::Version:
        Print(VersionText(), stdout);
        return 0;
    case TCmdAction::Unknown:
        Print(QStringLiteral("quindra: unbekannte Option \"%1\"\n\n").arg(check.Offending) +
                  UsageText(),
              stderr);
        return 2;
    case TCmdAction::Run:
        break;
    }

    // Qt's own dialogs, which speak German through the translation below; a desktop's native
    // ones would follow the desktop's language instead.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    QApplication::setDesktopFileName(QStringLiteral("quindra"));
    QApplication::setWindowIcon(AppIcon());
    InstallQtGermanTexts(app);
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const QString separator = QLocale().decimalPoint();
    SetDecimalSeparator(separator == QStringLiteral(".") ? '.' : ',');

    TMainForm form;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    StartUp(form, arguments);
    form.ResizeToFit(QSize(1180, 720));
    form.show();
    ArmStartupProbe(app);
    return QApplication::exec();
}
