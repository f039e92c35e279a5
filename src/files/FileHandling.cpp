/*
 * Opens, saves and resets the project, and asks before unsaved changes are lost. Opening checks
 * the file first, then clears the current project, loads the new one and reports what was skipped.
 * Saving renders the project to one text, writes it and remembers its hash. Unsaved changes are
 * recognised by two means together, the global modified flag and a comparison of the current
 * text's hash with SavedHash, so both must be brought up to date whenever project and file agree.
 * The host supplies the window, the caption and the disconnecting.
 */
#include "files/FileHandling.h"

#include "files/ProjectWriter.h"
#include "instruments/base/CoreMessage.h"
#include "instruments/base/GuiColor.h"
#include "ports/PortList.h"
#include "project/FileWriter.h"
#include "project/LoadSet.h"
#include "project/ProjectModified.h"
#include "project/ProjectNames.h"
#include "project/Settings.h"
#include "sheets/Sheet.h"
#include "sheets/SheetNotifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <cerrno>
#include <string_view>

namespace {

// Texts used in several places, translated when used.
QString ProjectFilter() {
    return QCoreApplication::translate("TFileHandling", "Quindra Projekt (*.qdra)");
}
QString OpenFailedText() {
    return QCoreApplication::translate("TFileHandling", "Fehler beim Öffnen der Datei.");
}
// A full disk or quota is tested first, so it gets its own text whether or not the file could be
// opened. An error code of 0 has no system message and falls back to a general one.
QString SaveFailedText(const TWriteFailure& failure) {
    // The old file stays in every case; only the reason differs.
    if (failure.Error == ENOSPC || failure.Error == EDQUOT)
        return QCoreApplication::translate("TFileHandling",
                                           "Fehler beim Speichern: Der Datenträger ist voll. Die "
                                           "bisherige Datei bleibt erhalten.");
    if (!failure.Opened)
        return QCoreApplication::translate(
            "TFileHandling", "Fehler beim Speichern: Datei kann nicht geöffnet werden.");
    const QString reason = failure.Error != 0
                               ? SystemErrorMessage(failure.Error)
                               : QCoreApplication::translate("TFileHandling", "Schreibfehler");
    return QCoreApplication::translate(
               "TFileHandling", "Fehler beim Speichern: %1. Die bisherige Datei bleibt erhalten.")
        .arg(reason);
}
const QString NoLoadSetText = QStringLiteral("QDFileLoadSet not assigned in Unit uInit!");
constexpr TColor BusyColour = 0xD2EAEC;
// Section names from a file are shown at most this long.
constexpr qsizetype ShownSectionLength = 32;

// The first `length` characters (code points) of text.
QString FirstCharacters(const QString& text, qsizetype length) {
    qsizetype at = 0;
    // A surrogate pair counts as one character and is stepped over whole, so the cut never leaves
    // half of it. A lone high surrogate at the very end advances by one, which keeps the position
    // inside the text.
    for (qsizetype count = 0; at < text.size() && count < length; ++count)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return text.left(at);
}

// The project's name as the caption and the question show it.
QString ShownName(const QString& fileName) {
    return FirstCharacters(StripExtension(ExtractFileName(fileName)),
                           TFileHandling::CaptionNameLength);
}

// Joins a number with its noun; only exactly 1 takes the singular.
QString Count(int count, const QString& one, const QString& many) {
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// Why a file cannot serve as a project, before anything is changed; empty when it can.
TLoadResult CheckProjectFile(const QString& fileName, QString& reason) {
    // Tests run from cheap to costly, and the file is opened only once it is known to be a plain
    // one. CannotOpen comes with a reason, whereas NotAProject leaves it empty and the caller
    // words its own.
    const QFileInfo info(fileName);
    if (!info.exists()) {
        reason = QCoreApplication::translate("TFileHandling", "Datei nicht gefunden.");
        return TLoadResult::CannotOpen;
    }
    // Opening a pipe or a device could wait for ever; only plain files are read.
    if (!info.isFile()) {
        reason = QCoreApplication::translate("TFileHandling", "Keine gewöhnliche Datei.");
        return TLoadResult::CannotOpen;
    }
    QFile file(fileName);
    // Cleared so that a code left by an earlier call cannot pass for the cause of this failure.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = errno == EACCES || errno == EPERM
                     ? QCoreApplication::translate("TFileHandling", "Zugriff verweigert.")
                     : file.errorString();
        return TLoadResult::CannotOpen;
    }
    if (!HoldsProjectSection(file, LoadSets())) {
        // No project section may also mean that reading failed. The file's error state separates
        // the two, so a read error is not reported as a foreign file.
        if (file.error() != QFileDevice::NoError) {
            reason = file.errorString();
            return TLoadResult::CannotOpen;
        }
        return TLoadResult::NotAProject;
    }
    return TLoadResult::Ok;
}

} // namespace

