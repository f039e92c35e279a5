#pragma once

#include "FileLoader.h"

#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QString>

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

// The project commands of the main window: new, open, save and save as, with their dialogs and
// messages, the caption that names the project, and the busy panel shown while loading.
// Closing the property panel and dropping the edit marks go through SheetHooks().
class TFileHandling {
public:
    static constexpr const char* ProgramName = "Quindra";
    static constexpr int CaptionNameLength = 32;

    // Dialogs start in the working directory of this moment.
    TFileHandling(TFileHandlingHost& host, TPortList& ports);
    TFileHandling(const TFileHandling&) = delete;
    TFileHandling& operator=(const TFileHandling&) = delete;
    virtual ~TFileHandling();

    // Empties the project: no interfaces, one empty sheet "Blatt 1", no file name.
    void NewFile();
    // Asks for a project file and loads it in place of the current project.
    void OpenFile();
    // Saves under the current name; asks for one when there is none.
    void SaveFile();
    // Asks for a name and saves under it.
    void SaveFileAs();

    // Empties the project and loads fileName in its place: the load sequence of OpenFile after
    // its dialog, also for a project named on the command line. Ends on the first sheet on the
    // page "Bearbeiten". On failure the project has no file name, so a save cannot overwrite
    // the file with what was (not) loaded; the caller tells the user.
    TLoadResult OpenProject(const QString& fileName);

    // "Quindra" without a file, else the file's name (without directory and extension, at most
    // 32 characters) followed by " - Quindra".
    void UpdateCaption(bool withFile);
    [[nodiscard]] static QString Caption(const QString& fileName, bool withFile);

    void ShowBusy(bool visible);
    [[nodiscard]] bool BusyShown() const;

    [[nodiscard]] QFileDialog& OpenDialog() const { return *TheOpenDialog; }
    [[nodiscard]] QFileDialog& SaveDialog() const { return *TheSaveDialog; }

protected:
    // Runs a dialog modally; the chosen file, or empty when cancelled.
    virtual QString RunDialog(QFileDialog& dialog);
    virtual void ShowMessage(const QString& text);

private:
    // Saves under ProjectFileName; the failure message waits for the caller.
    bool Save();
    void CloseProperties();

    TFileHandlingHost& Host;
    TPortList& Ports;
    // Children of the main window, which may go first when the program ends.
    QPointer<QFileDialog> TheOpenDialog;
    QPointer<QFileDialog> TheSaveDialog;
    QPointer<QLabel> BusyPanel;
};
