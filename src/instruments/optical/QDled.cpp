/*
 * Paints an element's whole background in a colour picked by its input value. SetValue, on a
 * reader thread, turns the value into a colour index, and UpdateDisplay, on the GUI thread, takes
 * the value over and paints the colour for that index. The index passes between the threads under
 * ChoiceLock, while the colour count is an atomic that both sides read. Changing a colour repaints
 * from the stored index, so an edit is visible without a new value. The count also decides which
 * colour rows and keys are in use, and SyncColorRowsAndKeys keeps them in step.
 */
#include "instruments/optical/QDled.h"

#include "instruments/base/GuiColor.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/optical/StepIndex.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

namespace {

// Row numbers of the light colour rows in the listing, index 1 ... 10.
std::array<std::size_t, TQDled::MaxColors + 1>& LightRows() {
    // One table for the whole kind, not one per lamp: AddRows fills it and SyncColorRowsAndKeys
    // reads it. Entry 0 stays unused, as the night colour's row is never hidden.
    static std::array<std::size_t, TQDled::MaxColors + 1> rows{};
    return rows;
}

// AddKeys registers the entries under these names and SyncColorRowsAndKeys finds them again by the
// same names, for example "ledColor3" for index 3.
std::string LightKey(int index) {
    return "ledColor" + std::to_string(index);
}

} // namespace

TQDled::TQDled(TElementHost* host) : TKindOf(host), NameLabel(new QLabel(this)) {
    InputKind = ikNumeric;
    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->setAlignment(Qt::AlignCenter);
    // The label covers the lamp's inside, so without this it would take the clicks meant for the
    // element.
    NameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = NameLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(palette);
    resize(50, 50);
    // Matches the initial ChosenIndex of 0: the lamp is in its night colour until a value arrives.
    TQDElement::SetBckGndColor(Colors[0]);
    PanelResize();
    // The colour is shown by the display refresh: it is chosen on the reader threads, where no
    // widget may be touched.
    InDisplayList = true;
    ShowPlaced();
}

// The lock spans both the choice and the base's SetValue, so a refresh can't pair one value with
// the index of another. With three colours, 1.4 chooses index 2 and 7 chooses index 3.
void TQDled::SetValue(double value) {
    std::lock_guard lock(ChoiceLock);
    ChosenIndex = StepIndexFor(value, ColorQty.load(std::memory_order_relaxed));
    TQDElement::SetValue(value);
}

void TQDled::UpdateDisplay() {
    {
        // This block must end before ShowChosenColor, which locks the same mutex; std::mutex is
        // not recursive, so nesting the two would deadlock.
        std::lock_guard lock(ChoiceLock);
        TakeHandOver();
    }
    ShowChosenColor();
}

// Re-choosing from the stored value instead could overwrite a newer one from a reader thread.
void TQDled::ShowChosenColor() {
    // Copied out under the lock, so that reader threads don't wait while the widget is painted.
    int index = 0;
    {
        std::lock_guard lock(ChoiceLock);
        index = ChosenIndex;
    }
    // The clamp keeps the array access in bounds whatever index was chosen.
    const TColor colour = Colors[static_cast<std::size_t>(std::clamp(index, 0, MaxColors))];
    // An unchanged colour causes no repaint.
    if (colour != GetBckGndColor())
        ShowBckGndColor(colour);
}

// With the name "Lamp" and the source "#5" the caption is "Lamp=#5", "Lamp" or "=#5", depending on
// the two flags; with both off it is empty.
void TQDled::UpdateLabels() {
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + "=" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    NameLabel->setText(QString::fromStdString(caption));
}

void TQDled::PanelResize() {
    const int f = FrameInset();
    NameLabel->setGeometry(f, f, width() - 2 * f, height() - 2 * f);
}

void TQDled::SetNightColor(TColor colour) {
    Colors[0] = colour;
    // Visible at once only if index 0 is the chosen one; otherwise the colour is just stored.
    ShowChosenColor();
    EditChanged();
}

TColor TQDled::GetLightColor(std::int32_t index) const {
    return index >= 1 && index <= MaxColors ? Colors[static_cast<std::size_t>(index)] : clBlack;
}

