#include "instruments/measuring/QDNumericDisp.h"

#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

TQDNumericDisp::TQDNumericDisp(TElementHost* host)
    : TKindOf(host), ValueLabel(NewInstrumentLabel(this, Qt::AlignRight)),
      CaptionLabel(NewInstrumentLabel(this, Qt::AlignLeft)) {
    InputKind = ikNumeric;
    for (QLabel* label : {ValueLabel, CaptionLabel}) {
        QFont font = label->font();
        font.setPointSize(16);
        label->setFont(font);
    }
    ValueLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    ValueLabel->setText(QStringLiteral("0,00"));
    CaptionLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    resize(200, 50);
    InDisplayList = true;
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
    const int f = FrameInset();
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

const TKindInfo TQDNumericDisp::Info{
    .ClassName = "TQDNumericDisp",
    .Section = "QDNUMERICDISP",
    .MenuCaption = "Numerische Anzeige",
    .MenuGroup = TMenuGroup::AnalogDigital,
    .MenuPosition = 0,
    .Title = "Numerische Digitalanzeige",
    .DescriptionHeight = 140,
    .Description = "Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten "
                   "Berechnungsvorschrift bestimmt. Eingangswerte müssen als Zahlenwert (\"F\") "
                   "formatiert sein \r\nBsp: Eingang \"#5+1\" führt mit Befehl \"#5F12,3;\" zur "
                   "Anzeige \"13,3\"",
};

void TQDNumericDisp::AddKeys(TKeys& keys) {
    using T = TQDNumericDisp;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    PlacementKeys(keys);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    keys.Integer("decimal", &T::GetDecimals, &T::SetDecimals);
    keys.Bool("fixedDecimal", &T::GetFixedDecimals, &T::SetFixedDecimals);
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    FrameKeys(keys);
}

void TQDNumericDisp::AddRows(TRows& rows) {
    using T = TQDNumericDisp;
    rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowName,
                         &T::SetShowName);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.ZeichenUAuswahl("Einheit", "Zeigen", &T::GetUnit, &T::SetUnit, &T::GetShowUnit,
                         &T::SetShowUnit);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.IntFeld("Nachkommastellen", &T::GetDecimals, &T::SetDecimals);
    rows.AuswahlFeld("Feste Kommastellen", "", &T::GetFixedDecimals, &T::SetFixedDecimals);
    rows.Linie();
    rows.Font("Schriftart", &T::GetFont, &T::SetFont);
    rows.Farbe("Hintergrundfarbe", &T::GetBckGndColor, &T::SetBckGndColor);
    FrameRows(rows);
}

QString TQDNumericDisp::ValueText() const {
    return ValueLabel->text();
}

QString TQDNumericDisp::CaptionText() const {
    return CaptionLabel->text();
}
