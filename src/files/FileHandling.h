#pragma once

#include "project/FileLoader.h"

#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>

class QWidget;
class TPortList;

// What the project commands need of the main window.
class TFileHandlingHost {
public:
    virtual ~TFileHandlingHost() = default;
    // Parent of the file dialogs and the message boxes.
    [[nodiscard]] virtual QWidget* DialogParent() = 0;
    // The work area that the busy panel covers while a project loads.
    [[nodiscard]] virtual QWidget* WorkArea() = 0;
    // Sets the main window's caption and the application's title.
    virtual void SetCaption(const QString& caption) = 0;
    // Disconnects every interface (the channel core's Disconnect).
    virtual void Disconnect() = 0;
    // Selects the ribbon page "Bearbeiten".
    virtual void ShowEditPage() = 0;
};

// The answers to "Änderungen an <name> speichern?".
enum class TSaveChoice { Save, Discard, Cancel };

// What opening a project file came to.
struct TOpenResult {
    TLoadResult Result = TLoadResult::Ok;
    // For the user: why the file was not opened, or what the load had to leave out; empty
    // when there is nothing to tell.
    QString Message;
    // Why it failed, without the leading "Fehler beim Öffnen der Datei".
    QString Reason;
};

// The project commands of the main window: new, open, save and save as, with their dialogs and
// messages, the caption that names the project and shows unsaved changes, the question before
// changes are dropped, and the busy panel shown while loading. Closing the property panel and
// dropping the edit marks go through SheetNotifier().
class TFileHandling {
public:
    static constexpr const char* ProgramName = "Quindra";
    static constexpr int CaptionNameLength = 32;

    // Dialogs start in the working directory of this moment. The project as it is now counts
    // as saved.
    TFileHandling(TFileHandlingHost& host, TPortList& ports);
    TFileHandling(const TFileHandling&) = delete;
    TFileHandling& operator=(const TFileHandling&) = delete;
    virtual ~TFileHandling();

    // The command "Neu": asks about unsaved changes, then empties the project.
    void NewProject();
    // Empties the project: no interfaces, one empty sheet "Blatt 1", no file name. Asks nothing.
    void NewFile();
    // Asks about unsaved changes, then for a project file, and loads it in place of the
    // current project. A file that cannot be read or is no project leaves everything as it was.
    void OpenFile();
    // Saves under the current name; asks for one when there is none. True when saved.
    bool SaveFile();
    // Asks for a name and saves under it. True when saved.
    bool SaveFileAs();

    // Before the project is dropped (new, open, closing the window): when it has unsaved
    // changes, asks whether to save them. True when the caller may go on: nothing to save, the
    // changes saved, or dropped on purpose; false when the user cancelled or saving failed.
    bool QuerySaveChanges();
    // The project holds what its file (or a new project) does not.
    [[nodiscard]] bool HasUnsavedChanges() const;
    // The project as it is now counts as saved (start-up).
    void MarkUnmodified();
    // "Änderungen an <name> speichern?"
    [[nodiscard]] QString SaveQuestion() const;

    // Loads fileName in place of the project: the load sequence of OpenFile after its dialog
    // and question, also for a project named on the command line. A file that cannot be read
    // or holds no section of a project is refused before anything changes. Otherwise ends on
    // the first sheet on the page "Bearbeiten". On a failure part way the project has no file
    // name, so a save cannot overwrite the file with what was (not) loaded; after a load that
    // left something out the project counts as modified. The caller shows Message.
    TOpenResult OpenProject(const QString& fileName);

    // "Quindra" without a file, else the file's name (without directory and extension, at most
    // 32 characters) followed by " - Quindra"; a "*" before it all while there are unsaved
    // changes.
    void UpdateCaption(bool withFile);
    [[nodiscard]] static QString Caption(const QString& fileName, bool withFile,
                                         bool modified = false);

    void ShowBusy(bool visible);
    [[nodiscard]] bool BusyShown() const;

    [[nodiscard]] QFileDialog& OpenDialog() const { return *TheOpenDialog; }
    [[nodiscard]] QFileDialog& SaveDialog() const { return *TheSaveDialog; }

    // Replaces the modal question about unsaved changes (tests); it gets the question's text.
    std::function<TSaveChoice(const QString& question)> AskSaveChanges;

protected:
    // Runs a dialog modally; the chosen file, or empty when cancelled.
    virtual QString RunDialog(QFileDialog& dialog);
    virtual void ShowMessage(const QString& text);

private:
    // Saves under ProjectFileName; the failure message waits for the caller in `failure`.
    bool Save(QString& failure);
    void CloseProperties();
    // The project and its file agree: no mark, and the text to compare against.
    void ProjectMatchesFile();
    [[nodiscard]] std::size_t StateHash() const;
    TSaveChoice Ask();

    TFileHandlingHost& Host;
    TPortList& Ports;
    // Children of the main window, which may go first when the program ends.
    QPointer<QFileDialog> TheOpenDialog;
    QPointer<QFileDialog> TheSaveDialog;
    QPointer<QLabel> BusyPanel;
    // The project text when it last matched its file: a change that no setter reported still
    // leads to the question before it would be lost.
    std::size_t SavedHash = 0;
    QMetaObject::Connection ModifiedConnection;
};

// The text that tells what a load left out of fileName; empty when it took everything.
[[nodiscard]] QString LoadReportText(const QString& fileName, const TLoadReport& report);
