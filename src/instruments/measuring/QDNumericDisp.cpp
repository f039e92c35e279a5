#include "instruments/measuring/QDNumericDisp.h"

#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/Duplicate.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

namespace {

QLabel* MakeLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSize(16);
    label->setFont(font);
    return label;
}

} // namespace

TQDNumericDisp::TQDNumericDisp(TElementHost* host)
    : TQDElement(host), ValueLabel(MakeLabel(this, Qt::AlignRight)),
      CaptionLabel(MakeLabel(this, Qt::AlignLeft)) {
    InputKind = ikNumeric;
    ValueLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    ValueLabel->setText(QStringLiteral("0,00"));
    CaptionLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    resize(200, 50);
    InDisplayList = true;
    QDFileLoadSet = LoadSetOf<TQDNumericDisp>();
    TElementCore::SetValue(0);
    UpdateDisplay();
    ShowPlaced();
}

// Shows the last value whether or not it changed, so setters can simply call it; re-storing the
// value instead could overwrite a newer one from a reader thread.
void TQDNumericDisp::UpdateDisplay() {
    const THandOver result = TakeHandOver();
    if (!result.IsNumeric)
        return;
    bool ok = false;
    const std::string number = FloatToTextChecked(result.Value, ok);
    if (!ok)
        return;
    // A number text has far fewer digits; padding to any count a project file names could
    // exhaust memory.
    std::string text = FormatDecimals(number, Decimals, FixedDecimals);
    if (ShowUnit)
        text += Unit;
    ValueLabel->setText(QString::fromStdString(text));
}

void TQDNumericDisp::ResetValue() {
    TElementCore::SetValue(0);
    UpdateDisplay();
    ShowPlaced();
}

void TQDNumericDisp::UpdateLabels() {
    std::string caption;
    if (ShowName && !Denom.empty())
        caption = Denom + "=";
    if (ShowSource && !Source.empty())
        caption += Source + "=";
    CaptionLabel->setText(QString::fromStdString(caption));
    PanelResize();
}

void TQDNumericDisp::PanelResize() {
    // Sizes stop at 9000, so a wider frame changes nothing but could overflow the sums below.
    const int f = std::clamp(GetFrameWidth(), -MaxPlacement, MaxPlacement);
    const int w = width();
    const int h = height();
    const int c = MeasureTextWidth(CaptionLabel->text(), CaptionLabel->font());
    CaptionLabel->setGeometry(f + 3, f, c, h - 2 * f);
    ValueLabel->setGeometry(f + c - 3, f, std::max(w - 2 * f - c, 0), h - 2 * f);
}

void TQDNumericDisp::SetDecimals(int value) {
    Decimals = value;
    UpdateDisplay();
    EditChanged();
}

void TQDNumericDisp::SetFixedDecimals(bool value) {
    FixedDecimals = value;
    UpdateDisplay();
    EditChanged();
}

void TQDNumericDisp::SetUnit(const std::string& value) {
    Unit = CutCharacters(value, MaxUnitLength);
    UpdateDisplay();
    EditChanged();
}

void TQDNumericDisp::SetShowName(bool value) {
    ShowName = value;
    UpdateLabels();
    EditChanged();
}

void TQDNumericDisp::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

void TQDNumericDisp::SetShowUnit(bool value) {
    ShowUnit = value;
    UpdateDisplay();
    EditChanged();
}

TFontDesc TQDNumericDisp::GetFont() const {
    return FromQFont(ValueLabel->font(), FontColor);
}

void TQDNumericDisp::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    const QFont qfont = ToQFont(font);
    for (QLabel* label : {ValueLabel, CaptionLabel}) {
        label->setFont(qfont);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToQColor(FontColor));
        label->setPalette(palette);
    }
    PanelResize();
    EditChanged();
}

TQDElement* TQDNumericDisp::Duplicate() {
    return DuplicateElement(*this);
}

TInstrumentKind TQDNumericDisp::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDNumericDisp";
    kind.Section = "QDNUMERICDISP";
    kind.MenuCaption = "Numerische Anzeige";
    kind.MenuGroup = TMenuGroup::AnalogDigital;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDNumericDisp>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDNumericDisp::FLInit(TFLRegistry& registry) {
    using T = TQDNumericDisp;
    auto set = AddLoadSet<T>(registry, "QDNUMERICDISP", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("source", &T::GetSource, &T::SetSource);
    set.String("unit", &T::GetUnit, &T::SetUnit);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Bool("showName", &T::GetShowName, &T::SetShowName);
    set.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    set.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    set.Integer("decimal", &T::GetDecimals, &T::SetDecimals);
    set.Bool("fixedDecimal", &T::GetFixedDecimals, &T::SetFixedDecimals);
    set.Font("font", &T::GetFont, &T::SetFont);
    set.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

QString TQDNumericDisp::ValueText() const {
    return ValueLabel->text();
}

QString TQDNumericDisp::CaptionText() const {
    return CaptionLabel->text();
}

const TPropertyListing* TQDNumericDisp::GetListing() const {
    return &EEList();
}

const TPropertyListing& TQDNumericDisp::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDNumericDisp;
        TPropertyListing result;
        result.Name = "TQDNumericDisp";
        TRowBuilder<T> rows(result);
        rows.Titel("Numerische Digitalanzeige");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowName,
                             &T::SetShowName);
        rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
        rows.ZeichenUAuswahl("Einheit", "Zeigen", &T::GetUnit, &T::SetUnit, &T::GetShowUnit,
                             &T::SetShowUnit);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight);
        rows.Linie();
        rows.IntFeld("Nachkommastellen", &T::GetDecimals, &T::SetDecimals);
        rows.AuswahlFeld("Feste Kommastellen", "", &T::GetFixedDecimals, &T::SetFixedDecimals);
        rows.Linie();
        rows.Font("Schriftart", &T::GetFont, &T::SetFont);
        rows.Farbe("Hintergrundfarbe", &T::GetBckGndColor, &T::SetBckGndColor);
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(
            140, "Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten "
                 "Berechnungsvorschrift bestimmt. Eingangswerte müssen als Zahlenwert (\"F\") "
                 "formatiert sein \r\nBsp: Eingang \"#5+1\" führt mit Befehl \"#5F12,3;\" zur "
                 "Anzeige \"13,3\"");
        rows.Linie();
        return result;
    }();
    return listing;
}
