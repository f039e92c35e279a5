/*
 * Turns the instrument's last value into a text of digits and optional unit and lays it out beside
 * a caption. UpdateDisplay takes the value, formats it into Number and, if the text changed, calls
 * PanelResize, which divides the width between caption and number and draws the number. Setters
 * that affect the number's text go through UpdateDisplay, those that affect the caption go through
 * UpdateLabels, and both paths meet in PanelResize. Number and NumberFont hold the full text and
 * the set font, whatever the label has room for, so each layout starts again from them.
 */
#include "instruments/measuring/QDNumericDisp.h"

#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/NumberFit.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>
#include <utility>

// Caption works on CaptionLabel, so the label has to be declared, and thereby created, before it.
// Fonts and a first text are set before the value is stored, because UpdateDisplay compares with
// Number and measures in NumberFont.
TQDNumericDisp::TQDNumericDisp(TElementHost* host)
    : TKindOf(host), ValueLabel(NewInstrumentLabel(this, Qt::AlignRight)),
      CaptionLabel(NewInstrumentLabel(this, Qt::AlignLeft)), Caption(CaptionLabel) {
    InputKind = ikNumeric;
    NumberFont = ValueLabel->font();
    NumberFont.setPointSize(16);
    for (QLabel* label : {ValueLabel, CaptionLabel})
        label->setFont(NumberFont);
    ValueLabel->setGeometry(8, 8, 200 - 16, 50 - 16);
    Number = QStringLiteral("0,00");
    ValueLabel->setText(Number);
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
    // Taken once into a local, so the numeric check and the conversion see the same value. A
    // result that is not numeric, or that fails to convert, leaves the previous number standing.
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
    // Added after the decimals are formatted, so the formatting sees digits alone. From here on
    // the unit belongs to Number: it is measured and fitted together with the digits.
    if (ShowUnit)
        text += Unit;
    QString shown = QString::fromStdString(text);
    // An unchanged text needs no new layout. The comparison includes the unit, so switching a
    // non-empty unit on or off gets past it even when the value is the same.
    if (shown == Number)
        return;
    // Stored before PanelResize, which measures and draws Number.
    Number = std::move(shown);
    // The caption yields to a wider number, and takes back what a narrower one leaves.
    PanelResize();
}

void TQDNumericDisp::ResetValue() {
    TElementCore::SetValue(0);
    UpdateDisplay();
    ShowPlaced();
}

void TQDNumericDisp::UpdateLabels() {
    Caption.SetCaption(*this, ShowName, ShowSource);
    PanelResize();
}

// The number ends 3 pixels inside the frame and the caption gets what the number leaves. With a
// size of 200 x 50 and an inset of 5, inner is 40 and right is 192; if Place returns 120, the
// value label is 72 wide. Differences are held at 0, so a panel smaller than its frame gives empty
// labels instead of negative sizes.
void TQDNumericDisp::PanelResize() {
    const int f = FrameInset();
    const int inner = std::max(height() - 2 * f, 0);
    const int right = width() - f - 3;
    const int left =
        Caption.Place(f + 3, right, f, inner, MeasureTextWidth(Number, NumberFont), 0, f + 3);
    ValueLabel->setGeometry(left, f, std::max(right - left, 0), inner);
    // Passes the set font, not the label's current one, so a number that had to shrink can grow
    // back when there is room.
    ShowNumber(*ValueLabel, Number, NumberFont);
}

// Formats the held value again, so the new count shows without waiting for the next input.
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
    // Cut before it is stored, so GetUnit, and with it the key and the panel row, returns the
    // shortened text.
    Unit = CutCharacters(value, MaxUnitLength);
    UpdateDisplay();
    EditChanged();
}

void TQDNumericDisp::SetShowName(bool value) {
    ShowName = value;
    // Goes through UpdateLabels because the number's text stays the same: UpdateDisplay would
    // return early and leave the old caption in place.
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

// Built from NumberFont, since the label may be drawing in a smaller size; reading that one back
// would turn a temporary fit into the setting.
TFontDesc TQDNumericDisp::GetFont() const {
    return FromQFont(NumberFont, FontColor);
}

void TQDNumericDisp::SetFont(const TFontDesc& font) {
    // A QFont carries no colour, so the colour is kept beside it and applied through the palettes.
    FontColor = font.Color;
    const QFont qfont = ToQFont(font);
    NumberFont = qfont;
    for (QLabel* label : {ValueLabel, CaptionLabel}) {
        label->setFont(qfont);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ToQColor(FontColor));
        label->setPalette(palette);
    }
    // Called directly because the text has not changed, only its width, and UpdateDisplay would
    // skip the layout.
    PanelResize();
    EditChanged();
}

// The designated initialisers must keep the order in which TKindInfo declares its fields.
// QT_TRANSLATE_NOOP only marks the texts for translation and leaves them as they are.
const TKindInfo TQDNumericDisp::Info{
    .ClassName = "TQDNumericDisp",
    .Section = "QDNUMERICDISP",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Numerische Anzeige"),
    .MenuGroup = TMenuGroup::AnalogDigital,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Numerische Digitalanzeige"),
    .DescriptionHeight = 140,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten "
        "Berechnungsvorschrift bestimmt. Eingangswerte müssen als Zahlenwert (\"F\") formatiert "
        "sein \r\nBsp: Eingang \"#5+1\" führt mit Befehl \"#5F12,3;\" zur Anzeige \"13,3\""),
};

// The key names are independent of the C++ names, as "decimal" for GetDecimals shows. Renaming a
// member is harmless; changing a string means that values stored under the old key no longer
// match.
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
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Nachkommastellen"), &T::GetDecimals,
                 &T::SetDecimals);
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Feste Kommastellen"),
                     QT_TRANSLATE_NOOP("PropertyRow", ""), &T::GetFixedDecimals,
                     &T::SetFixedDecimals);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    FrameRows(rows);
}

// Includes the unit while it is shown.
QString TQDNumericDisp::ValueText() const {
    return Number;
}

QString TQDNumericDisp::CaptionText() const {
    return Caption.Text();
}
