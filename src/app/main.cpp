#include "MainForm.h"
#include "StartUp.h"

#include "core/ValueText.h"

#include <QApplication>
#include <QLocale>
#include <QTimer>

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

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quindra"));
    InstallFontSubstitutions();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 9));
    const QString separator = QLocale().decimalPoint();
    SetDecimalSeparator(separator == QStringLiteral(".") ? '.' : ',');

    TMainForm form;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    StartUp(form, arguments);
    form.resize(1180, 720);
    form.show();
    ArmStartupProbe(app);
    return QApplication::exec();
}