// Returns an empty text for a complete load, otherwise a heading, one line for each kind of loss
// and a closing warning about saving.
QString LoadReportText(const QString& fileName, const TLoadReport& report) {
    if (report.Complete())
        return {};
    QStringList lines;
    lines << QCoreApplication::translate("TFileHandling",
                                         "Nicht alles aus %1 konnte geladen werden:")
                 .arg(ExtractFileName(fileName));
    for (const TSkippedSection& section : report.Sections)
        lines << QCoreApplication::translate("TFileHandling", "- Abschnitt \"%1\" (Zeile %2)")
                     .arg(FirstCharacters(
                         QString::fromUtf8(section.Name.data(),
                                           static_cast<qsizetype>(section.Name.size())),
                         ShownSectionLength))
                     .arg(section.Line);
    // The report may count more sections than it lists: with 25 skipped and 20 listed, one line
    // stands for the other 5.
    const int unlisted = report.SkippedSections - static_cast<int>(report.Sections.size());
    if (unlisted > 0)
        lines << QStringLiteral("- ") +
                     Count(unlisted,
                           QCoreApplication::translate("TFileHandling", "weiterer Abschnitt"),
                           QCoreApplication::translate("TFileHandling", "weitere Abschnitte"));
    if (report.UnknownKeys > 0)
        lines << QStringLiteral("- ") +
                     Count(report.UnknownKeys,
                           QCoreApplication::translate("TFileHandling", "unbekannter Schlüssel"),
                           QCoreApplication::translate("TFileHandling", "unbekannte Schlüssel"));
    if (report.UnreadableValues > 0)
        lines << QStringLiteral("- ") +
                     Count(report.UnreadableValues,
                           QCoreApplication::translate("TFileHandling", "unlesbarer Wert"),
                           QCoreApplication::translate("TFileHandling", "unlesbare Werte"));
    if (report.CutShort)
        lines << QCoreApplication::translate("TFileHandling", "- Datei endet unerwartet");
    lines << QCoreApplication::translate("TFileHandling",
                                         "Beim Speichern fehlt das Übersprungene in der Datei.");
    return lines.join(QLatin1Char('\n'));
}

TFileHandling::TFileHandling(TFileHandlingHost& host, TPortList& ports) : Host(host), Ports(ports) {
    const QString startDir = QDir::currentPath();
    TheOpenDialog =
        new QFileDialog(host.DialogParent(), QCoreApplication::translate("TFileHandling", "Öffnen"),
                        startDir, ProjectFilter());
    TheOpenDialog->setFileMode(QFileDialog::ExistingFile);
    TheOpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    TheSaveDialog = new QFileDialog(host.DialogParent(),
                                    QCoreApplication::translate("TFileHandling", "Speichern unter"),
                                    startDir, ProjectFilter());
    TheSaveDialog->setFileMode(QFileDialog::AnyFile);
    TheSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    TheSaveDialog->setDefaultSuffix(QStringLiteral("qdra"));
    // Takes the state at construction as the baseline, so an untouched project does not count as
    // changed.
    ProjectMatchesFile();
    // The lambda is connected without a context object, so Qt does not end the connection when
    // this object dies. The handle is kept for the destructor to do that.
    ModifiedConnection =
        QObject::connect(&ProjectModifiedNotifier(), &TProjectModifiedNotifier::Changed,
                         [this] { UpdateCaption(!ProjectFileName().isEmpty()); });
}

