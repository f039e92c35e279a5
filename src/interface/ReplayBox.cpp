/*
 * Shows a replay port in the common box: the base class lays out and refreshes the labels, while
 * this class supplies the texts and a pause button. Progress travels as DropText, so it stands in
 * the note beside the info line and gives way to a failure.
 */
#include "interface/ReplayBox.h"

#include "ports/ReplayPort.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QToolButton>

namespace {

// Takes microseconds and shows tenths of a second in the user's locale: 12345678 becomes 12.3 s,
// or 12,3 s in German.
QString ReplaySeconds(std::int64_t us) {
    return QLocale().toString(static_cast<double>(us) / 1e6, 'f', 1) + QStringLiteral(" s");
}

} // namespace

// Zero or a negative factor stands for playing without a pace; 10 gives "10×".
QString ReplaySpeedText(double factor) {
    if (factor <= 0)
        return QCoreApplication::translate("TPBReplay", "so schnell wie möglich");
    return QLocale().toString(factor) + QStringLiteral("×");
}

TPBReplay::TPBReplay(TInterfaceSheet& sheet, TReplayPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindReplay, parent), Replay(port) {
    BoxPicture->setPixmap(QPixmap(QStringLiteral(":/interfaces/44x12_REPLAY.svg")));
    TitleLabel->setText(tr("Wiedergabe"));
    TitleLabel->adjustSize();
    PauseButton = new QToolButton(this);
    PauseButton->setGeometry(width() - IndicatorWidth - 76, 4, 70, 22);
    PauseButton->setText(tr("Pause"));
    PauseButton->hide();
    connect(PauseButton, &QToolButton::clicked, this, &TPBReplay::TogglePause);
}

// The base call comes first to renew the labels. The button shows only between connecting and the
// end of the file, and names what a click will do.
void TPBReplay::UpdateInfo() {
    TPortBox::UpdateInfo();
    const bool playing = Port != nullptr && Port->Connected() && !Replay.Finished();
    PauseButton->setVisible(playing);
    PauseButton->setText(Replay.Paused() ? tr("Weiter") : tr("Pause"));
}

void TPBReplay::TogglePause() {
    Replay.SetPaused(!Replay.Paused());
    UpdateInfo();
}

// Only the last part of the path is shown, as in "run.txt, 10×, Schleife".
QString TPBReplay::InfoText() const {
    const QString name =
        Replay.FileName().isEmpty() ? tr("(keine Datei)") : QFileInfo(Replay.FileName()).fileName();
    QString text = name + QStringLiteral(", ") + ReplaySpeedText(Replay.Speed());
    if (Replay.Loop())
        text += QStringLiteral(", ") + tr("Schleife");
    return text;
}

QString TPBReplay::DropText() const {
    if (Port == nullptr || !Port->Connected())
        return {};
    QString text = QStringLiteral("%1 / %2 (%3 %)")
                       .arg(ReplaySeconds(Replay.PositionUs()), ReplaySeconds(Replay.DurationUs()))
                       .arg(Replay.Percent());
    if (Replay.Finished())
        text += QStringLiteral(" ") + tr("Ende");
    if (Replay.SkippedLines() > 0)
        text += QStringLiteral(", ") + tr("%1 Zeilen übersprungen").arg(Replay.SkippedLines());
    return text;
}
