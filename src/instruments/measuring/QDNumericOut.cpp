/*
 * Lets the user type a number and sends its text to an output channel, by Return, Enter or the
 * button, which lead to SendValue. AcceptsKey is the common rule for characters: eventFilter
 * swallows keys it refuses, and the validator strips refused characters from text that arrives
 * another way. SendValue still checks that the whole text converts. Changes of text, caption, unit
 * or font end in PanelResize, which divides the width from the right into button, unit, box and
 * caption. It relies on UnitWidth, which UpdateLabels sets.
 */
#include "instruments/measuring/QDNumericOut.h"

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/NumberFit.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/base/SendGlyph.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// Makes a label for texts the user chooses: plain text keeps a name or unit with markup characters
// literal. Mouse events pass through to the instrument below, so a click on the label counts as a
// click on the instrument.
QLabel* MakeTopLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPointSize(9);
    label->setFont(font);
    return label;
}

std::string CutUnit(const std::string& text) {
    return RowDetail::Cut(text, TQDNumericOut::MaxUnitLength);
}

// What the edit box's frame and margins take of its size.
QSize EditChrome(const QLineEdit& edit) {
    // Asked from the style, as the frame differs between styles. A frame of 2 without text margins
    // gives 8 x 4.
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins margins = edit.textMargins();
    // One pixel of margin on each side, and room for the cursor.
    return {2 * frame + margins.left() + margins.right() + 4,
            2 * frame + margins.top() + margins.bottom()};
}

// The box keeps room for a few digits even while it shows fewer.
const QString NumberRoomSample = QStringLiteral("0000");

// Text that reaches the box without a key press (pasted, dropped) keeps only the characters
// that could have been typed.
class TTypedCharacters : public QValidator {
public:
    // The rule is a callback that is asked again at each validation, so a later change of IntOnly
    // counts from the next edit on.
    TTypedCharacters(QObject* parent, std::function<bool(QChar)> accepts)
        : QValidator(parent), Accepts(std::move(accepts)) {}

    // Repairs the text instead of rejecting it, hence the constant Acceptable. The cursor moves
    // back by the number of characters dropped before it: where digits are accepted and letters
    // are not, "1a2b" with the cursor at 3 becomes "12" with the cursor at 2.
    State validate(QString& input, int& position) const override {
        QString kept;
        kept.reserve(input.size());
        int keptBefore = 0;
        for (int i = 0; i < input.size(); ++i) {
            if (!Accepts(input[i]))
                continue;
            kept += input[i];
            if (i < position)
                ++keptBefore;
        }
        input = kept;
        position = keptBefore;
        return Acceptable;
    }

private:
    std::function<bool(QChar)> Accepts;
};

// Where the right-aligned text of the box begins.
int NumberLeft(const QLineEdit* edit) {
    // Calculated from the right edge, because that is where the text is anchored. With the
    // contents ending at 180, no margin and a text 30 wide, the number begins at 148.
    const QRect contents = LineEditContents(*edit);
    // A line edit keeps two pixels between its contents' edge and the text.
    const int right = contents.right() - edit->textMargins().right() - 2;
    return right - edit->fontMetrics().horizontalAdvance(edit->text());
}

// Asks Qt for the platform's own shortcuts rather than comparing key codes. These keys can carry
// control characters as their text, which AcceptsKey would refuse.
bool IsClipboardKey(const QKeyEvent* key) {
    for (const QKeySequence::StandardKey standard :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
          QKeySequence::Undo, QKeySequence::Redo})
        if (key->matches(standard))
            return true;
    return false;
}

} // namespace