TFileHandling::~TFileHandling() {
    // Must come before the object is gone, or the next Changed signal would call the lambda with a
    // dangling this.
    QObject::disconnect(ModifiedConnection);
    delete TheOpenDialog.data();
    delete TheSaveDialog.data();
    delete BusyPanel.data();
}

void TFileHandling::CloseProperties() {
    emit SheetNotifier().PropertiesHideRequested();
}

// Nothing is reset when the user cancels or when the save they asked for fails.
void TFileHandling::NewProject() {
    if (QuerySaveChanges())
        NewFile();
}

// Resets without asking, so callers settle unsaved changes first, as NewProject and OpenFile do
// through QuerySaveChanges. The connection is closed before the ports are freed, because the
// connected state works with them.
void TFileHandling::NewFile() {
    Host.Disconnect();
    emit SheetNotifier().EditMarksRemoveRequested();
    CloseProperties();
    Ports.FreeAllPorts();
    ResetSheets();
    // A file leaves the refresh out at its default, so it must not keep the last project's.
    Settings().SetRefreshInterval(TSettings::DefaultRefreshInterval);
    Settings().SetStaleAfter(0);
    ClearProjectFileName();
    Host.ShowEditPage();
    // Comes after all the resets, so that the baseline hash describes the empty project and the
    // resets themselves do not count as changes.
    ProjectMatchesFile();
    UpdateCaption(false);
}

// Shows no message box and asks nothing: the outcome goes back in the result, with Message for the
// user and Reason as the bare cause. Message can be set although Result is Ok, namely when parts
// of the file were skipped.
TOpenResult TFileHandling::OpenProject(const QString& fileName) {
    TOpenResult result;
    QString reason;
    // Checked before anything is touched, so a missing, unreadable or foreign file leaves the
    // current project as it is.
    result.Result = CheckProjectFile(fileName, reason);
    if (result.Result == TLoadResult::NotAProject) {
        result.Reason =
            QCoreApplication::translate("TFileHandling", "%1 ist keine Quindra-Projektdatei.")
                .arg(ExtractFileName(fileName));
        result.Message =
            QCoreApplication::translate("TFileHandling", "Fehler beim Öffnen der Datei: %1")
                .arg(result.Reason);
        return result;
    }
    if (result.Result != TLoadResult::Ok) {
        result.Reason = fileName + QStringLiteral(": ") + reason;
        result.Message = OpenFailedText() + QLatin1Char('\n') + result.Reason;
        return result;
    }

    // From here on the previous project is gone, and a load that fails cannot bring it back.
    NewFile();
    SetProjectFileName(fileName);
    CloseProperties();
    ShowBusy(true);
    TLoadReport report;
    result.Result = LoadProject(fileName, LoadSets(), &report);
    ShowBusy(false);
    // With the name cleared, a later SaveFile goes through SaveFileAs and does not silently write
    // an incomplete project over the file that failed to load.
    if (result.Result != TLoadResult::Ok)
        ClearProjectFileName();
    Host.ShowEditPage();
    if (TSheetTabs* tabs = SheetTabs())
        tabs->SelectTab(0);
    else
        SheetChange();
    // Must precede the SetProjectModified(true) for skipped parts below, since it clears that
    // flag.
    ProjectMatchesFile();
    if (result.Result != TLoadResult::Ok) {
        result.Message = OpenFailedText();
        // A line of 0 means the position is unknown, and the general text stands alone.
        if (report.StoppedAtLine > 0) {
            result.Reason =
                QCoreApplication::translate("TFileHandling", "Das Lesen brach in Zeile %1 ab.")
                    .arg(report.StoppedAtLine);
            result.Message += QLatin1Char('\n') + result.Reason;
        }
    } else if (!report.Complete()) {
        // What was skipped is gone from the next save: closing must ask first.
        SetProjectModified(true);
        result.Message = LoadReportText(fileName, report);
    }
    UpdateCaption(result.Result == TLoadResult::Ok);
    return result;
}

