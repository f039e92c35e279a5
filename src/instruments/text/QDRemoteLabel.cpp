/*
 * Puts text received from a device into a centred label. A new value waits in the base until
 * UpdateDisplay takes it over and writes it to the label. The constructor and ResetValue go the
 * same way: they store the placeholder as the value and then call UpdateDisplay, so value and
 * caption agree.
 */
#include "instruments/text/QDRemoteLabel.h"

#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

TQDRemoteLabel::TQDRemoteLabel(TElementHost* host) : TKindOf(host), TextLabel(new QLabel(this)) {
    InputKind = ikString;
    // Device text is shown as it came, never interpreted as markup.
    TextLabel->setTextFormat(Qt::PlainText);
    TextLabel->setAlignment(Qt::AlignCenter);
    TextLabel->setWordWrap(true);
    // Clicks pass through the label to the element.
    TextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = TextLabel->font();
    font.setPointSize(12);
    TextLabel->setFont(font);
    // The starting size of 200 by 50 less 8 on each side, which leaves 184 by 34.
    TextLabel->setGeometry(8, 8, 184, 34);
    TextLabel->setText(QString::fromUtf8(EmptyText));
    resize(200, 50);
    InDisplayList = true;
    TElementCore::SetStringValue(EmptyText);
    // Called from a constructor, this runs this class's version even if a derived class overrides
    // it.
    UpdateDisplay();
    ShowPlaced();
}

// Only texts are shown; a number leaves the caption as it was.
void TQDRemoteLabel::UpdateDisplay() {
    // Taken over even when it is a number, which is then dropped without touching the label.
    const THandOver result = TakeHandOver();
    if (!result.IsNumeric)
        TextLabel->setText(QString::fromStdString(result.StrValue));
}

void TQDRemoteLabel::ResetValue() {
    // A numeric value is left as it is; only a text is replaced by the placeholder.
    if (!IsNumeric())
        TElementCore::SetStringValue(EmptyText);
    UpdateDisplay();
}

void TQDRemoteLabel::PanelResize() {
    // Sizes stop at 0: a width of 10 with an inset of 8 would otherwise give -6.
    const int f = FrameInset();
    TextLabel->setGeometry(f, f, std::max(width() - 2 * f, 0), std::max(height() - 2 * f, 0));
}

TFontDesc TQDRemoteLabel::GetFont() const {
    return FromQFont(TextLabel->font(), FontColor);
}

void TQDRemoteLabel::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    TextLabel->setFont(ToQFont(font));
    QPalette palette = TextLabel->palette();
    // The label draws its text in the WindowText colour, as the font itself has none.
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    TextLabel->setPalette(palette);
    EditChanged();
}

QString TQDRemoteLabel::ShownText() const {
    return TextLabel->text();
}

const TKindInfo TQDRemoteLabel::Info{
    .ClassName = "TQDRemoteLabel",
    .Section = "QDREMOTELABEL",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Fernanzeige"),
    .MenuGroup = TMenuGroup::Text,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Fernanzeige"),
    .DescriptionHeight = 100,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Zeigt Zeichenfolge (\"S\") an, die über den in Signaleingang definierten Kanal "
        "eingeht.\r\nBsp: Mit Eingang \"#5\" erscheint die Anzeige \"Eins\" beim Befehl "
        "\"#5SEins;\""),
};

void TQDRemoteLabel::AddKeys(TKeys& keys) {
    using T = TQDRemoteLabel;
    // These names identify the stored settings, so renaming one cuts it off from files already
    // saved.
    keys.String("source", &T::GetSource, &T::SetSource);
    PlacementKeys(keys);
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    FrameKeys(keys);
}

void TQDRemoteLabel::AddRows(TRows& rows) {
    using T = TQDRemoteLabel;
    rows.Zeichenfeld(QT_TRANSLATE_NOOP("PropertyRow", "Name"), &T::GetDenom, &T::SetDenom);
    rows.Eingang(&T::GetSource, &T::SetSource);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    FrameRows(rows);
}
