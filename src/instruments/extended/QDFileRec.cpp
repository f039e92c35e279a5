/*
 * Records incoming numbers to a file, each with its time of arrival. SetValue only stamps and
 * queues a value; UpdateDisplay empties the queue into the open file and refreshes the labels.
 * StreamStart opens the file and StreamStop writes what is left and closes it, while IsStarted
 * decides whether the next start continues the old recording or begins a new one. Errors from
 * opening or writing all go through Fail, which closes the file and shows the reason.
 */
#include "instruments/extended/QDFileRec.h"

#include "core/Terminal.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/InstrumentNotice.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"
#include "project/ProjectNames.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <chrono>

namespace {

constexpr TColor RecorderColor = clSilver;
// Used for the panel's frame and for the red warning frame, so that the red one covers the other
// exactly.
constexpr int RecorderFrameWidth = 4;
constexpr int LabelHeight = 20;

} // namespace

TQDFileRec::TQDFileRec(TElementHost* host)
    : TKindOf(host), NameLabel(NewInstrumentLabel(this, Qt::AlignLeft, tr("Rekorder"))),
      FileLabel(NewInstrumentLabel(this, Qt::AlignLeft, QStringLiteral("record.dat"))),
      Icon(new QLabel(this)), Clock([] {
          using namespace std::chrono;
          // A steady clock never jumps when the system time is set, so the differences taken from
          // it stay valid.
          return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
      }) {
    InputKind = ikNumeric;
    resize(120, 40);
    SetFrameWidth(RecorderFrameWidth);
    SetFrameColor(RecorderColor);
    TQDElement::SetBckGndColor(RecorderColor);
    Icon->setPixmap(QPixmap(QStringLiteral(":/instruments/filerec.png")));
    Icon->setGeometry(0, 0, IconWidth, LabelHeight);
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetFileName("record.dat");
    // A new instrument's name is the user's text from then on, so it starts in their language.
    Denom = tr("Rekorder").toStdString();
    UpdateLabels();
    PanelResize();
    EditChanged();
    Streams = true;
    InDisplayList = true;
    EditOnly = true;
    ShowPlaced();
}

TQDFileRec::~TQDFileRec() {
    // Freed while recording: what arrived is still written.
    if (File.IsOpen())
        StreamStop();
}

// Recorded times are differences between readings of one clock, so the clock must not be exchanged
// between a start and its stop.
void TQDFileRec::SetClock(TClock clock) {
    Clock = std::move(clock);
}

void TQDFileRec::SetValue(double value) {
    TQDElement::SetValue(value);
    const TTerminal* core = ChannelCore();
    // A connected terminal is enough, so values that arrive before StreamStart are queued as well.
    // The time is taken here and not when the line is written, so a late UpdateDisplay does not
    // shift it.
    if (Accepting.load(std::memory_order_acquire) || (core && core->Connected()))
        Values.Push({Clock(), value});
}

void TQDFileRec::UpdateDisplay() {
    // The queue is emptied even when no file is open; the values taken are then discarded.
    std::deque<TEntry> taken = Values.TakeAll();
    if (!taken.empty() && File.IsOpen()) {
        for (const TEntry& entry : taken) {
            // A value queued before this start would otherwise carry an earlier time.
            LastMs = std::max(LastMs, (entry.TickNs - StartTickNs) / 1'000'000);
            File.AddDataLine(Format, ++LineNo, LastMs, entry.Value);
        }
        // Flushes once for the whole batch, and a failure closes the file.
        if (!File.Flush())
            Fail(File.ErrorText());
    }
    ShowFileState();
}

// Leaves a running recording alone; the next StreamStart begins a new one with numbers and times
// from zero.
void TQDFileRec::ResetValue() {
    IsStarted = false;
}

QString TQDFileRec::RecordPath() const {
    if (FileName.empty())
        return ProjectPath() + QStringLiteral("record.dat");
    // Any relative name, "sub/rec.txt" as well as a bare one, lies beside the project, never
    // in whatever folder the program was started from.
    const QString name = QString::fromStdString(FileName);
    // The two parts are joined without a separator, so ProjectPath has to end in one: "/data/" and
    // "sub/rec.txt" give "/data/sub/rec.txt".
    return QDir::isRelativePath(name) ? ProjectPath() + name : name;
}

