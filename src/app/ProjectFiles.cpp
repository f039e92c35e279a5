/*
 * Fills the window's file commands with lambdas that forward to one TFileHandling, and serves that
 * object as its host wherever it needs the window. The constructor installs the commands and the
 * destructor empties them.
 */
#include "ProjectFiles.h"

#include "MainForm.h"
#include "SheetSelect.h"
#include "TabBar.h"

#include "instruments/base/QDElement.h"

#include <QApplication>

TProjectFiles::TProjectFiles(TMainForm& form) : Form(form) {
    Files = std::make_unique<TFileHandling>(*this, form.Ports());
    TFileCommands& commands = form.FileCommands();
    TFileHandling* files = Files.get();
    commands.NewFile = [files] { files->NewProject(); };
    commands.OpenFile = [files] { files->OpenFile(); };
    commands.SaveFile = [files] { files->SaveFile(); };
    commands.SaveFileAs = [files] { files->SaveFileAs(); };
    commands.OpenProject = [files, &form](const QString& name) {
        const TOpenResult result = files->OpenProject(name);
        // The reason is stored before the result is tested, so a caller that gets false can read
        // it from OpenProblem. A successful open may still bring a message, which is shown here.
        form.FileCommands().OpenProblem = result.Reason;
        if (result.Result != TLoadResult::Ok)
            return false;
        if (!result.Message.isEmpty())
            form.ShowMessage(result.Message);
        return true;
    };
    commands.QuerySaveChanges = [files] { return files->QuerySaveChanges(); };
}

TProjectFiles::~TProjectFiles() {
    // The lambdas hold a raw pointer to the handler; they are cleared here, before the member
    // Files is destroyed.
    Form.FileCommands() = {};
}

QWidget* TProjectFiles::DialogParent() {
    return &Form;
}

QWidget* TProjectFiles::WorkArea() {
    return Form.Panel1;
}

void TProjectFiles::SetCaption(const QString& caption) {
    Form.setWindowTitle(caption);
}

void TProjectFiles::Disconnect() {
    Form.Terminal().Disconnect();
    // Disconnecting alone would leave the reconnect flag set, and the next run page would connect
    // the new project.
    if (TSheetSelect* select = Form.SheetSelect())
        select->ForgetReconnect(); // another project: its interfaces wait for the user
}

void TProjectFiles::ShowEditPage() {
    if (Form.TabBar)
        Form.TabBar->SelectPage(1);
}