// The question about unsaved changes comes before the dialog. If the dialog is then cancelled, the
// project and its modified mark remain, so the next attempt asks again.
void TFileHandling::OpenFile() {
    if (!QuerySaveChanges())
        return;
    const QString name = RunDialog(*TheOpenDialog);
    if (name.isEmpty())
        return;
    const TOpenResult result = OpenProject(name);
    if (!result.Message.isEmpty())
        ShowMessage(result.Message);
}

// Writes to the current ProjectFileName and fills failure only when it returns false; showing it
// is left to the caller.
bool TFileHandling::Save(QString& failure) {
    // Rendered once, so the text that is checked, written and hashed is the same.
    const TProjectText project = ProjectText(Ports, LoadSets());
    if (project.Sections > ProjectSectionLimit()) {
        // The next open would lose what lies beyond the limit; the old file is kept instead.
        failure = QCoreApplication::translate(
                      "TFileHandling",
                      "Fehler beim Speichern: Das Projekt hat %1 Abschnitte (Blätter, Instrumente, "
                      "Schnittstellen), mehr als die %2, die sich wieder öffnen lassen. Die "
                      "bisherige Datei bleibt erhalten.")
                      .arg(project.Sections)
                      .arg(ProjectSectionLimit());
        return false;
    }
    TWriteFailure why;
    const bool written = WriteFileAtomically(ProjectFileName(), project.Text, &why);
    if (!written)
        failure = SaveFailedText(why);
    // Flag and hash move only after a successful write; after a failure the project still counts
    // as unsaved.
    if (written) {
        SetProjectModified(false);
        SavedHash = std::hash<std::string_view>{}(project.Text);
        // This is a notice only: the file has been written, and Save still returns true.
        if (project.WithoutSet > 0)
            ShowMessage(NoLoadSetText);
    }
    return written;
}

// False means that nothing was saved, either because writing failed or because the user left the
// save dialog. QuerySaveChanges relies on this to stop what would drop the project.
bool TFileHandling::SaveFile() {
    if (ProjectFileName().isEmpty())
        return SaveFileAs();
    QString failure;
    const bool written = Save(failure);
    if (!written)
        ShowMessage(failure);
    CloseProperties();
    return written;
}

bool TFileHandling::SaveFileAs() {
    const QString name = RunDialog(*TheSaveDialog);
    bool written = false;
    if (!name.isEmpty()) {
        // Save takes its target from ProjectFileName, so the chosen name has to be set first.
        SetProjectFileName(name);
        QString failure;
        written = Save(failure);
        UpdateCaption(true);
        if (!written)
            ShowMessage(failure);
    }
    CloseProperties();
    return written;
}

// Each test covers what the other misses. After a load with skipped parts the hash equals the
// baseline, but the flag is set; a change that no setter reported leaves the flag clear, but
// alters the hash. The flag is tested first because the hash renders the whole project.
bool TFileHandling::HasUnsavedChanges() const {
    return ProjectModified() || StateHash() != SavedHash;
}

void TFileHandling::MarkUnmodified() {
    ProjectMatchesFile();
    UpdateCaption(!ProjectFileName().isEmpty());
}

// Sets a new baseline without writing anything, so it belongs only where the present state needs
// no saving.
void TFileHandling::ProjectMatchesFile() {
    SetProjectModified(false);
    SavedHash = StateHash();
}

// Uses the same rendering and the same hash function as Save, otherwise the two values could not
// be compared. The cost grows with the size of the project.
std::size_t TFileHandling::StateHash() const {
    return std::hash<std::string_view>{}(ProjectText(Ports, LoadSets()).Text);
}

