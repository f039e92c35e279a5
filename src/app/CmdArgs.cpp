/*
 * Handles the command line in two steps. CheckCommandLine decides whether the program may run at
 * all, or has to print help, its version or a refusal; TCmdArgs then carries out the options on a
 * TCmdTarget. Both treat the program's own options alike, ignoring case and matching the
 * beginning, so what passes the check is also recognised later. DemoArguments rewrites a demo call
 * into an ordinary one with a project and "-connect". The remaining functions supply the texts.
 */
#include "CmdArgs.h"

#include "Language.h"
#include "project/ProjectNames.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The options of the program itself, matched at the beginning of an argument.
constexpr std::array<const char*, 4> ProgramOptions = {"-fullscreen", "-fullwindow", "-runmode",
                                                       "-connect"};

// Options that the application object takes off the command line; the first group is followed
// by a value.
constexpr std::array<const char*, 15> QtValueOptions = {"-platform",
                                                        "-platformpluginpath",
                                                        "-platformtheme",
                                                        "-plugin",
                                                        "-qwindowgeometry",
                                                        "-geometry",
                                                        "-qwindowtitle",
                                                        "-title",
                                                        "-qwindowicon",
                                                        "-icon",
                                                        "-session",
                                                        "-display",
                                                        "-name",
                                                        "-style",
                                                        "-stylesheet"};
// These stand alone, so the argument after them is checked in its own right.
constexpr std::array<const char*, 7> QtFlagOptions = {
    "-reverse", "-nograb", "-dograb", "-widgetcount", "-sync", "-testability", "-qmljsdebugger"};

// Matched exactly, so "--demo2" or "--Demo" is refused as unknown.
bool IsDemoOption(const QString& argument) {
    return argument == QStringLiteral("--demo") || argument == QStringLiteral("-demo");
}

bool IsOneOf(const QString& name, const auto& options) {
    return std::any_of(options.begin(), options.end(),
                       [&name](const char* option) { return name == QLatin1String(option); });
}

} // namespace

// Changes A to Z and nothing else: "-ÄB" becomes "-Äb". The result does not depend on the locale.
QString LowerAsciiLetters(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return result;
}

TCmdArgs::TCmdArgs(QStringList arguments, QString workingDir)
    : Arguments(std::move(arguments)), WorkingDir(std::move(workingDir)) {}

// Just the argument is lowered, so `option` has to be given in lower case. As the beginning
// decides, "-ConnectNow" counts as "-connect".
bool TCmdArgs::HasOption(const QString& option) const {
    for (const QString& argument : Arguments)
        if (LowerAsciiLetters(argument).startsWith(option))
            return true;
    return false;
}

// A name with a directory is used as it is; a bare one is taken from the working directory:
// "dash.qdra" in "/tmp" becomes "/tmp/dash.qdra". A separator already at the end is not doubled.
QString TCmdArgs::ProjectName(const QString& argument) const {
    if (!ExtractDir(argument).isEmpty())
        return argument;
    QString dir = WorkingDir;
    if (!dir.endsWith(QDir::separator()) && !dir.endsWith(QLatin1Char('/')))
        dir += QDir::separator();
    return dir + argument;
}

// The window modes come first and work without a project. Page and connection are dealt with last,
// after the project that they concern has been opened.
void TCmdArgs::ProcessCommandLine(TCmdTarget& target) const {
    if (Arguments.isEmpty())
        return;
    if (HasOption(QStringLiteral("-fullscreen")))
        target.EnterFullScreen();
    if (HasOption(QStringLiteral("-fullwindow")))
        target.EnterFullWindow();
    // The project is looked for in first place alone. If an option stands there, the function ends
    // here and "-runmode" and "-connect" have no effect.
    const QString& name = Arguments.first();
    if (name.startsWith(QLatin1Char('-')))
        return;
    // Stays true if no project is opened because the extension does not match; "-connect" then
    // still connects. Just a failed opening prevents it.
    bool opened = true;
    // The extension test is exact: "dash.QDRA" is not a project.
    if (name.endsWith(QStringLiteral(".qdra"))) {
        const QString fileName = ProjectName(name);
        opened = target.OpenProject(fileName);
        if (!opened)
            target.ShowMessage(
                QCoreApplication::translate("TCmdArgs", "Fehler beim Öffnen der Datei \"%1\"")
                    .arg(fileName));
    }
    if (HasOption(QStringLiteral("-runmode")))
        target.SelectPage(0);
    // Selects the page itself, so "-connect" works without "-runmode". The page changes even if
    // the project could not be opened.
    if (HasOption(QStringLiteral("-connect"))) {
        target.SelectPage(0);
        // The interfaces left are those of the empty project, not the ones the user meant.
        if (opened)
            target.Connect();
    }
}

