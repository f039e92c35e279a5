/*
 * Draws one port as a box of child labels and keeps it in step with that port. UpdateInfo re-reads
 * settings, filter and counters, while ShowResult, HideResult, ShowLinkLost and ShowLinkBack
 * report changes of the connection; both ways lead through ShowNote, which picks the one message
 * to show. The subclasses here add only text, through InfoText, DropText and ConnectionHint.
 * UpdateInfo then lets a recognition hint replace the info line. Clicks and the Delete key are
 * passed on to the sheet.
 */
#include "interface/PortBox.h"

#include "interface/InterfaceSheet.h"
#include "interface/PortHints.h"
#include "interface/PortReason.h"
#include "ports/ComPort.h"
#include "ports/ReaderPort.h"
#include "ports/UdpPort.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>

namespace {

const QColor BoxColor(222, 222, 222);
const QColor SelectedBoxColor(196, 222, 225);
const QColor GoodColor(0x00, 0x80, 0x00);
const QColor BadColor(0xFF, 0x00, 0x00);
const QColor FailureTextColor(0xC0, 0x00, 0x00);
const QColor DropTextColor(0xA0, 0x50, 0x00);

QLabel* BoxLabel(QWidget* box, int x, int y) {
    auto* label = new QLabel(box);
    label->setTextFormat(Qt::PlainText);
    label->move(x, y);
    // Clicks on a label select the box.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// Qt fills a child widget with its palette's Window colour only when auto fill is on; without it
// the parent's ground would show through.
void SetBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The port gets a pointer back to this box as its observer. The info line stays empty here,
// because InfoText is pure virtual and the subclass part does not exist yet; UpdateInfo has to be
// called once the whole object is built.
TPortBox::TPortBox(TInterfaceSheet& sheet, TQDPort& port, int kind, QWidget* parent)
    : QWidget(parent), BoxKind(kind), Port(&port), Sheet(sheet) {
    setFocusPolicy(Qt::ClickFocus);
    resize(parent ? parent->width() : 400, BoxHeight);
    Paint(false);

    BoxPicture = BoxLabel(this, 5, 20);
    // Every kind but serial gets the UDP picture and title here; TPBReplay replaces both in its
    // own constructor.
    BoxPicture->setPixmap(QPixmap(kind == KindSerial
                                      ? QStringLiteral(":/interfaces/44x12_COM.png")
                                      : QStringLiteral(":/interfaces/44x12_UDP.png")));
    BoxPicture->resize(44, 12);
    TitleLabel = BoxLabel(this, 55, 5);
    TitleLabel->setText(kind == KindSerial ? tr("Serielle Schnittstelle") : tr("IP/UDP Socket"));
    TitleLabel->adjustSize();
    InfoLabel = BoxLabel(this, 55, 30);
    FilterLabel = BoxLabel(this, 200, 5);
    FilterLabel->setText(QStringLiteral("50 - 999"));
    FilterLabel->adjustSize();
    NoteLabel = BoxLabel(this, 55, 30);
    NoteLabel->hide();

    Indicator = new QWidget(this);
    Indicator->setGeometry(width() - IndicatorWidth, 0, IndicatorWidth, BoxHeight);
    Indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    Indicator->hide();
    LossMark = new QWidget(this);
    LossMark->setGeometry(0, 0, IndicatorWidth, BoxHeight);
    LossMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetBackground(LossMark, BadColor);
    LossMark->hide();
    BuildRecognitionHint();
    port.Box = this;
}

TPortBox::~TPortBox() {
    // A newer box for the same port may have put itself into Port->Box, so the pointer is cleared
    // only while it still names this one.
    if (Port && Port->Box == this)
        Port->Box = nullptr;
}

void TPortBox::Paint(bool selected) {
    SetBackground(this, selected ? SelectedBoxColor : BoxColor);
}

void TPortBox::SetSelected(bool selected) {
    IsSelected = selected;
    Paint(selected);
}

// The labels get their sizes before ShowNote, which measures its free room from them.
// ShowRecognitionHint comes last, as it hides the note or fills the row ShowNote left empty, and
// may replace the tooltip.
void TPortBox::UpdateInfo() {
    if (Port == nullptr)
        return;
    InfoLabel->setText(InfoText());
    InfoLabel->adjustSize();
    if (Port->FilterActive.load())
        FilterLabel->setText(
            QStringLiteral("%1 - %2").arg(Port->FilterLow.load()).arg(Port->FilterHigh.load()));
    else
        FilterLabel->clear();
    FilterLabel->adjustSize();
    Indicator->setGeometry(width() - IndicatorWidth, 0, IndicatorWidth, BoxHeight);
    ShowNote();
    ShowRecognitionHint();
}

void TPortBox::BuildRecognitionHint() {
    HintLabel = BoxLabel(this, 55, 30);
    QPalette palette = HintLabel->palette();
    palette.setColor(QPalette::WindowText, FailureTextColor);
    HintLabel->setPalette(palette);
    HintLabel->hide();
    SwitchButton = new QPushButton(this);
    SwitchButton->setFocusPolicy(Qt::NoFocus);
    SwitchButton->hide();
    connect(SwitchButton, &QPushButton::clicked, this, [this] {
        if (Port == nullptr)
            return;
        // This also resets the port's watch, so the UpdateInfo below reads the state after the
        // switch rather than the old finding.
        SwitchDataFormat(*Port);
        Sheet.DataFormatSwitched(this);
        UpdateInfo();
    });
}

// Lists only counts above zero, joined by a comma; an empty result means there is nothing to show,
// also for a port without a reader. Relaxed loads are enough, since each number is displayed by
// itself and guards no other data.
QString TPortBox::LinesDropText() const {
    const TPortCounters* figures = Figures();
    if (figures == nullptr)
        return {};
    QStringList parts;
    if (const auto values = figures->DroppedValues.load(std::memory_order_relaxed); values > 0)
        parts << tr("%1 Werte ohne freien Kanal verworfen").arg(values);
    if (const auto lines = figures->OverlongLines.load(std::memory_order_relaxed); lines > 0)
        parts << tr("%1 zu lange Zeilen verworfen").arg(lines);
    return parts.join(QStringLiteral(", "));
}

// Only reads the watch's last finding; the checking itself happens in CheckPortHints. With a
// finding, the hint and the switch take the place of info line and note. Without one, dropped
// lines may use the note if ShowNote left it hidden.
void TPortBox::ShowRecognitionHint() {
    const auto reason = Port ? Port->DataFormat.Watch.Current() : TRecognitionWatch::TReason::None;
    const bool show = reason != TRecognitionWatch::TReason::None;
    InfoLabel->setVisible(!show);
    if (show)
        NoteLabel->hide();
    HintLabel->setVisible(show);
    SwitchButton->setVisible(show);
    if (!show) {
        // Below any other note: a failure or a loss of the system says more.
        const QString drops = LinesDropText();
        if (drops.isEmpty() || !NoteLabel->isHidden())
            return;
        const int left = InfoLabel->x() + InfoLabel->width() + 8;
        const int room = std::max(width() - IndicatorWidth - 4 - left, 0);
        NoteLabel->setText(QFontMetrics(NoteLabel->font()).elidedText(drops, Qt::ElideRight, room));
        QPalette palette = NoteLabel->palette();
        palette.setColor(QPalette::WindowText, DropTextColor);
        NoteLabel->setPalette(palette);
        NoteLabel->setGeometry(left, InfoLabel->y(), room, InfoLabel->height());
        NoteLabel->show();
        setToolTip(drops);
        return;
    }
    SwitchButton->setText(SwitchFormatCaption(*Port));
    SwitchButton->adjustSize();
    // Laid out from the right edge: in a box 400 wide, a button 150 wide starts at 400 - 6 - 4 -
    // 150 = 240 and leaves the hint 240 - 4 - 55 = 181 pixels. The tooltip keeps the full text
    // when it is cut.
    const int buttonLeft = width() - IndicatorWidth - 4 - SwitchButton->width();
    SwitchButton->move(buttonLeft, BoxHeight - SwitchButton->height() - 3);
    const QString text =
        tr("Daten empfangen, aber nichts erkannt: %1").arg(RecognitionReason(reason));
    const int room = std::max(buttonLeft - 4 - HintLabel->x(), 0);
    HintLabel->setText(QFontMetrics(HintLabel->font()).elidedText(text, Qt::ElideRight, room));
    HintLabel->resize(room, HintLabel->sizeHint().height());
    setToolTip(text);
}

// A null Port gives null as well, since dynamic_cast passes a null pointer through.
const TPortCounters* TPortBox::Figures() const {
    const auto* reader = dynamic_cast<const TReaderPort*>(Port);
    return reader ? &reader->Counters() : nullptr;
}

std::uint64_t TPortBox::SystemLosses() const {
    const TPortCounters* figures = Figures();
    return figures ? figures->SystemDrops.load(std::memory_order_relaxed) : 0;
}

// Ranks the messages: a lost link, then the error of a failed attempt, then dropped data. It reads
// LinkNote, Good and the Indicator's visibility, so callers must set these first.
void TPortBox::ShowNote() {
    // A failure after the last attempt comes first; otherwise what was dropped, in red when
    // the system lost data the device sent.
    QString note;
    QColor colour = FailureTextColor;
    if (!LinkNote.isEmpty())
        note = LinkNote;
    else if (Port != nullptr && ResultShown() && !Good)
        note = GermanPortReason(Port->LastError());
    const bool lost = SystemLosses() > 0;
    LossMark->setVisible(lost);
    if (note.isEmpty()) {
        note = DropText();
        colour = lost ? FailureTextColor : DropTextColor;
    }
    const QString hint = ConnectionHint();
    setToolTip(note.isEmpty() || hint.isEmpty() ? note + hint : note + '\n' + hint);
    if (note.isEmpty()) {
        NoteLabel->hide();
        return;
    }
    // A lost link's note takes the title's row, where there is room for its reason; others
    // stand beside the settings.
    const QLabel* row = LinkNote.isEmpty() ? InfoLabel : TitleLabel;
    // With a title 70 wide, a lost link's note would start at 55 + 70 + 8 = 133; a filter text 50
    // wide at 200 pushes it to 258. Without an active filter that label is empty and its room is
    // used.
    int left = row->x() + row->width() + 8;
    if (row == TitleLabel && !FilterLabel->text().isEmpty())
        left = std::max(left, FilterLabel->x() + FilterLabel->width() + 8);
    const int room = width() - IndicatorWidth - 4 - left;
    // A lost link's note ends with its countdown, which must stay in view; the whole note is
    // the tooltip.
    const Qt::TextElideMode cut = LinkNote.isEmpty() ? Qt::ElideRight : Qt::ElideMiddle;
    NoteLabel->setText(QFontMetrics(NoteLabel->font()).elidedText(note, cut, room));
    QPalette palette = NoteLabel->palette();
    palette.setColor(QPalette::WindowText, colour);
    NoteLabel->setPalette(palette);
    NoteLabel->setGeometry(left, row->y(), std::max(room, 0), InfoLabel->height());
    NoteLabel->show();
}

void TPortBox::ShowResult(bool connected) {
    LinkNote.clear();
    ShowBar(connected);
}

// Keeps LinkNote, unlike ShowResult. Good and the bar are set before ShowNote, which shows the
// port's last error only for a visible bar with Good false.
void TPortBox::ShowBar(bool connected) {
    Good = connected;
    SetBackground(Indicator, connected ? GoodColor : BadColor);
    Indicator->show();
    ShowNote();
    Sheet.ResultsChanged();
}

void TPortBox::HideResult() {
    LinkNote.clear();
    Indicator->hide();
    ShowNote();
    Sheet.ResultsChanged();
}

// Ends in ShowBar because ShowResult would clear the note just built. With 5 seconds it says
// "neuer Versuch in 5 s"; with 0 or less the attempt counts as running and no number is shown.
void TPortBox::ShowLinkLost(const QString& reason, int retrySeconds) {
    const QString why = GermanPortReason(reason);
    LinkNote =
        retrySeconds > 0
            ? tr("Verbindung verloren: %1 – neuer Versuch in %2 s").arg(why).arg(retrySeconds)
            : tr("Verbindung verloren: %1 – neuer Versuch läuft").arg(why);
    ShowBar(false);
}

void TPortBox::ShowLinkBack() {
    LinkNote.clear();
    ShowResult(true);
}

// Asks isHidden, not isVisible: the latter is also false while a parent is not on screen, and a
// result would then seem to be missing.
bool TPortBox::ResultShown() const {
    return !Indicator->isHidden();
}

void TPortBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        Sheet.SelectBox(this);
    event->accept();
}

// Keys arrive only with the focus, which ClickFocus gives on a click. Delete on an unselected box
// goes the same way as other keys, to QWidget's handler, which leaves them to the parent.
void TPortBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && IsSelected) {
        Sheet.DeleteSelected();
        return;
    }
    QWidget::keyPressEvent(event);
}

