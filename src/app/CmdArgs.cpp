#include "CmdArgs.h"

#include "project/ProjectNames.h"

#include <QDir>

#include <utility>

QString LowerAsciiLetters(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return result;
}

TCmdArgs::TCmdArgs(QStringList arguments, QString workingDir)
    : Arguments(std::move(arguments)), WorkingDir(std::move(workingDir)) {}

bool TCmdArgs::HasOption(const QString& option) const {
    for (const QString& argument : Arguments)
        if (LowerAsciiLetters(argument).startsWith(option))
            return true;
    return false;
}

QString TCmdArgs::ProjectName(const QString& argument) const {
    if (!ExtractDir(argument).isEmpty())
        return argument;
    QString dir = WorkingDir;
    if (!dir.endsWith(QDir::separator()) && !dir.endsWith(QLatin1Char('/')))
        dir += QDir::separator();
    return dir + argument;
}

void TCmdArgs::ProcessCommandLine(TCmdTarget& target) const {
    if (Arguments.isEmpty())
        return;
    if (HasOption(QStringLiteral("-fullscreen")))
        target.EnterFullScreen();
    if (HasOption(QStringLiteral("-fullwindow")))
        target.EnterFullWindow();
    const QString& name = Arguments.first();
    if (name.startsWith(QLatin1Char('-')))
        return;
    // The extension test is exact: "dash.QDRA" is not a project.
    if (name.endsWith(QStringLiteral(".qdra"))) {
        const QString fileName = ProjectName(name);
        if (!target.OpenProject(fileName))
            target.ShowMessage(QStringLiteral("Fehler beim Öffnen der Datei \"%1\"").arg(fileName));
    }
    if (HasOption(QStringLiteral("-runmode")))
        target.SelectPage(0);
    if (HasOption(QStringLiteral("-connect"))) {
        target.SelectPage(0);
        target.Connect();
    }
}