void TQDFileRec::StreamStart() {
    // Set before the file is opened, so that values arriving meanwhile wait in the queue. The
    // release store pairs with the acquire load in SetValue.
    Accepting.store(true, std::memory_order_release);
    ErrorText.clear();
    const QString path = RecordPath();
    const std::int64_t now = Clock();
    // Appending the old numbering to another file would make it look like a recording it is not.
    if (IsStarted && path != RecordingPath)
        IsStarted = false;
    if (IsStarted) {
        // Moves the start back by the time already recorded, so the pause between two connections
        // is left out. With 3000 ms elapsed and a clock at 10 s, the start lies at 7 s and a value
        // at 10.5 s gets 3500 ms.
        StartTickNs = now - ElapsedMs * 1'000'000;
        TimeRunning = true;
        if (!File.Open(path, false)) {
            Fail(File.ErrorText());
            return;
        }
    } else {
        // IsStarted is set only after the file has opened, so after a failure here the next start
        // tries a new recording again.
        if (!File.Open(path, true)) {
            Fail(File.ErrorText());
            return;
        }
        IsStarted = true;
        RecordingPath = path;
        LineNo = 0;
        ElapsedMs = 0;
        LastMs = 0;
        StartTickNs = now;
        TimeRunning = true;
        // Written only at the top of a new recording, where spreadsheet programs look for the
        // separator; a continued file already has it.
        if (Format.Csv)
            File.AddLine("sep=;");
    }
    if (File.ThroughLink())
        Notify(tr("Verknüpfung"),
               tr("%1 ist eine Verknüpfung: der Rekorder \"%2\" schreibt in %3.")
                   .arg(QDir::toNativeSeparators(path), QString::fromStdString(Denom),
                        QDir::toNativeSeparators(File.Target())));
    // Written for new and continued recordings alike, so each connection leaves its mark in the
    // file.
    File.AddLine(TRecordFile::StartLine().toStdString());
    if (!File.Flush())
        Fail(File.ErrorText());
    ShowFileState();
}

// The order matters: no new values are accepted, then the queue is written while the file is still
// open, then the elapsed time is fixed, and the file is closed last.
void TQDFileRec::StreamStop() {
    Accepting.store(false, std::memory_order_release);
    UpdateDisplay();
    // Also after a write error closed the file: the next start continues the time from here.
    if (TimeRunning)
        ElapsedMs = std::max(LastMs, (Clock() - StartTickNs) / 1'000'000);
    // A second stop without a start in between therefore leaves ElapsedMs as it is.
    TimeRunning = false;
    File.Close();
}

// IsStarted stays as it was, so after a write error the next start continues the same file.
// StreamStart clears the error text.
void TQDFileRec::Fail(const QString& reason) {
    ErrorText = reason;
    File.Close();
    ShowFileState();
    Notify(tr("Schreibfehler"), reason);
}

