/*
 * Shows up to ten switches in a row or column and sends a number on each click that changes
 * something. All ten TSwitch children exist from construction on; SwitchQty only decides which of
 * them are laid out, clickable and counted. A click runs from TSwitch::Clicked to ButtonClick,
 * which updates the pressed states according to Mode and then sends the value. PanelResize is the
 * one place that positions the label and the switches, so whatever changes the count, orientation
 * or label ends there. CaptionsInStep keeps the caption keys and property rows matched to the
 * count.
 */
#include "instruments/controls/QDSwitch.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/controls/Switch.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr TColor SwitchBackground = 0xEEEEEE;

// Rows of the listing that edit the captions of switches 0..9, found when it is built.
std::array<std::size_t, TQDSwitch::MaxSwitches>& CaptionRows() {
    // One array serves all instruments of this kind: AddRows fills it and CaptionsInStep reads it.
    static std::array<std::size_t, TQDSwitch::MaxSwitches> rows{};
    return rows;
}

} // namespace

TQDSwitch::TQDSwitch(TElementHost* host) : TKindOf(host), NameLabel(new QLabel(this)) {
    InputKind = ikOutput;
    resize(120, 50);
    SetBckGndColor(SwitchBackground);
    // The index is captured by value, so each switch keeps its own number for ButtonClick.
    for (int i = 0; i < MaxSwitches; ++i) {
        auto* item = new TSwitch(this);
        item->hide();
        connect(item, &TSwitch::Clicked, this, [this, i] { ButtonClick(i); });
        Switches[static_cast<std::size_t>(i)] = item;
    }
    Switches[0]->show();
    Switches[1]->show();
    // Matches the initial Selected of 0; in xor mode the pressed switch and Selected have to
    // agree.
    Switches[0]->SetPressed(true);
    Switches[0]->SetCaption(QStringLiteral("Aus"));
    Switches[1]->SetCaption(QStringLiteral("Ein"));
    NameLabel->setTextFormat(Qt::PlainText);
    // Lets clicks on the label pass through to the panel beneath it.
    NameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    NameLabel->hide();
    PanelResize();
    ShowPlaced();
}

TSwitch* TQDSwitch::SwitchAt(int index) const {
    return index >= 0 && index < MaxSwitches ? Switches[static_cast<std::size_t>(index)] : nullptr;
}

// The check is against SwitchQty, not MaxSwitches, so a switch beyond the count in use can't send.
std::optional<TSendResult> TQDSwitch::ButtonClick(int index) {
    if (index < 0 || index >= SwitchQty)
        return std::nullopt;
    TSwitch& clicked = *Switches[static_cast<std::size_t>(index)];
    std::string value;
    switch (Mode) {
    case ModeXor:
        // The switch that is already down stays down, and nothing is sent for it.
        if (index == Selected)
            return std::nullopt;
        if (TSwitch* previous = SwitchAt(Selected))
            previous->SetPressed(false);
        Selected = index;
        clicked.SetPressed(true);
        value = std::to_string(index);
        break;
    // Toggles first and then sends the new state: switch 2 gives "21" when it goes down and "20"
    // when it comes up.
    case ModeSwitchBar:
        clicked.SetPressed(!clicked.Pressed());
        value = std::to_string(index) + (clicked.Pressed() ? "1" : "0");
        break;
    default: {
        // The toggle comes before the sum, so the sum includes this click. Switch j adds 2 to the
        // power of j: with 0 and 2 down the value is 1 + 4 = 5, and with all ten down it is 1023.
        clicked.SetPressed(!clicked.Pressed());
        int sum = 0;
        for (int j = 0; j < SwitchQty; ++j)
            if (Switches[static_cast<std::size_t>(j)]->Pressed())
                sum += 1 << j;
        value = std::to_string(sum);
        break;
    }
    }
    return SendOutput(*this, value, false);
}

void TQDSwitch::UpdateLabels() {
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + "=" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    // The text is set before the layout, and the layout has to follow because showing or hiding
    // the label changes the height of the panel.
    NameLabel->setText(QString::fromStdString(caption));
    NameLabel->adjustSize();
    NameLabel->setVisible(ShowDenom || ShowSource);
    PanelResize();
}