QString TFileHandling::SaveQuestion() const {
    const QString name = ProjectFileName().isEmpty()
                             ? QCoreApplication::translate("TFileHandling", "Unbenannt")
                             : ShownName(ProjectFileName());
    return QCoreApplication::translate("TFileHandling", "Änderungen an %1 speichern?").arg(name);
}

// True means the caller may drop the current project: nothing was unsaved, it has been saved, or
// the user gave it up. Discarding does not clear the modified flag; the reset that follows does.
bool TFileHandling::QuerySaveChanges() {
    if (!HasUnsavedChanges())
        return true;
    // A change that no setter reported shows in the caption from now on.
    SetProjectModified(true);
    switch (Ask()) {
    case TSaveChoice::Save:
        // A failed save or a cancelled save dialog returns false here and so keeps the project
        // open.
        return SaveFile();
    case TSaveChoice::Discard:
        return true;
    case TSaveChoice::Cancel:
        break;
    }
    return false;
}

TSaveChoice TFileHandling::Ask() {
    // When a callback is set it answers in place of the message box, so no dialog is opened.
    if (AskSaveChanges)
        return AskSaveChanges(SaveQuestion());
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(ProgramName), SaveQuestion(),
                    QMessageBox::NoButton, Host.DialogParent());
    // The question contains a file name, which must not be interpreted as rich text.
    box.setTextFormat(Qt::PlainText);
    QPushButton* save = box.addButton(QCoreApplication::translate("TFileHandling", "Speichern"),
                                      QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QCoreApplication::translate("TFileHandling", "Verwerfen"),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("TFileHandling", "Abbrechen"),
                                        QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape or closing the box then counts as Cancel, so the project is never dropped by
    // accident.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return TSaveChoice::Save;
    if (box.clickedButton() == discard)
        return TSaveChoice::Discard;
    return TSaveChoice::Cancel;
}

QString TFileHandling::Caption(const QString& fileName, bool withFile, bool modified) {
    const QString program = QString::fromLatin1(ProgramName);
    const QString mark = modified ? QStringLiteral("*") : QString();
    if (!withFile)
        return mark + program;
    return mark + ShownName(fileName) + QStringLiteral(" - ") + program;
}

void TFileHandling::UpdateCaption(bool withFile) {
    Host.SetCaption(Caption(ProjectFileName(), withFile, ProjectModified()));
}

// Covers the work area with a panel while a project loads. Without a work area there is nothing to
// cover, so that case only hides a panel left from before.
void TFileHandling::ShowBusy(bool visible) {
    QWidget* area = Host.WorkArea();
    if (!visible || area == nullptr) {
        if (BusyPanel)
            BusyPanel->hide();
        return;
    }
    // The panel is kept between loads and rebuilt only when it is gone or belongs to a different
    // work area. Deleting a null pointer does nothing.
    if (!BusyPanel || BusyPanel->parentWidget() != area) {
        delete BusyPanel.data();
        BusyPanel = new QLabel(QStringLiteral("..."), area);
        BusyPanel->setAlignment(Qt::AlignCenter);
        BusyPanel->setAutoFillBackground(true);
        QPalette palette = BusyPanel->palette();
        palette.setColor(QPalette::Window, ToQColor(BusyColour));
        BusyPanel->setPalette(palette);
    }
    // Set at each showing, because the area may have changed size since, and raised above widgets
    // added in the meantime.
    BusyPanel->setGeometry(area->rect());
    BusyPanel->raise();
    BusyPanel->show();
    // The load runs before the event loop gets another turn, so paint now.
    BusyPanel->repaint();
}

bool TFileHandling::BusyShown() const {
    // Asks relative to the parent, so the answer does not depend on whether the main window itself
    // is on screen.
    return BusyPanel && BusyPanel->isVisibleTo(BusyPanel->parentWidget());
}

// An empty string means that nothing was chosen; value(0) also yields one for an empty selection,
// where indexing would be invalid.
QString TFileHandling::RunDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void TFileHandling::ShowMessage(const QString& text) {
    // File and section names are shown as they are, never as markup.
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(ProgramName), text, QMessageBox::Ok,
                    Host.DialogParent());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
