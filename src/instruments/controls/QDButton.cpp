#include "instruments/controls/QDButton.h"

#include "instruments/base/Duplicate.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PropertyRows.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"

#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

TQDButton::TQDButton(TElementHost* host) : TQDElement(host), Button(new QPushButton(this)) {
    InputKind = ikOutput;
    QDFileLoadSet = LoadSetOf<TQDButton>();
    resize(100, 50);
    Button->setGeometry(6, 6, 88, 38);
    Button->setText(QStringLiteral("Start"));
    connect(Button, &QPushButton::clicked, this, [this] { ButtonClick(); });
    // Press and release are taken from the mouse itself: every mouse button counts, and the
    // keyboard's press of a focused button must not send in this mode.
    Button->installEventFilter(this);
    SetBckGndColor(ButtonBackground);
    PanelResize();
    ShowPlaced();
}

void TQDButton::ButtonClick() {
    if (!DoubleNotify)
        SendOutput(*this, "1", false);
}

bool TQDButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Button && DoubleNotify) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: // a quick second press is a press as well
            SendOutput(*this, "1", false);
            break;
        case QEvent::MouseButtonRelease:
            SendOutput(*this, "0", false);
            break;
        default:
            return TQDElement::eventFilter(watched, event);
        }
        // The button itself ignores the other mouse buttons; taking them here keeps their
        // release on the button.
        return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
    }
    return TQDElement::eventFilter(watched, event);
}

void TQDButton::UpdateLabels() {
    std::string caption;
    if (ShowDenom && ShowSource)
        caption = Denom + " =" + Source;
    else if (ShowDenom)
        caption = Denom;
    else if (ShowSource)
        caption = "=" + Source;
    // A push button takes '&' as a shortcut mark; the caption shows the name as it stands.
    Button->setText(QString::fromStdString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

void TQDButton::PanelResize() {
    const int f = std::clamp(GetFrameWidth(), -MaxPlacement, MaxPlacement);
    Button->setGeometry(f - 1, f - 1, std::max(width() - 2 * f + 2, 0),
                        std::max(height() - 2 * f + 2, 0));
}

void TQDButton::SetShowDenom(bool value) {
    ShowDenom = value;
    UpdateLabels();
    EditChanged();
}

void TQDButton::SetShowSource(bool value) {
    ShowSource = value;
    UpdateLabels();
    EditChanged();
}

void TQDButton::SetDoubleNotify(bool value) {
    DoubleNotify = value;
    EditChanged();
}

TFontDesc TQDButton::GetFont() const {
    return FromQFont(Button->font(), FontColor);
}

void TQDButton::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    Button->setFont(ToQFont(font));
    QPalette palette = Button->palette();
    palette.setColor(QPalette::ButtonText, ToQColor(FontColor));
    Button->setPalette(palette);
    EditChanged();
}

TQDElement* TQDButton::Duplicate() {
    return DuplicateElement(*this);
}

const TPropertyListing* TQDButton::GetListing() const {
    return &EEList();
}

TInstrumentKind TQDButton::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDButton";
    kind.Section = "QDBUTTON";
    kind.MenuCaption = "Taster";
    kind.MenuGroup = TMenuGroup::Switching;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDButton>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDButton::FLInit(TFLRegistry& registry) {
    using T = TQDButton;
    auto set = AddLoadSet<T>(registry, "QDBUTTON", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("source", &T::GetSource, &T::SetSource);
    set.Bool("showDenom", &T::GetShowDenom, &T::SetShowDenom);
    set.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Bool("doubleNotify", &T::GetDoubleNotify, &T::SetDoubleNotify);
    set.Font("font", &T::GetFont, &T::SetFont);
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing& TQDButton::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDButton;
        TPropertyListing result;
        result.Name = "TQDButton";
        TRowBuilder<T> rows(result);
        rows.Titel("Taster");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowDenom,
                             &T::SetShowDenom);
        rows.AusgangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight);
        rows.Linie();
        rows.AuswahlFeld("Ein-Aus-Signal", "Aktiv", &T::GetDoubleNotify, &T::SetDoubleNotify);
        rows.Linie();
        rows.Font("Schriftart", &T::GetFont, &T::SetFont);
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(
            140, "Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (\"F\"). Im Modus "
                 "\"Ein-Aus-Signal\" wird beim Durchdrücken des Tasters der Wert 1 und beim "
                 "Loslassen der Wert 0 gesendet.\r\nBsp: Mit Ausgang \"#5\" erzeugt ein Drücken "
                 "den Befehl \"#5F1;\"");
        rows.Linie();
        return result;
    }();
    return listing;
}
