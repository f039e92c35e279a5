#include "instruments/text/QDRemoteLabel.h"

#include "instruments/base/Duplicate.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

TQDRemoteLabel::TQDRemoteLabel(TElementHost* host) : TQDElement(host), TextLabel(new QLabel(this)) {
    InputKind = ikString;
    QDFileLoadSet = LoadSetOf<TQDRemoteLabel>();
    // Device text is shown as it came, never interpreted as markup.
    TextLabel->setTextFormat(Qt::PlainText);
    TextLabel->setAlignment(Qt::AlignCenter);
    TextLabel->setWordWrap(true);
    TextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = TextLabel->font();
    font.setPointSize(12);
    TextLabel->setFont(font);
    TextLabel->setGeometry(8, 8, 184, 34);
    TextLabel->setText(QString::fromUtf8(EmptyText));
    resize(200, 50);
    InDisplayList = true;
    TElementCore::SetStringValue(EmptyText);
    UpdateDisplay();
    ShowPlaced();
}

// Only texts are shown; a number leaves the caption as it was.
void TQDRemoteLabel::UpdateDisplay() {
    const THandOver result = TakeHandOver();
    if (!result.IsNumeric)
        TextLabel->setText(QString::fromStdString(result.StrValue));
}

void TQDRemoteLabel::ResetValue() {
    if (!IsNumeric())
        TElementCore::SetStringValue(EmptyText);
    UpdateDisplay();
}

void TQDRemoteLabel::PanelResize() {
    const int f = std::clamp(GetFrameWidth(), -MaxPlacement, MaxPlacement);
    TextLabel->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
}

TFontDesc TQDRemoteLabel::GetFont() const {
    return FromQFont(TextLabel->font(), FontColor);
}

void TQDRemoteLabel::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    TextLabel->setFont(ToQFont(font));
    QPalette palette = TextLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    TextLabel->setPalette(palette);
    EditChanged();
}

QString TQDRemoteLabel::ShownText() const {
    return TextLabel->text();
}

TQDElement* TQDRemoteLabel::Duplicate() {
    return DuplicateElement(*this);
}

const TPropertyListing* TQDRemoteLabel::GetListing() const {
    return &EEList();
}

TInstrumentKind TQDRemoteLabel::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDRemoteLabel";
    kind.Section = "QDREMOTELABEL";
    kind.MenuCaption = "Fernanzeige";
    kind.MenuGroup = TMenuGroup::Text;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDRemoteLabel>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDRemoteLabel::FLInit(TFLRegistry& registry) {
    using T = TQDRemoteLabel;
    auto set = AddLoadSet<T>(registry, "QDREMOTELABEL", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("source", &T::GetSource, &T::SetSource);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Font("font", &T::GetFont, &T::SetFont);
    set.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing& TQDRemoteLabel::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDRemoteLabel;
        TPropertyListing result;
        result.Name = "TQDRemoteLabel";
        TRowBuilder<T> rows(result);
        rows.Titel("Fernanzeige");
        rows.Linie();
        rows.Zeichenfeld("Name", &T::GetDenom, &T::SetDenom);
        rows.Eingang(&T::GetSource, &T::SetSource);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight);
        rows.Linie();
        rows.Font("Schriftart", &T::GetFont, &T::SetFont);
        rows.Farbe("Hintergrundfarbe", &T::GetBckGndColor, &T::SetBckGndColor);
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(100, "Zeigt Zeichenfolge (\"S\") an, die über den in Signaleingang "
                               "definierten Kanal eingeht.\r\nBsp: Mit Eingang \"#5\" erscheint "
                               "die Anzeige \"Eins\" beim Befehl \"#5SEins;\"");
        rows.Linie();
        return result;
    }();
    return listing;
}
