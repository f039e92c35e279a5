#pragma once

#include <QString>
#include <QStringList>

// What the command line can ask of the program.
class TCmdTarget {
public:
    virtual ~TCmdTarget() = default;
    virtual void EnterFullScreen() = 0;
    virtual void EnterFullWindow() = 0;
    // Empties the project and loads the file; false when it cannot be opened.
    virtual bool OpenProject(const QString& fileName) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void SelectPage(int index) = 0;
    virtual void Connect() = 0;
};

// The command line: a project file name and the options "-fullscreen", "-fullwindow",
// "-runmode" and "-connect", each matching any argument that begins with it, regardless of
// the case of the letters A to Z.
class TCmdArgs {
public:
    // The arguments after the program name; `workingDir` resolves bare project names.
    TCmdArgs(QStringList arguments, QString workingDir);

    [[nodiscard]] bool HasOption(const QString& option) const;
    // The file name a project argument stands for: names with a directory as they are, bare
    // names in the working directory.
    [[nodiscard]] QString ProjectName(const QString& argument) const;
    // Runs once, at the first idle moment after start-up.
    void ProcessCommandLine(TCmdTarget& target) const;

private:
    QStringList Arguments;
    QString WorkingDir;
};

// Only the letters A to Z lowered, as the options compare.
QString LowerAsciiLetters(const QString& text);

// What the command line asks for before any window exists: "--help" and "--version" are
// answered on standard output, an option the program does not know, or a language it does not
// speak, is refused.
enum class TCmdAction { Run, Help, Version, Unknown, BadLanguage };

struct TCmdCheck {
    TCmdAction Action = TCmdAction::Run;
    QString Offending; // the unknown option or language
    // "--demo": start the device simulator and open the demo project connected to it.
    bool Demo = false;
};

// Qt's own options (such as "-platform offscreen") and their values pass as known.
TCmdCheck CheckCommandLine(const QStringList& arguments);
// "--demo" (also "-demo") taken off the arguments, the demo project and "-connect" put in
// front, so the rest (view options) applies to the demo as it would to any project.
QStringList DemoArguments(const QString& project, const QStringList& arguments);
// The usage text in the installed language, ending with a line break.
QString UsageText();
// Why the command line was refused, ending with a line break.
QString RefusalText(const TCmdCheck& check);
// "Quindra" and the version, ending with a line break.
QString VersionText();
