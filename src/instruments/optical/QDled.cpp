#include "instruments/optical/QDled.h"

#include "instruments/base/Duplicate.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>

namespace {

// Row numbers of the light colour rows in the listing, index 1 ... 10.
std::array<std::size_t, TQDled::MaxColors + 1>& LightRows() {
    static std::array<std::size_t, TQDled::MaxColors + 1> rows{};
    return rows;
}

std::string LightKey(int index) {
    return "ledColor" + std::to_string(index);
}

} // namespace

TQDled::TQDled(TElementHost* host) : TQDElement(host), NameLabel(new QLabel(this)) {
    InputKind = ikNumeric;
    QDFileLoadSet = LoadSetOf<TQDled>();
    NameLabel->setTextFormat(Qt::PlainText);
    NameLabel->setAlignment(Qt::AlignCenter);
    NameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = NameLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(palette);
    resize(50, 50);
    TQDElement::SetBckGndColor(Colors[0]);
    PanelResize();
    // The colour is shown by the display refresh: it is chosen on the reader threads, where no
    // widget may be touched.
    InDisplayList = true;
    ShowPlaced();
}

int TQDled::ColorIndexFor(double value, int count) {
    const double y = value - 0.000001;
    for (int i = 0; i < count; ++i)
        if (y < i)
            return i;
    return count;
}

void TQDled::SetValue(double value) {
    std::lock_guard lock(ChoiceLock);
    ChosenIndex = ColorIndexFor(value, ColorQty.load(std::memory_order_relaxed));
    TQDElement::SetValue(value);
}

void TQDled::UpdateDisplay() {
    {
        std::lock_guard lock(ChoiceLock);
        TakeHandOver();
    }
    ShowChosenColor();
}

// Re-choosing from the stored value instead could overwrite a newer one from a reader thread.
void TQDled::ShowChosenColor() {
    int index = 0;
    {
        std::lock_guard lock(ChoiceLock);
        index = ChosenIndex;
    }
    const TColor colour = Colors[static_cast<std::size_t>(std::clamp(index, 0, MaxColors))];
    if (colour != GetBckGndColor())
        ShowBckGndColor(colour);
}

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
    const int f = std::clamp(GetFrameWidth(), -MaxPlacement, MaxPlacement);
    NameLabel->setGeometry(f, f, width() - 2 * f, height() - 2 * f);
}

void TQDled::SetNightColor(TColor colour) {
    Colors[0] = colour;
    ShowChosenColor();
    EditChanged();
}

TColor TQDled::GetLightColor(std::int32_t index) const {
    return index >= 1 && index <= MaxColors ? Colors[static_cast<std::size_t>(index)] : clBlack;
}

void TQDled::SetLightColor(std::int32_t index, TColor colour) {
    if (index < 1 || index > MaxColors)
        return;
    Colors[static_cast<std::size_t>(index)] = colour;
    ShowChosenColor();
    EditChanged();
}

int TQDled::GetColorQty() const {
    SyncColorRowsAndKeys();
    return ColorQty.load(std::memory_order_relaxed);
}

void TQDled::SetColorQty(int value) {
    value = std::clamp(value, 1, MaxColors);
    if (value == ColorQty.load(std::memory_order_relaxed))
        return;
    // The lamp keeps its colour until the next value.
    ColorQty.store(value, std::memory_order_relaxed);
    SyncColorRowsAndKeys();
}

void TQDled::SyncColorRowsAndKeys() const {
    const int count = ColorQty.load(std::memory_order_relaxed);
    if (TFLSet* set = LoadSetOf<TQDled>())
        for (int i = 2; i <= MaxColors; ++i)
            if (TFLEintrag* entry = set->FindEntry(LightKey(i)))
                entry->Saved = i <= count;
    const TPropertyPanelLink& link = PropertyPanelLink();
    if (link.SetRowVisible)
        for (int i = 2; i <= MaxColors; ++i)
            link.SetRowVisible(EEList(), LightRows()[static_cast<std::size_t>(i)], i <= count);
    if (link.ArrangeRows)
        link.ArrangeRows();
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

void TQDled::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    NameLabel->setFont(ToQFont(font));
    QPalette palette = NameLabel->palette();
    palette.setColor(QPalette::WindowText, ToQColor(FontColor));
    NameLabel->setPalette(palette);
    EditChanged();
}

TQDElement* TQDled::Duplicate() {
    return DuplicateElement(*this);
}

TInstrumentKind TQDled::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDled";
    kind.Section = "QDLED";
    kind.MenuCaption = "LED-Anzeige";
    kind.MenuGroup = TMenuGroup::Optical;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDled>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDled::FLInit(TFLRegistry& registry) {
    using T = TQDled;
    auto set = AddLoadSet<T>(registry, "QDLED", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("source", &T::GetSource, &T::SetSource);
    set.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    set.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Integer("colorQty", &T::GetColorQty, &T::SetColorQty);
    set.Color("ledOff", &T::GetNightColor, &T::SetNightColor);
    for (int i = 1; i <= MaxColors; ++i) {
        TFLEColor& entry = set.Color(LightKey(i), &T::GetLightColor, &T::SetLightColor);
        entry.Index = i;
        entry.Saved = i == 1;
    }
    set.Font("font", &T::GetFont, &T::SetFont);
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing* TQDled::GetListing() const {
    return &EEList();
}

const TPropertyListing& TQDled::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDled;
        TPropertyListing result;
        result.Name = "TQDled";
        TRowBuilder<T> rows(result);
        rows.Titel("LED-Anzeige");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowDenom,
                             &T::SetShowDenom);
        rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight);
        rows.Linie();
        rows.IntFeld("Anzahl Farben", &T::GetColorQty, &T::SetColorQty);
        rows.Farbe("Nachtfarbe (=0)", &T::GetNightColor, &T::SetNightColor);
        for (int i = 1; i <= MaxColors; ++i) {
            LightRows()[static_cast<std::size_t>(i)] = result.Rows.size();
            rows.Farbe("Leuchtfarbe (=" + std::to_string(i) + ")", &T::GetLightColor,
                       &T::SetLightColor)
                .RowIndex = i;
        }
        rows.Linie();
        rows.Font("Schriftart", &T::GetFont, &T::SetFont);
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(
            200, "Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben "
                 "eingestellt werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über "
                 "welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 "
                 "zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte "
                 "werden aufgerundet. Die Anzeige wird direkt übernommen und sollte daher nicht "
                 "übertrieben oft aktualisiert werden.");
        rows.Linie();
        return result;
    }();
    return listing;
}
