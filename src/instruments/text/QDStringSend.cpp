/*
 * Sends a typed line of text to an output channel. A click on the button and the Enter key, caught
 * by the event filter, both end in Send, which reads the text straight from the box. UpdateLabels
 * builds the optional caption, measures it into LabelHeight and grows or shrinks the element by
 * the room it takes. PanelResize then places all the child widgets from LabelHeight, the frame
 * inset and the element's size, so LabelHeight has to be current before it runs.
 */
#include "instruments/text/QDStringSend.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InPlaceEdit.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/base/SendGlyph.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr TColor EditFrameColor = clShadow;
const char* const SendPicture = ":/instruments/send_arrow.png";

} // namespace

// The arrow is loaded once at 100 by 100, and the glyph asks for it at whatever side it needs.
TQDStringSend::TQDStringSend(TElementHost* host)
    : TKindOf(host), EditFrame(new QWidget(this)), Edit(new QLineEdit(this)),
      SendButton(new QPushButton(this)), NameLabel(new QLabel(this)),
      SendIcon(QImage(QString::fromLatin1(SendPicture))
                   .convertToFormat(QImage::Format_ARGB32)
                   .scaled(100, 100)) {
    InputKind = ikOutput;
    EditFrame->setGeometry(6, 6, 188, 38);
    EditFrame->setAutoFillBackground(true);
    QPalette shade = EditFrame->palette();
    shade.setColor(QPalette::Window, ToQColor(EditFrameColor));
    EditFrame->setPalette(shade);
    // Clicks on the shaded border go through to the element.
    EditFrame->setAttribute(Qt::WA_TransparentForMouseEvents);

    SendButton->setGeometry(8, 8, 184, 34);
    // Must exist before PanelResize runs, which uses Glyph without a check.
    Glyph =
        new TSendGlyph(SendButton, [this](int side) { return TSendGlyph::IconAt(SendIcon, side); });
    connect(SendButton, &QPushButton::clicked, this, [this] { Send(); });

    Edit->setGeometry(8, 8, 184, 34);
    Edit->setFrame(false);
    // The filter sees key presses before the line edit does.
    Edit->installEventFilter(this);
    MarkInPlaceEdit(Edit);
    Edit->raise(); // over the button's rim, as the box was made after the button

    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    NameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Agrees with both show flags being off and LabelHeight being 0 at the start.
    NameLabel->hide();

    resize(200, 50);
    PanelResize();
    ShowPlaced();
}

bool TQDStringSend::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Send();
            return true; // nothing else sees the key
        }
    }
    return TQDElement::eventFilter(watched, event);
}

// The button and the Enter key ignore the result; it is there for direct callers. An empty text is
// passed on like any other.
TSendResult TQDStringSend::Send() {
    return SendOutput(*this, GetEditText(), true);
}

// With the name "Pump" and the output "#5" the caption reads "Pump => #5". Room is kept as soon as
// a flag is on, even if the text behind it is empty.
void TQDStringSend::UpdateLabels() {
    std::string text;
    if (ShowDenom && !Denom.empty())
        text = Denom + " ";
    if (ShowSource && !Source.empty())
        text += "=> " + Source;
    NameLabel->setText(QString::fromStdString(text));
    // Has to be read before LabelHeight changes, as the height grows by the difference only. A
    // caption 16 high takes a 50 high element to 71, and switching it off brings back 50; a
    // repeated call changes nothing.
    const int shownBefore = CaptionRoom(LabelHeight);
    if (ShowDenom || ShowSource) {
        LabelHeight = MeasureTextHeight(NameLabel->font());
        NameLabel->show();
    } else {
        LabelHeight = 0;
        NameLabel->hide();
    }
    // The caption brings its own room, so the text box keeps the height its font needs.
    if (const int grow = CaptionRoom(LabelHeight) - shownBefore; grow != 0)
        SetHeight(height() + grow);
    // Needed even when the height stays the same.
    PanelResize();
}

// The 5 is the gap that PanelResize leaves between caption and box; the two must change together.
int TQDStringSend::CaptionRoom(int labelHeight) {
    return labelHeight > 0 ? labelHeight + 5 : 0;
}

