/*
 * Carries out the project commands for new, open, save and save as, and keeps the window caption
 * in step with them. Opening first resets the program to an empty project, then loads into it with
 * a busy panel over the work area. The project file name is state shared with other code: saving
 * writes to whatever name is set, and an empty name turns a plain save into a save as. User-facing
 * parts such as the caption, edit page and dialog parent are reached through the host.
 */
#include "FileHandling.h"

#include "LoadSet.h"
#include "ProjectNames.h"
#include "ProjectWriter.h"
#include "instruments/GuiColor.h"
#include "ports/PortList.h"
#include "sheets/Sheet.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

const QString ProjectFilter = QStringLiteral("Quindra Projekt (*.qdra)");
const QString OpenFailedText = QStringLiteral("Fehler beim Öffnen der Datei.");
const QString SaveFailedText =
    QStringLiteral("Fehler beim Speichern: Datei kann nicht geöffnet werden.");
const QString NoLoadSetText = QStringLiteral("QDFileLoadSet not assigned in Unit uInit!");
constexpr TColor BusyColour = 0xD2EAEC;

} // namespace

TFileHandling::TFileHandling(TFileHandlingHost& host, TPortList& ports) : Host(host), Ports(ports) {
    const QString startDir = QDir::currentPath();
    TheOpenDialog =
        new QFileDialog(host.DialogParent(), QStringLiteral("Öffnen"), startDir, ProjectFilter);
    TheOpenDialog->setFileMode(QFileDialog::ExistingFile);
    TheOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    TheSaveDialog = new QFileDialog(host.DialogParent(), QStringLiteral("Speichern unter"),
                                    startDir, ProjectFilter);
    TheSaveDialog->setFileMode(QFileDialog::AnyFile);
    TheSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    // Added when the typed name has no suffix: "Pumpe" becomes "Pumpe.qdra".
    TheSaveDialog->setDefaultSuffix(QStringLiteral("qdra"));
}

TFileHandling::~TFileHandling() {
    delete TheOpenDialog.data();
    delete TheSaveDialog.data();
    delete BusyPanel.data();
}

void TFileHandling::CloseProperties() {
    if (SheetHooks().HideProperties)
        SheetHooks().HideProperties();
}

// Disconnects before the ports are freed, and clears the file name so that the next save asks for
// one instead of overwriting the previous project.
void TFileHandling::NewFile() {
    Host.Disconnect();
    if (SheetHooks().RemoveEditMarks)
        SheetHooks().RemoveEditMarks();
    CloseProperties();
    Ports.FreeAllPorts();
    ResetSheets();
    ClearProjectFileName();
    Host.ShowEditPage();
    UpdateCaption(false);
}

// The old project is gone even if the load fails, because the reset comes first.
TLoadResult TFileHandling::OpenProject(const QString& fileName) {
    NewFile();
    SetProjectFileName(fileName);
    CloseProperties();
    ShowBusy(true);
    const TLoadResult result = LoadProject(fileName, LoadSets());
    ShowBusy(false);
    // A failed load must not leave its name set, or the next plain save would overwrite that file
    // with whatever is in the sheets now.
    if (result != TLoadResult::Ok)
        ClearProjectFileName();
    Host.ShowEditPage();
    if (TSheetTabs* tabs = SheetTabs())
        tabs->SelectTab(0);
    else
        SheetChange();
    UpdateCaption(result == TLoadResult::Ok);
    return result;
}

void TFileHandling::OpenFile() {
    const QString name = RunDialog(*TheOpenDialog);
    if (name.isEmpty())
        return;
    if (OpenProject(name) != TLoadResult::Ok)
        ShowMessage(OpenFailedText);
}

// Warns about missing load sets only after a successful write; a failed write is left for the
// callers to report.
bool TFileHandling::Save() {
    const TSaveResult result = SaveProject(ProjectFileName(), Ports, LoadSets());
    if (result.Written && result.WithoutSet > 0)
        ShowMessage(NoLoadSetText);
    return result.Written;
}

void TFileHandling::SaveFile() {
    if (ProjectFileName().isEmpty()) {
        SaveFileAs();
        return;
    }
    if (!Save())
        ShowMessage(SaveFailedText);
    CloseProperties();
}

void TFileHandling::SaveFileAs() {
    const QString name = RunDialog(*TheSaveDialog);
    if (!name.isEmpty()) {
        // Set before saving because Save() takes its target from there. The name stays even when
        // the write fails, so a later plain save tries the same path.
        SetProjectFileName(name);
        const bool written = Save();
        UpdateCaption(true);
        if (!written)
            ShowMessage(SaveFailedText);
    }
    CloseProperties();
}

QString TFileHandling::Caption(const QString& fileName, bool withFile) {
    QString program = QString::fromLatin1(ProgramName);
    if (!withFile)
        return program;
    QString name = StripExtension(ExtractFileName(fileName));
    if (name.size() > CaptionNameLength) {
        qsizetype length = CaptionNameLength;
        // Cutting after a high surrogate would split a character in two. With a limit of 20, a
        // high surrogate at index 19 shortens the name to 19 units.
        if (name.at(length - 1).isHighSurrogate())
            --length;
        name.truncate(length);
    }
    return name + QStringLiteral(" - ") + program;
}

void TFileHandling::UpdateCaption(bool withFile) {
    Host.SetCaption(Caption(ProjectFileName(), withFile));
}

void TFileHandling::ShowBusy(bool visible) {
    QWidget* area = Host.WorkArea();
    if (!visible || area == nullptr) {
        if (BusyPanel)
            BusyPanel->hide();
        return;
    }
    // The panel is kept between loads and rebuilt only when the work area has become a different
    // widget.
    if (!BusyPanel || BusyPanel->parentWidget() != area) {
        delete BusyPanel.data();
        BusyPanel = new QLabel(QStringLiteral("..."), area);
        BusyPanel->setAlignment(Qt::AlignCenter);
        BusyPanel->setAutoFillBackground(true);
        QPalette palette = BusyPanel->palette();
        palette.setColor(QPalette::Window, ToQColor(BusyColour));
        BusyPanel->setPalette(palette);
    }
    // Fitted on each showing, as the area may have been resized since the last one.
    BusyPanel->setGeometry(area->rect());
    BusyPanel->raise();
    BusyPanel->show();
    // The load runs before the event loop gets another turn, so paint now.
    BusyPanel->repaint();
}

// Asks relative to the parent, so the answer holds even while the window itself is not on screen.
bool TFileHandling::BusyShown() const {
    return BusyPanel && BusyPanel->isVisibleTo(BusyPanel->parentWidget());
}

// Returns an empty string on cancel, which callers take as "do nothing"; value(0) gives the same
// for an empty selection.
QString TFileHandling::RunDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void TFileHandling::ShowMessage(const QString& text) {
    QMessageBox::warning(Host.DialogParent(), QString::fromLatin1(ProgramName), text);
}