// Builds the parts in an order that matters: the first text is set before textChanged is
// connected, and the first PanelResize waits for the glyph, which it sizes.
TQDNumericOut::TQDNumericOut(TElementHost* host)
    : TKindOf(host), UnitLabel(MakeTopLabel(this, Qt::AlignRight)),
      CaptionLabel(MakeTopLabel(this, Qt::AlignLeft)), Caption(CaptionLabel),
      ValueEdit(new QLineEdit(this)), SendButton(new QPushButton(this)) {
    InputKind = ikOutput;
    resize(200, 40);
    SetBckGndColor(clFace);
    ValueEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ValueEdit->setGeometry(8, 8, 200 - 16, 40 - 16);
    ValueEdit->setText(QStringLiteral("0"));
    QFont font = ValueEdit->font();
    font.setPointSize(9);
    ValueEdit->setFont(font);
    // The size the user asked for. PanelResize may give the box a smaller font but leaves this one
    // alone.
    NumberFont = font;
    ValueEdit->installEventFilter(this);
    // Backspace is left out here although AcceptsKey allows it: as a key it deletes, but as a
    // character in pasted text it must not stay in the number. The box is the validator's parent
    // and deletes it.
    ValueEdit->setValidator(new TTypedCharacters(
        ValueEdit, [this](QChar c) { return c != u'\b' && AcceptsKey(QString(c)); }));
    UnitLabel->setGeometry(8, 8, 200 - 16, 40 - 16);
    CaptionLabel->setGeometry(8, 8, 200 - 16, 40 - 16);
    GlyphSource = QImage(QStringLiteral(":/instruments/ausgang4.png"));
    // Without the picture a plain square takes its place, so the glyph still has an image to draw
    // from.
    if (GlyphSource.isNull()) {
        GlyphSource = QImage(100, 100, QImage::Format_ARGB32);
        GlyphSource.fill(ToQColor(GlyphGroundColor));
    }
    SendButton->setGeometry(8, 8, 200 - 16, 40 - 16);
    // Clicking the button leaves the focus where it was, so the user can send and go on typing in
    // the box.
    SendButton->setFocusPolicy(Qt::NoFocus);
    Glyph = new TSendGlyph(SendButton,
                           [this](int side) { return TSendGlyph::IconAt(GlyphSource, side); });
    connect(SendButton, &QPushButton::clicked, this, [this] { SendValue(); });
    // The layout depends on the text, since a longer number takes room from the caption or needs a
    // smaller font.
    connect(ValueEdit, &QLineEdit::textChanged, this, [this] { PanelResize(); });
    PanelResize();
    TElementCore::SetValue(0);
    ShowPlaced();
}

void TQDNumericOut::ResetValue() {
    TElementCore::SetValue(0);
    UpdateDisplay();
}

// Measures the unit in the label's own font and then lays out again. A hidden unit gets width 0,
// which PanelResize takes as having no unit. This must run after a change of the label's font, or
// the old width would stay in use.
void TQDNumericOut::UpdateLabels() {
    Caption.SetCaption(*this, ShowName, ShowSource);
    if (ShowUnit) {
        UnitWidth = MeasureTextWidth(QString::fromStdString(Unit), UnitLabel->font());
        UnitLabel->setText(QString::fromStdString(Unit));
    } else {
        UnitWidth = 0;
        UnitLabel->clear();
    }
    PanelResize();
}