void TQDSwitch::PanelResize() {
    // The array starts out filled with null pointers, and the constructor sets the panel's size
    // before it creates the switches.
    if (Switches[0] == nullptr) // resized while being built
        return;
    const int f = FrameInset();
    int t = 0;
    if (ShowDenom || ShowSource) {
        NameLabel->move(f + 4, f + 2);
        t = MeasureTextHeight(NameLabel->font()) + 4;
    }
    // The panel grows or shrinks by the change in label height, so the switches keep theirs: with
    // a text height of 16, showing the label takes a panel of height 50 to 70, and hiding it takes
    // it back to 50. LabelHeight is stored before SetHeight because the nested call must find it
    // equal to t; otherwise it would grow the panel again.
    if (t != LabelHeight) {
        const int grow = t - LabelHeight;
        LabelHeight = t;
        SetHeight(height() + grow); // lays the switches out again through the resize
    }
    const int y0 = f + LabelHeight;
    const int a = width() - 2 * f;
    const int b = height() - y0 - f;
    const int total = IsVert ? b : a;
    // The remainder goes to the first switches, one pixel each, so no gap is left at the end: 100
    // pixels for 3 switches give 34, 33 and 33. SwitchQty is at least 1, which keeps the division
    // valid.
    const int s = total / SwitchQty;
    const int r = total % SwitchQty;
    int at = IsVert ? y0 : f;
    for (int i = 0; i < SwitchQty; ++i) {
        const int extent = std::max(s + (i < r ? 1 : 0), 0);
        TSwitch& item = *Switches[static_cast<std::size_t>(i)];
        if (IsVert)
            item.setGeometry(f, at, std::max(a, 0), extent);
        else
            item.setGeometry(at, y0, extent, std::max(b, 0));
        at += extent;
        item.show();
    }
    for (int i = SwitchQty; i < MaxSwitches; ++i)
        Switches[static_cast<std::size_t>(i)]->hide();
}

// Keeps the size of a single switch and recomputes the panel around it: without frame and label,
// two switches of 60 x 50 turn a 120 x 50 panel into 60 x 100. The size of switch 0 has to be read
// before the resize, which lays the switches out anew.
void TQDSwitch::SetIsVert(int value) {
    const bool vertical = value != 0;
    if (vertical == IsVert)
        return;
    const int f = FrameInset();
    const int w0 = Switches[0]->width();
    const int h0 = Switches[0]->height();
    IsVert = vertical;
    if (vertical)
        resize(2 * f + w0, 2 * f + h0 * SwitchQty + LabelHeight);
    else
        resize(2 * f + w0 * SwitchQty, 2 * f + h0 + LabelHeight);
    // Needed when the resize leaves the size unchanged: no resize event comes then, yet the
    // switches must be laid out in the new direction.
    PanelResize();
    EditChanged();
    emit PropertyPanelLink().RefreshRequested();
}

void TQDSwitch::SetMode(int value) {
    // Another value would make every click do nothing; the choices are these three.
    if (value >= ModeXor && value <= ModeDipSwitch)
        Mode = value;
}

// Reading the count has an effect: it brings the caption keys and rows into step first, even
// though the method is const.
int TQDSwitch::GetSwitchQty() const {
    CaptionsInStep();
    return SwitchQty;
}

// Values outside the range are pulled in, so 0 becomes 1 and 25 becomes 10. The lower limit also
// protects the division in PanelResize.
void TQDSwitch::SetSwitchQty(int value) {
    value = std::clamp(value, 1, MaxSwitches);
    if (value == SwitchQty)
        return;
    SwitchQty = value;
    PanelResize();
    EditChanged();
    CaptionsInStep();
}

// The caption rows and keys follow the count of switches: the panel shows and the file holds
// exactly the captions in use.
void TQDSwitch::CaptionsInStep() const {
    // The loops start at 1 because at least one switch is in use, so caption 0 always stays. With
    // a count of 3, captions 1 and 2 are saved and 3 to 9 are not.
    if (TFLSet* set = LoadSetOf<TQDSwitch>()) {
        for (int i = 1; i < MaxSwitches; ++i)
            if (TFLEintrag* entry = set->FindEntry("caption" + std::to_string(i)))
                entry->Saved = i < SwitchQty;
    }
    TPropertyPanelLink& link = PropertyPanelLink();
    for (int i = 1; i < MaxSwitches; ++i)
        emit link.RowVisibilityRequested(EEList(), CaptionRows()[static_cast<std::size_t>(i)],
                                         i < SwitchQty);
    // Asked for once, after the visibility of all the rows has been settled.
    emit link.ArrangeRequested();
}

// Also answers for a switch that is hidden at the moment; an index outside 0..9 gives an empty
// string.
std::string TQDSwitch::GetCaption(int index) const {
    const TSwitch* item = SwitchAt(index);
    return item ? item->Caption().toStdString() : std::string();
}