// At 200 by 50 with an inset of 6 and no caption, the frame is 188 by 38 at (6, 6), the edit 149
// by 36 at (7, 7) and the button 40 by 40 at (155, 5). The button thus sticks out of the frame by
// one pixel at the top, right and bottom, and the edit overlaps its left edge by one.
void TQDStringSend::PanelResize() {
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    const int frameTop = LabelHeight <= 0 ? f : f + LabelHeight + 5;
    const int frameWidth = w - 2 * f;
    const int frameHeight = h - frameTop - f;
    EditFrame->setGeometry(f, frameTop, std::max(frameWidth, 0), std::max(frameHeight, 0));
    NameLabel->setGeometry(f + 6, f + 3, std::max(w - 2 * f - 6, 0), std::max(LabelHeight, 0));
    const int editWidth = frameWidth - frameHeight - 1;
    Edit->setGeometry(f + 1, frameTop + 1, std::max(editWidth, 0), std::max(frameHeight - 2, 0));
    const int side = frameHeight + 2;
    SendButton->setGeometry(editWidth + f, frameTop - 1, std::max(side, 0), std::max(side, 0));
    Glyph->SetSide(std::min(SendButton->width() - 4, MaxPlacement));
}

void TQDStringSend::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDStringSend::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

// Callable by name through Qt's meta-object system, so a wrong name after a renaming shows only at
// run time.
void TQDStringSend::SetInPlaceText(const QString& text) {
    SetEditText(text.toStdString());
}

// Read from the widget itself, so text that was typed and never went through SetEditText is
// included.
std::string TQDStringSend::GetEditText() const {
    return Edit->text().toStdString();
}

void TQDStringSend::SetEditText(const std::string& value) {
    Edit->setText(QString::fromStdString(value));
    EditChanged();
}

TColor TQDStringSend::GetEditColor() const {
    return FromQColor(Edit->palette().color(QPalette::Base));
}

// The palette is the only place this colour is kept; GetEditColor reads it back from there.
void TQDStringSend::SetEditColor(TColor colour) {
    QPalette palette = Edit->palette();
    palette.setColor(QPalette::Base, ToQColor(colour));
    Edit->setPalette(palette);
    EditChanged();
}

TFontDesc TQDStringSend::GetFont() const {
    return FromQFont(Edit->font(), FontColor);
}

void TQDStringSend::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    Edit->setFont(ToQFont(font));
    QPalette palette = Edit->palette();
    // A line edit draws its text in the Text role, not in WindowText as a label does. The
    // caption's font is not touched, so LabelHeight stays valid.
    palette.setColor(QPalette::Text, ToQColor(FontColor));
    Edit->setPalette(palette);
    EditChanged();
}

const TKindInfo TQDStringSend::Info{
    .ClassName = "TQDStringSend",
    .Section = "QDSTRINGSEND",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Zeichenausgabe"),
    .MenuGroup = TMenuGroup::Text,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Zeichenausgabe"),
    .DescriptionHeight = 120,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Sendet beliebige im Textfeld eingegebene Zeichenfolge an den in Signalausgang "
        "angegebenen Kanal.\r\nBsp: Zeichenfolge \"Test12\" und Ausgang \"#5\" resultiert in "
        "Ausgabe \"#5STest12;\""),
    .Pictures = {SendPicture},
};

void TQDStringSend::AddKeys(TKeys& keys) {
    using T = TQDStringSend;
    keys.String("source", &T::GetSource, &T::SetSource);
    // The show flags stand before the placement because setting one can change the height; applied
    // in this order, the stored height has the last word.
    keys.Bool("showName", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    PlacementKeys(keys);
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    keys.Color("editBackColor", &T::GetEditColor, &T::SetEditColor);
    FrameKeys(keys);
    keys.String("edittext", &T::GetEditText, &T::SetEditText);
}

void TQDStringSend::AddRows(TRows& rows) {
    using T = TQDStringSend;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.AusgangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Farbe Schriftfeld"), &T::GetEditColor,
               &T::SetEditColor);
    FrameRows(rows);
}