// Index 0 is refused too, as the night colour has its own setter. An index above the current count
// is still stored and shows up once the count reaches it.
void TQDled::SetLightColor(std::int32_t index, TColor colour) {
    if (index < 1 || index > MaxColors)
        return;
    Colors[static_cast<std::size_t>(index)] = colour;
    ShowChosenColor();
    EditChanged();
}

// A getter with a side effect on purpose: the rows and the Saved flags belong to the kind and
// reflect the lamp that synced last. Reading the count first fits them to this lamp.
int TQDled::GetColorQty() const {
    SyncColorRowsAndKeys();
    return ColorQty.load(std::memory_order_relaxed);
}

void TQDled::SetColorQty(int value) {
    // 0 becomes 1 and 15 becomes 10, so light colour 1 is always in use.
    value = std::clamp(value, 1, MaxColors);
    if (value == ColorQty.load(std::memory_order_relaxed))
        return;
    // The lamp keeps its colour until the next value.
    ColorQty.store(value, std::memory_order_relaxed);
    SyncColorRowsAndKeys();
}

// Starts at 2 because colour 1 is always in use. With a count of 3, entries 2 and 3 are saved and
// shown, 4 to 10 are neither.
void TQDled::SyncColorRowsAndKeys() const {
    const int count = ColorQty.load(std::memory_order_relaxed);
    if (TFLSet* set = LoadSetOf<TQDled>())
        for (int i = 2; i <= MaxColors; ++i)
            if (TFLEintrag* entry = set->FindEntry(LightKey(i)))
                entry->Saved = i <= count;
    TPropertyPanelLink& link = PropertyPanelLink();
    for (int i = 2; i <= MaxColors; ++i)
        emit link.RowVisibilityRequested(EEList(), LightRows()[static_cast<std::size_t>(i)],
                                         i <= count);
    // Asked for once, after all the rows have their new visibility.
    emit link.ArrangeRequested();
}

void TQDled::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDled::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

TFontDesc TQDled::GetFont() const {
    return FromQFont(NameLabel->font(), FontColor);
}

// A QFont carries no colour, so the colour goes into the palette and is kept in FontColor for
// GetFont.
void TQDled::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    NameLabel->setFont(ToQFont(font));
    QPalette palette = NameLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(palette);
    EditChanged();
}

// QT_TRANSLATE_NOOP only marks the texts; whoever shows them has to translate them with the
// context "InstrumentKind".
const TKindInfo TQDled::Info{
    .ClassName = "TQDled",
    .Section = "QDLED",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "LED-Anzeige"),
    .MenuGroup = TMenuGroup::Optical,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "LED-Anzeige"),
    .DescriptionHeight = 200,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt "
        "werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über welchen sie über den "
        "Eingang angewählt werden kann. Ein Eingangswert von 0 zeigt die Nachtfarbe, ein Wert "
        "von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet. Die Anzeige wird direkt "
        "übernommen und sollte daher nicht übertrieben oft aktualisiert werden."),
};

void TQDled::AddKeys(TKeys& keys) {
    using T = TQDled;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    PlacementKeys(keys);
    keys.Integer("colorQty", &T::GetColorQty, &T::SetColorQty);
    keys.Color("ledOff", &T::GetNightColor, &T::SetNightColor);
    for (int i = 1; i <= MaxColors; ++i) {
        TFLEColor& entry = keys.Color(LightKey(i), &T::GetLightColor, &T::SetLightColor);
        // All ten keys share one getter and setter; the index tells them which colour is meant.
        entry.Index = i;
        // Fits the initial count of 1; SyncColorRowsAndKeys sets the flags of the others later.
        entry.Saved = i == 1;
    }
    keys.Font("font", &T::GetFont, &T::SetFont);
    FrameKeys(keys);
}

void TQDled::AddRows(TRows& rows) {
    using T = TQDled;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Anzahl Farben"), &T::GetColorQty,
                 &T::SetColorQty);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Nachtfarbe (=0)"), &T::GetNightColor,
               &T::SetNightColor);
    for (int i = 1; i <= MaxColors; ++i) {
        // Count() must be read before the row is added, so that it gives the new row's own number.
        LightRows()[static_cast<std::size_t>(i)] = rows.Count();
        rows.Farbe(NumberedCaption(QT_TRANSLATE_NOOP("PropertyRow", "Leuchtfarbe (=%1)"), i),
                   &T::GetLightColor, &T::SetLightColor)
            .RowIndex = i;
    }
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    FrameRows(rows);
}