// Ignores a switch beyond the count in use, so the count has to be set before the captions. An
// unchanged text is not reported as an edit.
void TQDSwitch::SetCaption(int index, const std::string& value) {
    if (index < 0 || index >= SwitchQty)
        return;
    const QString caption = QString::fromStdString(value);
    TSwitch& item = *Switches[static_cast<std::size_t>(index)];
    if (caption == item.Caption())
        return;
    item.SetCaption(caption);
    EditChanged();
}

// Switch 0 can speak for the others because SetFont gives all of them the same font and colour.
TFontDesc TQDSwitch::GetFont() const {
    return FromQFont(Switches[0]->font(), Switches[0]->CaptionColor());
}

void TQDSwitch::SetFont(const TFontDesc& font) {
    const QFont qfont = ToQFont(font);
    // Includes the hidden switches, so one that appears later through a larger count already has
    // the right font.
    for (TSwitch* item : Switches) {
        item->setFont(qfont);
        item->SetCaptionColor(font.Color);
        item->update();
    }
    EditChanged();
}

void TQDSwitch::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDSwitch::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

const TKindInfo TQDSwitch::Info{
    .ClassName = "TQDSwitch",
    .Section = "QDSWITCH",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Schaltleiste"),
    .MenuGroup = TMenuGroup::Switching,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Schaltleiste"),
    .DescriptionHeight = 450,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Schaltleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi "
        "möglich:\r\n1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer "
        "Schalter gedrückt, löst sich automatisch der zuvor gedrückte. In diesem Modus wird der "
        "Index (0..9) als Wert an die Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang "
        "ergibt sich der Befehl #5F2; wenn der dritte Schalter von links (bzw. oben) gedrückt "
        "wurde.\r\n2. Im Modus \"Schaltleiste\" können auch mehrere Schalter gleichzeitig "
        "gedrückt sein. Beim Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) "
        "gesendet. Bei Drücken des dritten Schalters ergibt sich #5F20;, wenn er zuvor schon "
        "gedrückt war, ansonsten #5F21; (ist nun gedrückt).\r\n3. Beim Modus DIP-Schalter können "
        "ebenfalls mehrere Schalter gleichzeitig gedrückt sein. Der Schalterindex wird binär "
        "interpretiert (2 hoch Index) und bei Druck einer Taste gesendet. Bei gedrückten Tasten "
        "0 und 2 ergibt sich der Wert 5 (=1+4) für den Ausgang (z.B. #5F5;)."),
    .Pictures = {SwitchReleasedPicture, SwitchPressedPicture},
};

void TQDSwitch::AddKeys(TKeys& keys) {
    using T = TQDSwitch;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    // The position of a name in the list is the number passed to the setter: "horz" is 0 and
    // "vert" is 1. The mode names below follow TMode in the same way, so the order must not
    // change.
    keys.Enum("orientation", {"horz", "vert"}, &T::GetOrientation, &T::SetIsVert);
    keys.Enum("mode", {"xor", "switchbar", "dipSwitch"}, &T::GetMode, &T::SetMode);
    PlacementKeys(keys);
    keys.Integer("switchQty", &T::GetSwitchQty, &T::SetSwitchQty);
    // Makes the keys "caption0" to "caption9", the names CaptionsInStep looks up. One getter and
    // setter pair serves them all, with Index telling which switch is meant.
    for (int i = 0; i < MaxSwitches; ++i)
        keys.String("caption" + std::to_string(i), &T::GetCaption, &T::SetCaption).Index = i;
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    FrameKeys(keys);
}

void TQDSwitch::AddRows(TRows& rows) {
    using T = TQDSwitch;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowDenom, &T::SetShowDenom);
    rows.AusgangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Linie();
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Ausrichtung"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "Horizontal"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Vertikal")},
                    &T::GetOrientation, &T::SetIsVert);
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Modus"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "XOR - Radioleiste"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Schaltleiste"),
                     QT_TRANSLATE_NOOP("PropertyRow", "DIP-Schalter")},
                    &T::GetMode, &T::SetMode);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Schaltflächen"), &T::GetSwitchQty,
                 &T::SetSwitchQty);
    for (int i = 0; i < MaxSwitches; ++i) {
        // Taken before the row is added, so the count so far is the position the new row will get.
        // CaptionsInStep uses it to show or hide that row.
        CaptionRows()[static_cast<std::size_t>(i)] = rows.Count();
        rows.Zeichenfeld(NumberedCaption(QT_TRANSLATE_NOOP("PropertyRow", "Beschriftung (=%1)"), i),
                         &T::GetCaption, &T::SetCaption)
            .RowIndex = i;
    }
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    FrameRows(rows);
}
