/*
 * Wraps a push button in an instrument panel and turns its presses into output values.
 * DoubleNotify picks one of two paths: when it is off, the clicked signal reaches ButtonClick,
 * which sends "1"; when it is on, the event filter sends "1" as a mouse button goes down and "0"
 * as it comes up, and ButtonClick stays silent so that nothing is sent twice. The setters store a
 * property and report the edit, and the same getters and setters serve both the project keys and
 * the property rows.
 */
#include "instruments/controls/QDButton.h"

#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

TQDButton::TQDButton(TElementHost* host) : TKindOf(host), Button(new QPushButton(this)) {
    InputKind = ikOutput;
    resize(100, 50);
    Button->setGeometry(6, 6, 88, 38);
    Button->setText(QStringLiteral("Start"));
    connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    // Press and release are taken from the mouse itself: every mouse button counts, and the
    // keyboard's press of a focused button must not send in this mode.
    Button->installEventFilter(this);
    SetBckGndColor(ButtonBackground);
    // Lays the button out from the frame inset; this replaces the fixed geometry given above.
    PanelResize();
    ShowPlaced();
}

void TQDButton::ButtonClick() {
    if (!DoubleNotify)
        SendOutput(*this, "1", false);
}

// Returning true ends the event here, returning false lets the button handle it too. A left press
// sends "1" and returns false, so the button still draws itself pressed; a right press sends "1"
// and returns true.
bool TQDButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Button && DoubleNotify) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is a press as well
            SendOutput(*this, "1", false);
            break;
        case QEvent::MouseButtonRelease:
            SendOutput(*this, "0", false);
            break;
        // Leaves before the cast below, which holds only for the mouse event types handled above.
        default:
            return TQDElement::eventFilter(watched, event);
        }
        // The button itself ignores the other mouse buttons; taking them here keeps their
        // release on the button.
        return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    }
    return TQDElement::eventFilter(watched, event);
}

// With both flags set, Denom "Pump" and Source "#5" give "Pump =#5". With neither set the caption
// is empty, so the "Start" of the constructor lasts only until the first call.
void TQDButton::UpdateLabels() {
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + " =" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    // A push button takes '&' as a shortcut mark; the caption shows the name as it stands.
    Button->setText(QString::fromStdString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

// The button reaches one pixel into the inset on each side: an inset of 7 in a 100 x 50 panel
// gives 6, 6, 88, 38. The lower bound of 0 keeps a panel smaller than its frame from asking for a
// negative size.
void TQDButton::PanelResize() {
    const int f = FrameInset();
    Button->setGeometry(f - 1, f - 1, std::max(width() - 2 * f + 2, 0),
                        std::max(height() - 2 * f + 2, 0));
}

void TQDButton::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDButton::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

// The event filter and ButtonClick read the flag at each event, so nothing has to be reconnected
// here, and the caption does not depend on it.
void TQDButton::SetDoubleNotify(bool value) {
    DoubleNotify = value;
    EditChanged();
}

// A QFont carries no colour, so the colour comes from FontColor, where SetFont keeps it.
TFontDesc TQDButton::GetFont() const {
    return FromQFont(Button->font(), FontColor);
}

void TQDButton::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    Button->setFont(ToQFont(font));
    // Changes a copy of the button's own palette, so its other colours stay as they are.
    QPalette palette = Button->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(FontColor));
    Button->setPalette(palette);
    EditChanged();
}

const TKindInfo TQDButton::Info{
    .ClassName = "TQDButton",
    .Section = "QDBUTTON",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Taster"),
    .MenuGroup = TMenuGroup::Switching,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Taster"),
    .DescriptionHeight = 140,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (\"F\"). Im Modus "
        "\"Ein-Aus-Signal\" wird beim Durchdrücken des Tasters der Wert 1 und beim Loslassen der "
        "Wert 0 gesendet.\r\nBsp: Mit Ausgang \"#5\" erzeugt ein Drücken den Befehl \"#5F1;\""),
};

void TQDButton::AddKeys(TKeys& keys) {
    using T = TQDButton;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    PlacementKeys(keys);
    keys.Bool("doubleNotify", &T::GetDoubleNotify, &T::SetDoubleNotify);
    keys.Font("font", &T::GetFont, &T::SetFont);
    FrameKeys(keys);
}

void TQDButton::AddRows(TRows& rows) {
    using T = TQDButton;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.AusgangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Ein-Aus-Signal"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Aktiv"), &T::GetDoubleNotify,
                     &T::SetDoubleNotify);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    FrameRows(rows);
}
