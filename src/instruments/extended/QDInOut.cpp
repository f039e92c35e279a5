/*
 * Passes numbers and texts that arrive at an input formula straight on to the channel named by a
 * second element, which holds the output formula. SetValue and SetStringValue first let the base
 * class take the value, then call Forward, which checks the terminal and both formulas, builds a
 * command and sends it. This path runs on reader threads, so refusals are only counted, in an
 * atomic. The remaining code handles labels, layout, compile colour and properties. The
 * constructor and SetShowDenom both place the child widgets, so their pixel values have to agree.
 */
#include "instruments/extended/QDInOut.h"

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/OutputCommand.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {

// Must stay equal to the height the constructor gives NameLabel, because SetShowDenom moves
// everything below the name by this amount.
constexpr int NameHeight = 20;

} // namespace

TQDInOut::TQDInOut(TElementHost* host)
    : TKindOf(host), NameLabel(NewInstrumentLabel(this, Qt::AlignLeft)),
      InLabel(NewInstrumentLabel(this, Qt::AlignLeft)),
      OutLabel(NewInstrumentLabel(this, Qt::AlignLeft)), OutElement(new TQDElement(this, ikOutput)),
      Icon(new QLabel(this)) {
    InputKind = ikNumericOrString;
    // These positions are the layout with the name line shown, matching ShowDenom's default of
    // true. SetShowDenom(true) has to reproduce them: 0 + 20 and 20 + 20 for the labels, 7 + 20
    // for the icon, 40 + 20 for the height.
    NameLabel->setGeometry(3, 0, 120 - 3, 20);
    InLabel->setGeometry(28, 20, 120 - 3, 20);
    OutLabel->setGeometry(28, 40, 120 - 3, 20);
    Icon->setGeometry(6, 27, 20, 28);
    Icon->setPixmap(QPixmap(QStringLiteral(":/instruments/forward.png")));
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(120, 60);
    SetFrameWidth(4);
    SetFrameColor(PanelColor);
    TQDElement::SetBckGndColor(PanelColor);
    // A new instrument's name is the user's text from then on, so it starts in their language.
    Denom = tr("E/A-Kanal").toStdString();
    UpdateLabels();
    PanelResize();
    EditChanged();
    Streams = true;
    InDisplayList = false;
    EditOnly = true;
    ShowPlaced();
}

// Sends nothing unless the terminal is connected and both formulas are valid. An instrument
// without a usable output therefore still computes its input, but stops here without counting a
// refusal.
void TQDInOut::Forward(char type, const std::string& valueText) {
    TTerminal* terminal = ChannelCore();
    if (terminal == nullptr || !terminal->Connected() || !Valid || !OutElement->Valid)
        return;
    const int channel = OutElement->OutChannel;
    const TOutputCommand command = BuildOutputCommand(channel, type, valueText);
    if (!command.Ok()) {
        // Relaxed order is enough: the counter stands alone and publishes no other data to the
        // thread that reads it.
        Refused.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    terminal->Send(channel, command.Text);
}

// The base class stores the value before it is forwarded. A number that FloatToTextChecked reports
// as not ok is stored but not sent, and it does not count as refused.
void TQDInOut::SetValue(double value) {
    TQDElement::SetValue(value);
    bool ok = false;
    const std::string text = FloatToTextChecked(value, ok);
    if (ok)
        Forward('F', text);
}

void TQDInOut::SetStringValue(const std::string& value) {
    TQDElement::SetStringValue(value);
    Forward('S', value);
}

void TQDInOut::ResetValue() {
    // The qualified call bypasses this class's SetValue; a plain SetValue here would send the
    // initial value to the output channel.
    TQDElement::SetValue(InitValue);
    UpdateDisplay();
}

void TQDInOut::UpdateLabels() {
    NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
    InLabel->setText(QString::fromStdString(Source));
    OutLabel->setText(QString::fromStdString(OutElement->Source));
}

void TQDInOut::PanelResize() {
    // The clamp keeps the labels from getting a negative width when the panel is narrower than 3
    // pixels.
    const int w = std::max(width() - 3, 0);
    for (QLabel* label : {NameLabel, InLabel, OutLabel})
        label->resize(w, label->height());
}

// One colour stands for two formulas. Both empty gives the empty colour; a valid input with a
// valid or empty output gives the valid colour; any other combination stays invalid, for example a
// valid input with a faulty output.
void TQDInOut::MarkCompileState() {
    const bool outEmpty = OutElement->SourceEmpty;
    TColor colour = InvalidColor;
    if (SourceEmpty && outEmpty)
        colour = EmptyColor;
    else if (Valid && (OutElement->Valid || outEmpty))
        colour = ValidColor;
    ShowCompileColor(colour);
}

std::string TQDInOut::GetOutSource() const {
    return OutElement->Source;
}

void TQDInOut::SetOutSource(const std::string& value) {
    // The output formula lives in the child element, so this class has to refresh its own labels
    // afterwards through SourceChanged.
    OutElement->SetSource(value);
    SourceChanged();
    EditChanged();
}

void TQDInOut::SetShowDenom(bool value) {
    // An unchanged value ends here, so it neither marks an edit nor asks the property panel to
    // refresh.
    if (value == ShowDenom)
        return;
    ShowDenom = value;
    // Without the name line everything moves up by 20 pixels: input at 0, output at 20, icon at 7,
    // total height 40 instead of 60.
    const int shift = value ? NameHeight : 0;
    NameLabel->setVisible(value);
    InLabel->move(InLabel->x(), shift);
    OutLabel->move(OutLabel->x(), 20 + shift);
    Icon->move(Icon->x(), 7 + shift);
    resize(width(), 40 + shift);
    UpdateLabels();
    EditChanged();
    // The resize above changed the height, which the panel also displays.
    emit PropertyPanelLink().RefreshRequested();
}

const TKindInfo TQDInOut::Info{
    .ClassName = "TQDInOut",
    .Section = "QDINOUT",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "E/A-Kanal"),
    .MenuGroup = TMenuGroup::Extended,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Eingabe/Ausgabe"),
    .DescriptionHeight = 160,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise "
        "können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte "
        "von einer Schnittstelle an die nächste weitergeleitet werden.\rWenn kein Ausgang "
        "angegeben ist, wird der Eingang dennoch berechnet."),
    .Pictures = {":/instruments/forward.png"},
};

void TQDInOut::AddKeys(TKeys& keys) {
    using T = TQDInOut;
    keys.String("inSource", &T::GetSource, &T::SetSource);
    keys.String("outSource", &T::GetOutSource, &T::SetOutSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    PlacementKeys(keys);
    keys.Bool("hideInRun", &T::GetHideInRun, &T::SetHideInRun);
}

void TQDInOut::AddRows(TRows& rows) {
    using T = TQDInOut;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.Eingang(&T::GetSource, &T::SetSource);
    rows.Ausgang(&T::GetOutSource, &T::SetOutSource);
    rows.Linie();
    // The height follows the name line.
    PlacementRows(rows).Editable2 = [](void*) { return false; };
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Beim Ausführen"),
                     QT_TRANSLATE_NOOP("PropertyRow", "ausblenden"), &T::GetHideInRun,
                     &T::SetHideInRun);
}