TPBCom::TPBCom(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindSerial, parent) {}

// A PortName of "ttyS0" at 9600 baud reads "ttyS0 | 9600 |"; a port that is no TComPort shows its
// own description. Port must not be null, which UpdateInfo checks.
QString TPBCom::InfoText() const {
    const auto* serial = dynamic_cast<const TComPort*>(Port);
    if (serial == nullptr)
        return Port->Description();
    return serial->PortName() + QStringLiteral(" | ") + QString::number(serial->BaudRate()) +
           QStringLiteral(" |");
}

QString TPBCom::DropText() const {
    const std::uint64_t lost = SystemLosses();
    if (lost == 0)
        return {};
    return tr("%1 Zeichen durch Überlauf verloren").arg(lost);
}

TPBUDP::TPBUDP(TInterfaceSheet& sheet, TQDPort& port, QWidget* parent)
    : TPortBox(sheet, port, KindUdp, parent) {}

QString TPBUDP::InfoText() const {
    const auto* udp = dynamic_cast<const TUDPPort*>(Port);
    if (udp == nullptr)
        return Port->Description();
    return udp->LocalIp() + QStringLiteral(" /") + udp->LocalPort() + QStringLiteral(" | ") +
           udp->ClientIp() + QStringLiteral(" /") + udp->ClientPort() + QStringLiteral(" |");
}

QString TPBUDP::DropText() const {
    const TPortCounters* figures = Figures();
    if (figures == nullptr)
        return {};
    QStringList parts;
    // What the system lost comes first: unlike datagrams of strangers, the device sent them.
    if (const std::uint64_t lost = SystemLosses(); lost > 0)
        parts << tr("%1 Datagramme vom System verworfen").arg(lost);
    if (const auto foreign = figures->ForeignDatagrams.load(std::memory_order_relaxed); foreign > 0)
        parts << tr("%1 Datagramme fremder Absender verworfen").arg(foreign);
    return parts.join(QStringLiteral(", "));
}

// Speaks up only while the port is connected and its buffer was capped, so an old figure does not
// linger after a disconnect. The size is shown divided by 1024: 212992 becomes 208 KB.
QString TPBUDP::ConnectionHint() const {
    const TPortCounters* figures = Figures();
    if (figures == nullptr || !Port->Connected() ||
        !figures->ReceiveBufferCapped.load(std::memory_order_relaxed))
        return {};
    return tr("Empfangspuffer vom System auf %1 KB begrenzt "
              "(net.core.rmem_max erhöht die Grenze)")
        .arg(figures->ReceiveBuffer.load(std::memory_order_relaxed) / 1024);
}