// Works from the right: a square button, the unit 3 pixels before it, the box 5 pixels before the
// unit. With 200 x 40, an inset of 5 and a unit 20 wide, the button is 30 wide at 165, the unit
// starts at 142 and the box ends at 137; without a unit the box ends at 165. None of these steps
// changes the text, so the textChanged connection does not call back into this method.
void TQDNumericOut::PanelResize() {
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    const int buttonSize = std::max(h - 2 * f, 0);
    SendButton->setGeometry(w - f - buttonSize, f, buttonSize, buttonSize);
    const int unitLeft = w - f - UnitWidth - buttonSize - 3;
    UnitLabel->setGeometry(unitLeft, f + 3, UnitWidth, std::max(h - 2 * f - 3, 0));
    const int editRight = UnitWidth <= 0 ? w - f - buttonSize : unitLeft - 5;
    const QSize chrome = EditChrome(*ValueEdit);
    // The larger of the two widths counts, so the box does not shrink below four digits while a
    // short number is typed. The chrome is added because the caption must leave room for the whole
    // box, not just its text.
    const int need = std::max(MeasureTextWidth(ValueEdit->text(), NumberFont),
                              MeasureTextWidth(NumberRoomSample, NumberFont)) +
                     chrome.width();
    const int editLeft = Caption.Place(f + 3, editRight, f + 3, h - 2 * f - 3, need, 5, f);
    ValueEdit->setGeometry(editLeft, f, std::max(editRight - editLeft, 0), std::max(h - 2 * f, 0));
    // A number that does not fit even at the floor scrolls in the box, whole in its tooltip.
    const std::optional<QFont> fitted =
        FitNumberFont(ValueEdit->text(), ValueEdit->size() - chrome, NumberFont);
    QFont floor = NumberFont;
    floor.setPixelSize(ReadableFloor(NumberFont));
    // Fitting starts from NumberFont on each call, so the number gets its full size back once it
    // is short enough. An empty tooltip removes the one left by an earlier long number.
    ValueEdit->setFont(fitted.value_or(floor));
    ValueEdit->setToolTip(fitted ? QString() : ValueEdit->text());

    Glyph->SetSide(buttonSize - 4);
}

// The conversion serves as a check and its result is dropped: what goes out is the text as typed.
// The check is needed because AcceptsKey judges single characters, and a row of permitted ones
// need not form a number.
TSendResult TQDNumericOut::SendValue() {
    const std::string text = ValueEdit->text().toStdString();
    bool ok = false;
    TextToFloatAny(text, ok);
    if (!ok) {
        // Refused before it reaches the output convention, which knows no text check; an
        // unconnected interface still wins.
        TTerminal* terminal = ChannelCore();
        // A missing terminal counts like one that is not connected: both give NotSent, and Invalid
        // is reported only when the text is the sole obstacle.
        const TSendResult result =
            terminal && terminal->Connected() ? TSendResult::Invalid : TSendResult::NotSent;
        ShowSendResult(result);
        return result;
    }
    return SendOutput(*this, text, false);
}

// Judges one character at a time; an empty or longer text is refused.
bool TQDNumericOut::AcceptsKey(const QString& text) const {
    if (text.size() != 1)
        return false;
    const QChar c = text.front();
    // isDigit is also true for the digits of other scripts, so the limit of 128 narrows it to 0 to
    // 9.
    if (c.isDigit() && c.unicode() < 128)
        return true;
    if (c == u'-' || c == u'\b')
        return true;
    // Comma and point both pass as decimal separators. With IntOnly they are refused together with
    // the exponent letters, while the minus sign remains allowed.
    return !IntOnly && (c == u',' || c == u'.' || c == u'E' || c == u'e');
}

// Returning true swallows an event, returning false lets the box handle it. The tests run from
// special to general: shortcuts, Return and Backspace have to be dealt with before the final test
// on the key's text.
bool TQDNumericOut::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ValueEdit && event->type() == QEvent::FocusIn) {
        // Typing replaces the number instead of joining it, however the box was reached.
        ValueEdit->selectAll();
        return false;
    }
    if (watched == ValueEdit && event->type() == QEvent::MouseButtonPress) {
        // A click that focuses the box, or lands in the blank left of the right-aligned number,
        // would put the cursor before the number; typing is meant to replace it.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A plain left click inside the number of a focused box is not caught here, so the cursor
        // can still be placed between digits.
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier &&
            (!ValueEdit->hasFocus() || mouse->position().x() < NumberLeft(ValueEdit))) {
            ValueEdit->setFocus(Qt::MouseFocusReason);
            // Needed besides the selection on FocusIn, because a box that already has the focus
            // gets no such event.
            ValueEdit->selectAll();
            // Swallowed, since the line edit would otherwise place its cursor and drop the
            // selection just made.
            return true;
        }
    }
    if (watched != ValueEdit || event->type() != QEvent::KeyPress)
        return TQDElement::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (IsClipboardKey(key))
        return false;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        SendValue();
        return true;
    }
    // Tested by key code, as its text may differ when a modifier is held.
    if (key->key() == Qt::Key_Backspace)
        return false;
    // Keys without text (cursor movement, delete) are not typing; everything that would
    // put a character into the box, control characters such as paste included, must pass.
    if (key->text().isEmpty())
        return false;
    // Inverted, because true blocks: "7" is accepted and gives false, so it reaches the box; "x"
    // is refused and gives true.
    return !AcceptsKey(key->text());
}

