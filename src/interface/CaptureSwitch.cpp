/*
 * Switches the recording of received commands to a file on and off and shows how it is going.
 * TCaptureControl owns the writer and the folder choice, and TCaptureSwitch is only a view on it:
 * the check box calls SetOn, and each Changed signal makes Show read the state anew. While a
 * recording runs, a timer polls the writer for its count and for failure.
 */
#include "interface/CaptureSwitch.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>

namespace {

// Remembered between runs; a key of the program's settings, never translated.
const char* const CaptureFolderKey = "capture/folder";

QSettings CaptureSettings() {
    return QSettings(QStringLiteral("Quindra"), QStringLiteral("Quindra"));
}

} // namespace

TCaptureControl::TCaptureControl(QObject* parent) : QObject(parent) {
    ChosenFolder = CaptureSettings().value(QLatin1String(CaptureFolderKey)).toString();
    // The count is taken from the writer by this timer, never per frame.
    Refresh.setInterval(500);
    connect(&Refresh, &QTimer::timeout, this, &TCaptureControl::Poll);
}

TCaptureControl::~TCaptureControl() = default;

// The chosen folder wins, then the project's, then the home directory. The project is asked on
// each call, so the default follows the project that is open.
QString TCaptureControl::Folder() const {
    if (!ChosenFolder.isEmpty())
        return ChosenFolder;
    const QString project = ProjectFolder ? ProjectFolder() : QString();
    return project.isEmpty() ? QDir::homePath() : project;
}

// A running recording keeps its file; the new folder counts from the next start.
void TCaptureControl::SetFolder(const QString& folder) {
    ChosenFolder = folder;
    CaptureSettings().setValue(QLatin1String(CaptureFolderKey), folder);
    emit Changed();
}

void TCaptureControl::SetOn(bool on) {
    if (on == On())
        return;
    if (on) {
        // The time is written with hyphens, 14-03-22, because Windows allows no colon in file
        // names.
        const QString name =
            QStringLiteral("Mitschnitt %1.txt")
                .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
        Writer.Start(QDir(Folder()).filePath(name));
        Refresh.start();
    } else {
        Writer.Stop();
        Refresh.stop();
    }
    // Remembered so that Poll signals only what has changed since.
    ShownCount = Writer.FramesWritten();
    ShownState = Writer.State();
    emit Changed();
}

void TCaptureControl::Poll() {
    if (Writer.State() == TCapture::TState::Failed)
        Writer.Stop(); // joins the writer, which has ended already; the reason stays
    // The timer ends itself once nothing is running, for instance after a failure.
    if (Writer.State() != TCapture::TState::Running)
        Refresh.stop();
    if (Writer.FramesWritten() != ShownCount || Writer.State() != ShownState) {
        ShownCount = Writer.FramesWritten();
        ShownState = Writer.State();
        emit Changed();
    }
}

QString TCaptureControl::StatusText() const {
    if (Failed())
        return Writer.FailReason();
    if (Writer.Path().isEmpty())
        return tr("Ordner: %1").arg(QDir::toNativeSeparators(Folder()));
    // Both values go into one arg call, so a "%2" within the file name is not taken for a
    // placeholder.
    return tr("%1: %2 Frames")
        .arg(QFileInfo(Writer.Path()).fileName(),
             QLocale().toString(static_cast<qulonglong>(Writer.FramesWritten())));
}

// The control is held by reference and must outlive the switch.
TCaptureSwitch::TCaptureSwitch(TCaptureControl& control, QWidget* parent)
    : QWidget(parent), Control(control) {
    resize(300, 56);
    Check = new QCheckBox(tr("Mitschnitt"), this);
    Check->move(0, 4);
    Check->adjustSize();
    Check->setToolTip(tr("Schreibt jeden empfangenen Befehl mit Zeit und Schnittstelle in eine "
                         "Datei, die sich wiedergeben lässt."));
    ButtonFolder = new QPushButton(tr("Ordner…"), this);
    ButtonFolder->setGeometry(Check->width() + 12, 0, 80, 26);
    Status = new QLabel(this);
    Status->setTextFormat(Qt::PlainText);
    Status->setGeometry(0, 30, width(), 22);
    connect(Check, &QCheckBox::toggled, &Control, &TCaptureControl::SetOn);
    connect(ButtonFolder, &QPushButton::clicked, this, &TCaptureSwitch::ChooseFolder);
    connect(&Control, &TCaptureControl::Changed, this, &TCaptureSwitch::Show);
    // Comes last, as Show uses all three child widgets.
    Show();
}

void TCaptureSwitch::Show() {
    {
        // Without the blocker, setChecked would emit toggled and call SetOn from within a mere
        // display update.
        const QSignalBlocker block(Check);
        Check->setChecked(Control.On());
    }
    // The folder can't be changed while a recording runs.
    ButtonFolder->setEnabled(!Control.On());
    // Cut from the left: the count at the end is what a narrow switch must still show.
    const QString text = Control.StatusText();
    Status->setText(QFontMetrics(Status->font()).elidedText(text, Qt::ElideLeft, Status->width()));
    Status->setToolTip(text);
    QPalette palette = Status->palette();
    palette.setColor(QPalette::WindowText,
                     Control.Failed() ? QColor(0xC0, 0x00, 0x00) : QColor(0x40, 0x40, 0x40));
    Status->setPalette(palette);
}

void TCaptureSwitch::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Status->resize(width(), Status->height());
    // The shortened text depends on the width, so it has to be cut anew.
    Show();
}

void TCaptureSwitch::ChooseFolder() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Ordner für Mitschnitte"), Control.Folder());
    // A cancelled dialog returns an empty string, which would otherwise wipe the chosen folder.
    if (!folder.isEmpty())
        Control.SetFolder(folder);
}
