#include "instruments/extended/QDInOut.h"

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/base/Duplicate.h"
#include "instruments/base/OutputCommand.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

#include <QLabel>
#include <QPixmap>

#include <algorithm>

namespace {

QLabel* MakeLabel(QWidget* parent, int left, int top, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(left, top, 120 - 3, 20);
    return label;
}

constexpr int NameHeight = 20;

} // namespace

TQDInOut::TQDInOut(TElementHost* host)
    : TQDElement(host), NameLabel(MakeLabel(this, 3, 0, Qt::AlignLeft | Qt::AlignVCenter)),
      InLabel(MakeLabel(this, 28, 20, Qt::AlignLeft | Qt::AlignVCenter)),
      OutLabel(MakeLabel(this, 28, 40, Qt::AlignLeft | Qt::AlignVCenter)),
      OutElement(new TQDElement(this, ikOutput)), Icon(new QLabel(this)) {
    InputKind = ikNumericOrString;
    QDFileLoadSet = LoadSetOf<TQDInOut>();
    Icon->setGeometry(6, 27, 20, 28);
    Icon->setPixmap(QPixmap(QStringLiteral(":/instruments/forward.png")));
    Icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(120, 60);
    SetFrameWidth(4);
    SetFrameColor(PanelColor);
    TQDElement::SetBckGndColor(PanelColor);
    Denom = "E/A-Kanal";
    UpdateLabels();
    PanelResize();
    EditChanged();
    Streams = true;
    InDisplayList = false;
    EditOnly = true;
    ShowPlaced();
}

void TQDInOut::Forward(char type, const std::string& valueText) {
    TTerminal* terminal = ChannelCore();
    if (terminal == nullptr || !terminal->Connected() || !Valid || !OutElement->Valid)
        return;
    const int channel = OutElement->OutChannel;
    const TOutputCommand command = BuildOutputCommand(channel, type, valueText);
    if (!command.Ok()) {
        Refused.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    terminal->Send(channel, command.Text);
}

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
    TQDElement::SetValue(InitValue);
    UpdateDisplay();
}

void TQDInOut::UpdateLabels() {
    NameLabel->setText(ShowDenom ? QString::fromStdString(Denom) : QStringLiteral(" "));
    InLabel->setText(QString::fromStdString(Source));
    OutLabel->setText(QString::fromStdString(OutElement->Source));
}

void TQDInOut::PanelResize() {
    const int w = std::max(width() - 3, 0);
    for (QLabel* label : {NameLabel, InLabel, OutLabel})
        label->resize(w, label->height());
}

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
    OutElement->SetSource(value);
    SourceChanged();
    EditChanged();
}

void TQDInOut::SetShowDenom(bool value) {
    if (value == ShowDenom)
        return;
    ShowDenom = value;
    const int shift = value ? NameHeight : 0;
    NameLabel->setVisible(value);
    InLabel->move(InLabel->x(), shift);
    OutLabel->move(OutLabel->x(), 20 + shift);
    Icon->move(Icon->x(), 7 + shift);
    resize(width(), 40 + shift);
    UpdateLabels();
    EditChanged();
    if (const TPropertyPanelLink& link = PropertyPanelLink(); link.Refresh)
        link.Refresh();
}

TQDElement* TQDInOut::Duplicate() {
    return DuplicateElement(*this);
}

TInstrumentKind TQDInOut::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDInOut";
    kind.Section = "QDINOUT";
    kind.MenuCaption = "E/A-Kanal";
    kind.MenuGroup = TMenuGroup::Extended;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDInOut>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    kind.Pictures = {":/instruments/forward.png"};
    return kind;
}

void TQDInOut::FLInit(TFLRegistry& registry) {
    using T = TQDInOut;
    auto set = AddLoadSet<T>(registry, "QDINOUT", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("inSource", &T::GetSource, &T::SetSource);
    set.String("outSource", &T::GetOutSource, &T::SetOutSource);
    set.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Bool("hideInRun", &T::GetHideInRun, &T::SetHideInRun);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing* TQDInOut::GetListing() const {
    return &EEList();
}

const TPropertyListing& TQDInOut::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDInOut;
        TPropertyListing result;
        result.Name = "TQDInOut";
        TRowBuilder<T> rows(result);
        rows.Titel("Eingabe/Ausgabe");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowDenom,
                             &T::SetShowDenom);
        rows.Eingang(&T::GetSource, &T::SetSource);
        rows.Ausgang(&T::GetOutSource, &T::SetOutSource);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        // The height follows the name line.
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight)
            .Editable2 = [](void*) { return false; };
        rows.Linie();
        rows.AuswahlFeld("Beim Ausführen", "ausblenden", &T::GetHideInRun, &T::SetHideInRun);
        rows.Linie();
        rows.Beschreibung(
            160, "Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf "
                 "diese Weise können von der Gegenstelle ausgelöste Berechungen durchgeführt "
                 "werden oder auch Werte von einer Schnittstelle an die nächste weitergeleitet "
                 "werden.\rWenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet.");
        rows.Linie();
        return result;
    }();
    return listing;
}