void TQDNumericOut::SetUnit(const std::string& value) {
    Unit = CutUnit(value);
    // Stores and lays out even while the unit is hidden; UpdateLabels then keeps the width at 0,
    // so nothing moves on screen.
    UpdateLabels();
    EditChanged();
}

void TQDNumericOut::SetShowName(bool value) {
    ShowName = value;
    UpdateLabels();
    EditChanged();
}

void TQDNumericOut::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

void TQDNumericOut::SetShowUnit(bool value) {
    ShowUnit = value;
    UpdateLabels();
    EditChanged();
}

// Reads NumberFont and not the box's font, which PanelResize may have reduced to fit. Otherwise
// saving or editing the font would make the reduced size permanent.
TFontDesc TQDNumericOut::GetFont() const {
    return FromQFont(NumberFont, FontColor);
}

void TQDNumericOut::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    const QFont qfont = ToQFont(font);
    const QColor colour = ToQColor(FontColor);
    NumberFont = qfont;
    ValueEdit->setFont(qfont);
    QPalette palette = ValueEdit->palette();
    // A line edit draws its text in the Text role, a label in WindowText, so the same colour goes
    // to two different roles.
    palette.setColor(QPalette::Text, colour);
    ValueEdit->setPalette(palette);
    for (QLabel* label : {UnitLabel, CaptionLabel}) {
        label->setFont(qfont);
        QPalette labelPalette = label->palette();
        labelPalette.setColor(QPalette::WindowText, colour);
        label->setPalette(labelPalette);
    }
    // Has to follow the loop above, as the unit's width is measured in the label's new font.
    UpdateLabels();
    PanelResize();
    EditChanged();
}

// Shares its menu group with the numeric display and takes the position after it. The picture is
// the one the constructor loads for the button.
const TKindInfo TQDNumericOut::Info{
    .ClassName = "TQDNumericOut",
    .Section = "QDNUMERICOUT",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Numerische Ausgabe"),
    .MenuGroup = TMenuGroup::AnalogDigital,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Numerische Ausgabe"),
    .DescriptionHeight = 100,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Zur Ausgabe von Zahlenwerten an den angegebenen Kanal. Die Formatierung erfolgt als "
        "Zahlenwert (F). Bsp: Ausgang \"#5\" führt mit Eingabe von 12,3 zum Befehl \"#5F12,3;\""),
    .Pictures = {":/instruments/ausgang4.png"},
};

// "source" holds the output channel's text here, under the same key that the numeric display uses
// for its input formula.
void TQDNumericOut::AddKeys(TKeys& keys) {
    using T = TQDNumericOut;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    PlacementKeys(keys);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    keys.Bool("intOnly", &T::GetIntOnly, &T::SetIntOnly);
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    FrameKeys(keys);
}

void TQDNumericOut::AddRows(TRows& rows) {
    using T = TQDNumericOut;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    // Shown as an output row, although it edits the same Source property that the numeric display
    // offers as an input.
    rows.AusgangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Nur Ganzzahlen"),
                     QT_TRANSLATE_NOOP("PropertyRow", ""), &T::GetIntOnly, &T::SetIntOnly);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    FrameRows(rows);
}