void TQDFileRec::ShowFileState() {
    const std::uint64_t dropped = Values.Dropped();
    // The count of dropped values is a running total, so a notice appears only when it has grown:
    // 5 and then 8 give two notices, and a further call at 8 gives none.
    if (dropped > ReportedDrops) {
        ReportedDrops = dropped;
        Notify(tr("Werte verworfen"), tr("Der Rekorder \"%1\" hat %2 Werte verworfen.")
                                          .arg(QString::fromStdString(Denom))
                                          .arg(dropped));
    }
    // An error takes precedence over dropped values, and both replace the file name in the label.
    QString text = QString::fromStdString(FileName);
    if (HasError())
        text = tr("Schreibfehler");
    else if (dropped > 0)
        text = tr("Verworfen: %1").arg(dropped);
    FileLabel->setText(text);
    const QString path = RecordPath();
    QString where = QDir::toNativeSeparators(path);
    // The link target belongs to the file last recorded, so it is left out once the name points to
    // another path.
    if (File.ThroughLink() && IsStarted && path == RecordingPath)
        where = tr("%1 (schreibt in %2)").arg(where, QDir::toNativeSeparators(File.Target()));
    FileLabel->setToolTip(HasError() ? ErrorText : where);
    // A name too long for the label is aligned right, so that its end stays visible.
    const bool longName = MeasureTextWidth(text, FileLabel->font()) > width() - 3;
    FileLabel->setAlignment((longName ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    update();
}

void TQDFileRec::paintEvent(QPaintEvent* event) {
    TQDElement::paintEvent(event);
    if (!HasError() && Values.Dropped() == 0)
        return;
    QPainter painter(this);
    QPen pen(Qt::red);
    pen.setWidth(RecorderFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A pen is centred on its line, so the rectangle is inset by half its width: in a 120 x 40
    // panel it is 2, 2, 116, 36, and the 4 pixel line ends at the panel's edge.
    const qreal half = RecorderFrameWidth / 2.0;
    painter.drawRect(
        QRectF(half, half, width() - RecorderFrameWidth, height() - RecorderFrameWidth));
}

// An empty name or source counts as not shown, so the caption never consists of a lone "=".
void TQDFileRec::UpdateLabels() {
    const bool denom = ShowDenom && !Denom.empty();
    const bool source = ShowSource && !Source.empty();
    std::string caption;
    if (denom && source)
        caption = Denom + "=" + Source;
    else if (denom)
        caption = Denom;
    else if (source)
        caption = "=" + Source;
    NameLabel->setText(QString::fromStdString(caption));
}

// The icon and name fill the upper 20 pixels and the file label the next 20, which together make
// up the initial height of 40.
void TQDFileRec::PanelResize() {
    const int w = std::max(width() - 3, 0);
    NameLabel->setGeometry(IconWidth + 4, 0, w, LabelHeight);
    FileLabel->setGeometry(3, LabelHeight, w, LabelHeight);
}

void TQDFileRec::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDFileRec::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

// A running recording keeps its file. The next StreamStart compares the paths and begins a new
// recording if the name now leads elsewhere.
void TQDFileRec::SetFileName(const std::string& value) {
    FileName = value;
    ShowFileState();
    EditChanged();
}

const TKindInfo TQDFileRec::Info{
    .ClassName = "TQDFileRec",
    .Section = "QDFILEREC",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Dateirekorder"),
    .MenuGroup = TMenuGroup::Extended,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Dateirekorder"),
    .DescriptionHeight = 220,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Schreibt eingehende numerische Werte in Datei. Optional können die Werte "
        "durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. "
        "Nach dem Öffnen des Projekts und nach \"Werte zurücksetzen\" wird die Datei "
        "überschrieben. Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils "
        "angehängt.\r\nDie Option \"csv-kompatibel\" ermöglicht eine Spaltentrennung beim Öffnen "
        "der Datei mit Tabellenkalkulationen."),
    .Pictures = {":/instruments/filerec.png"},
};

// Only settings are listed here: the line number, the elapsed time and IsStarted have no key of
// their own.
void TQDFileRec::AddKeys(TKeys& keys) {
    using T = TQDFileRec;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    PlacementKeys(keys);
    keys.String("file", &T::GetFileName, &T::SetFileName);
    keys.Bool("ordinal", &T::GetOrdinal, &T::SetOrdinal);
    keys.Bool("timestamp", &T::GetTimestamp, &T::SetTimestamp);
    keys.Bool("csvfile", &T::GetCsvFile, &T::SetCsvFile);
}

void TQDFileRec::AddRows(TRows& rows) {
    using T = TQDFileRec;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.Dateiauswahl(QT_TRANSLATE_NOOP("PropertyRow", "Dateiname"), &T::GetFileName,
                      &T::SetFileName);
    rows.Linie();
    // Numbering, time stamp and csv format are independent switches and can be combined freely.
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Nummerierung"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Aufzeichnen"), &T::GetOrdinal,
                     &T::SetOrdinal);
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Zeitstempel"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Aufzeichnen"), &T::GetTimestamp,
                     &T::SetTimestamp);
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Dateiformat"),
                     QT_TRANSLATE_NOOP("PropertyRow", "csv-kompatibel"), &T::GetCsvFile,
                     &T::SetCsvFile);
}