// Goes through the arguments from left to right and stops at the first that decides: "--help
// --foo" gives the help, "--foo --help" a refusal.
TCmdCheck CheckCommandLine(const QStringList& arguments) {
    bool demo = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h"))
            return {TCmdAction::Help, {}};
        if (argument == QStringLiteral("--version") || argument == QStringLiteral("-v"))
            return {TCmdAction::Version, {}};
        // Names without a dash are not judged here; ProcessCommandLine looks at the first of them.
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        if (IsDemoOption(argument)) {
            // Only noted, since a later argument may still ask for help or be refused.
            demo = true;
            continue;
        }
        if (argument == QStringLiteral("--lang") || argument == QStringLiteral("-lang") ||
            argument.startsWith(QStringLiteral("--lang=")) ||
            argument.startsWith(QStringLiteral("-lang="))) {
            // Both "--lang=en" and "--lang en" give the code "en". In the second form the index
            // moves on, so the code is not checked as an argument itself. At the end of the line
            // the code is empty.
            const bool joined = argument.contains(QLatin1Char('='));
            const QString code = joined ? argument.section(QLatin1Char('='), 1)
                                        : (i + 1 < arguments.size() ? arguments[++i] : QString());
            if (!LanguageFromCode(code))
                return {TCmdAction::BadLanguage, code};
            continue;
        }
        if (argument == QStringLiteral("--headless"))
            continue;
        // Lowered for this comparison alone; the Qt options below are compared as typed.
        const QString lowered = LowerAsciiLetters(argument);
        if (std::any_of(ProgramOptions.begin(), ProgramOptions.end(),
                        [&lowered](const char* option) {
                            return lowered.startsWith(QLatin1String(option));
                        }))
            continue;
        // Qt accepts its options with one or two dashes and values after "=".
        QString name = argument.startsWith(QStringLiteral("--")) ? argument.mid(1) : argument;
        // "--style=fusion" is reduced to "-style" with its value attached, so nothing is skipped.
        // For "-style fusion" the next argument is the value and is passed over, even if it begins
        // with a dash.
        const bool hasValue = name.contains(QLatin1Char('='));
        name = name.section(QLatin1Char('='), 0, 0);
        if (IsOneOf(name, QtValueOptions)) {
            if (!hasValue)
                ++i;
            continue;
        }
        if (IsOneOf(name, QtFlagOptions))
            continue;
        // Returned as typed, so that the message names what the user wrote.
        return {TCmdAction::Unknown, argument};
    }
    // The one result that carries the demo flag; help, version and refusals leave it at its
    // default.
    return {TCmdAction::Run, {}, demo};
}

QStringList DemoArguments(const QString& project, const QStringList& arguments) {
    // The project has to come first, because ProcessCommandLine looks for it there. "--demo
    // -fullscreen" thus becomes the project, "-connect" and "-fullscreen". Leaving out the demo
    // option keeps it from being passed on.
    QStringList result{project, QStringLiteral("-connect")};
    for (const QString& argument : arguments)
        if (!IsDemoOption(argument))
            result.append(argument);
    return result;
}

// The German text is also the key for its translation: if it is changed here but not in the
// translation files, the German text appears in the other languages.
QString UsageText() {
    return QCoreApplication::translate(
        "TCmdArgs",
        "Aufruf: quindra [Projektdatei.qdra] [Optionen]\n"
        "       quindra --demo [Optionen]\n"
        "\n"
        "Schalttafeln für Mikrocontroller über serielle Schnittstellen, UDP, TCP und MQTT,\n"
        "mit Mitschnitt und Wiedergabe.\n"
        "\n"
        "  Projektdatei.qdra  öffnet dieses Projekt (nur als erstes Argument)\n"
        "  -fullscreen        Vollbild: das Fenster füllt ohne Rahmen den Bildschirm\n"
        "  -fullwindow        Vollfenster: ohne Menüband\n"
        "  -runmode           beginnt auf der Seite \"Ausführen\" (nach einer Projektdatei)\n"
        "  -connect           beginnt auf der Seite \"Ausführen\" und verbindet die\n"
        "                     Schnittstellen (nach einer Projektdatei)\n"
        "  --demo             startet den Gerätesimulator quindra-sim und öffnet das\n"
        "                     Beispiel demo.qdra mit ihm verbunden\n"
        "  --headless         ohne Bildschirm: öffnet die Projektdatei, verbindet und meldet\n"
        "                     jedes Ereignis als Zeile, bis SIGTERM oder SIGINT\n"
        "  --lang de|en       Sprache der Oberfläche (sonst die Einstellung oder die des\n"
        "                     Systems)\n"
        "  -h, --help         zeigt diese Hilfe\n"
        "  -v, --version      zeigt die Version\n");
}

// Meant for the two refusals. Any action other than BadLanguage gets the text for an unknown
// option, so the caller has to sort out Run, Help and Version beforehand.
QString RefusalText(const TCmdCheck& check) {
    if (check.Action == TCmdAction::BadLanguage)
        return QCoreApplication::translate("TCmdArgs",
                                           "quindra: unbekannte Sprache \"%1\" (de oder en)\n")
            .arg(check.Offending);
    return QCoreApplication::translate("TCmdArgs", "quindra: unbekannte Option \"%1\"\n")
        .arg(check.Offending);
}

// QUINDRA_VERSION has to be a string literal, as QStringLiteral builds the text at compile time.
QString VersionText() {
    return QStringLiteral("Quindra %1\n").arg(QStringLiteral(QUINDRA_VERSION));
}
