/*
 * Shows a number as a bar between a lower and an upper scale end, and can also send a value to an
 * output channel through a knob on the same bar. An incoming value passes SetValue, is taken over
 * in UpdateDisplay, turned into a fraction of the range and given to Graph; an outgoing one starts
 * in SendOutput and leaves through BarOut. UpdateLabels, PlaceMarks and PanelResize share the
 * layout: they compute the room for caption and end marks, then give the bar what is left. The
 * property setters change Graph or the range and finish with the layout or repaint step that fits.
 * AddKeys and AddRows bind these same setters to stored keys and to property rows.
 */
#include "instruments/measuring/QDBargraph.h"

#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/NumberFit.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Qt signals are public member functions, so this free function can emit one on the shared link
// object. AfterGrowth uses it for changes that may alter the panel's size.
void RefreshPanel() {
    emit PropertyPanelLink().RefreshRequested();
}

} // namespace

// Builds the output element, the bar and the labels, then lays them out. The start size of 50 by
// 100 is set before Graph exists, and the layout waits until the bar, the labels and the knob are
// all in place.
TQDBargraph::TQDBargraph(TElementHost* host) : TKindOf(host) {
    InputKind = ikNumeric;
    BarOut = new TQDElement(this, ikOutput);
    SetBckGndColor(0xA6A6A6);
    resize(50, 100);
    // PanelResize tests only Graph, but it goes on to use all three labels. From here until
    // MaxLabel exists, nothing may trigger a layout of the panel.
    Graph = new TBargraph(this);
    Graph->move(0, 0);
    CaptionLabel = NewInstrumentLabel(this, Qt::AlignLeft, QStringLiteral("name"));
    CaptionLabel->setGeometry(8, 8, 50 - 16, 100 - 16);
    MinLabel = NewInstrumentLabel(this, Qt::AlignLeft);
    MaxLabel = NewInstrumentLabel(this, Qt::AlignRight);
    for (QLabel* label : {CaptionLabel, MinLabel, MaxLabel})
        label->hide();
    // The bar keeps showing what was sent, in every mode, and goes back to what it shows.
    Graph->SetKnob(TScaleKnob(*this, *BarOut, *this, Range));
    PanelResize();
    InDisplayList = true;
    UpdateLabels();
    ShowPlaced();
}

// Drops incoming values while the bar is used for output only, so they cannot overwrite the value
// that was sent. The flag is atomic, so it may be read on another thread than the one that sets
// the mode; relaxed order is enough because no other data is published through it.
void TQDBargraph::SetValue(double value) {
    if (!IgnoreInput.load(std::memory_order_relaxed))
        TQDElement::SetValue(value);
}

// Takes the value handed over since the last call and shows it as a fraction of the range. If the
// result is not numeric, the bar keeps its last level.
void TQDBargraph::UpdateDisplay() {
    const THandOver result = TakeHandOver();
    if (result.IsNumeric)
        Graph->SetLevel(ValueToFraction(result.Value));
}

void TQDBargraph::ResetValue() {
    // The qualified call goes past this class's SetValue, so the zero gets through even in
    // ModeOut, where input is ignored.
    TElementCore::SetValue(0);
    UpdateDisplay();
}

// Builds the caption row, then lays out the panel again. Name and source share one line: with the
// name "Temp" and the source "K1" it reads "Temp =K1".
void TQDBargraph::UpdateLabels() {
    if (ShowName || ShowSource) {
        std::string text;
        if (ShowName)
            text = Denom;
        if (ShowSource)
            text += " =" + Source;
        CaptionLabel->setText(QString::fromStdString(text));
        CaptionHeight = MeasureTextHeight(CaptionLabel->font());
        CaptionLabel->resize(CaptionLabel->width(), CaptionHeight);
        CaptionLabel->show();
    } else {
        // A height of 0 is what tells PanelResize that there is no caption row, so it has to go
        // along with hiding the label.
        CaptionHeight = 0;
        CaptionLabel->hide();
    }
    // PlaceMarks has to run first, because it sets MarkWidth and ScaleLabelHeight, which
    // PanelResize takes off the bar's size.
    PlaceMarks();
    PanelResize();
}

// Gives the bar the room left by frame, caption and marks. Vertical bars lose width to the marks,
// horizontal ones lose height. With an inset of 2, a caption height of 15 and no marks, a vertical
// bar in a 50 by 100 panel starts at y 22 and measures 46 by 76. The lower limits of 0 keep sizes
// from going negative in a tiny panel.
void TQDBargraph::PanelResize() {
    // The constructor sets colour and size before it creates Graph, so a call at that time has
    // nothing to lay out.
    if (Graph == nullptr)
        return;
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    const int top = CaptionHeight > 0 ? f + CaptionHeight + 5 : f;
    CaptionLabel->setGeometry(f + 6, f + 3, std::max(w - 2 * f - 6, 0), CaptionHeight);
    if (Graph->Vertical)
        Graph->setGeometry(f, top, std::max(w - 2 * f - MarkWidth, 0), std::max(h - top - f, 0));
    else
        Graph->setGeometry(f, top, std::max(w - 2 * f, 0),
                           std::max(h - top - f - ScaleLabelHeight, 0));
    // The marks are placed from the bar's geometry, so they have to follow once the bar has its
    // new place.
    PlaceMarks();
}

// The colour depends on the mode together with the input side, which is this element, and the
// output side, which is BarOut.
void TQDBargraph::MarkCompileState() {
    ShowCompileColor(ScaleCompileColor(Graph->Mode, *this, *BarOut));
}

// Measures the texts for both scale ends, stores the room they need and places the two labels
// beside or below the bar. It reads the bar's current geometry, so after a change of size it must
// run after the bar has been placed.
void TQDBargraph::PlaceMarks() {
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    auto markText = [this](double value) {
        bool ok = false;
        std::string text = FloatToTextChecked(value, ok);
        if (ShowUnit)
            text += Unit;
        return QString::fromStdString(text);
    };
    const QFont font = CaptionLabel->font();
    const int textHeight = MeasureTextHeight(font);
    const QString minText = markText(Range.Min);
    const QString maxText = markText(Range.Max);
    const int minWidth = MeasureTextWidth(minText, font);
    const int maxWidth = MeasureTextWidth(maxText, font);
    // MarkSpace and MarkTextHeight hold the room the marks would need, even while they are hidden;
    // SetShowMarks relies on that. MarkWidth and ScaleLabelHeight hold the room in use and are 0
    // without marks. Texts 8 and 20 pixels wide give a MarkSpace of 26.
    MarkSpace = std::max(minWidth, maxWidth) + 6;
    MarkTextHeight = textHeight;
    MarkWidth = ShowMarks ? MarkSpace : 0;
    ScaleLabelHeight = ShowMarks ? MarkTextHeight : 0;
    // A mark gets the room up to the inner frame edge; one that does not fit shrinks or shows
    // the overflow mark.
    auto place = [&](QLabel* label, const QString& text, int width, int left, int top) {
        // In a panel 50 wide with an inset of 2, a label at x 30 has 18 pixels left, so a text of
        // 24 gets only 18. The lower limit covers a label that starts beyond the edge.
        label->setGeometry(left, top, std::clamp(w - f - left, 0, width), textHeight);
        ShowNumber(*label, text, font);
    };
    // Hidden labels still get the current texts, at the position they already have.
    if (!ShowMarks) {
        place(MinLabel, minText, minWidth, MinLabel->x(), MinLabel->y());
        place(MaxLabel, maxText, maxWidth, MaxLabel->x(), MaxLabel->y());
        MinLabel->hide();
        MaxLabel->hide();
        return;
    }
    const int clearX = Graph->ClearanceX;
    const int clearY = Graph->ClearanceY;
    if (Graph->Vertical) {
        // The bar starts at x f, so this is 2 pixels to the right of its edge.
        const int left = Graph->width() + f + 2;
        place(MinLabel, minText, minWidth, left, h - f - clearY - textHeight + 4);
        place(MaxLabel, maxText, maxWidth, left, Graph->y() + clearY - 4);
        // The upper mark gives way when the bar is too short for both. With a text height of 15
        // and a clearance of 5, a height of 76 leaves 34 and shows it, while a height of 40 gives
        // -2 and hides it.
        MaxLabel->setVisible(Graph->height() - 2 * clearY - 2 * textHeight - 2 >= 0);
    } else {
        const int top = Graph->y() + Graph->height();
        place(MinLabel, minText, minWidth, clearX + f, top);
        place(MaxLabel, maxText, maxWidth, w - f - clearX - maxWidth, top);
        // Both marks stand in one row here, so the upper one is shown only if at least 4 pixels
        // remain between them.
        MaxLabel->setVisible(w - 2 * clearX - 2 * f - minWidth - maxWidth - 4 >= 0);
    }
    MinLabel->show();
}

void TQDBargraph::Grow(int dw, int dh) {
    resize(width() + dw, height() + dh);
}

// Ends a change that may have altered the panel's size. RepaintBar does the same without
// refreshing the property panel, for changes that leave the size alone.
void TQDBargraph::AfterGrowth() {
    Graph->update();
    EditChanged();
    RefreshPanel();
}

void TQDBargraph::RepaintBar() {
    Graph->update();
    EditChanged();
}

// Values outside the known modes go to the nearest one. IgnoreInput mirrors the mode for SetValue,
// so the mode must not be changed without it.
void TQDBargraph::SetMode(std::int32_t value) {
    Graph->Mode = std::clamp<std::int32_t>(value, ModeIn, ModeInOut);
    IgnoreInput.store(Graph->Mode == ModeOut, std::memory_order_relaxed);
}

void TQDBargraph::SetOrientation(std::int32_t value) {
    const bool vertical = value != 0;
    if (vertical == Graph->Vertical)
        return;
    // The bar turns: its length stays its length.
    const int f = FrameInset();
    // Both measures are read before the flag and the size change, since the new layout overwrites
    // them. Without caption and marks, and with an inset of 2, a vertical bar of 46 by 96 in a 50
    // by 100 panel leads to a panel of 100 by 50.
    const int barWidth = Graph->width();
    const int barHeight = Graph->height();
    Graph->Vertical = vertical;
    if (vertical)
        resize(2 * f + barHeight + MarkWidth, 2 * f + CaptionHeight + barWidth);
    else
        resize(2 * f + barHeight, 2 * f + CaptionHeight + barWidth + ScaleLabelHeight);
    UpdateLabels();
    PanelResize();
    AfterGrowth();
}

void TQDBargraph::SetShowName(bool value) {
    if (value == ShowName)
        return;
    ShowName = value;
    // Name and source share one row, so the panel's height changes only if the source is not
    // already shown there. The height is measured afresh because CaptionHeight is 0 while the row
    // is hidden.
    if (!ShowSource) {
        const int h = MeasureTextHeight(CaptionLabel->font());
        Grow(0, value ? h : -h);
    }
    UpdateLabels();
    AfterGrowth();
}

void TQDBargraph::SetShowSource(bool value) {
    if (value == ShowSource)
        return;
    ShowSource = value;
    if (!ShowName) {
        const int h = MeasureTextHeight(CaptionLabel->font());
        Grow(0, value ? h : -h);
    }
    UpdateLabels();
    AfterGrowth();
}

void TQDBargraph::SetShowMarks(bool value) {
    if (value == ShowMarks)
        return;
    // Brings MarkSpace and MarkTextHeight up to date with the current texts and font before the
    // panel grows or shrinks by them. With a MarkSpace of 26, a vertical panel goes from 50 to 76
    // wide, and back when the marks are turned off.
    PlaceMarks();
    ShowMarks = value;
    const int sign = value ? 1 : -1;
    if (Graph->Vertical)
        Grow(sign * MarkSpace, 0);
    else
        Grow(0, sign * MarkTextHeight);
    UpdateLabels();
    AfterGrowth();
}

// The unit is part of the mark texts, so their width changes with it. The panel keeps its size,
// and a vertical bar gives up or gains the difference.
void TQDBargraph::SetShowUnit(bool value) {
    ShowUnit = value;
    UpdateLabels();
    EditChanged();
}

void TQDBargraph::SetUnit(const std::string& value) {
    Unit = RowDetail::Cut(value, MaxUnitLength);
    UpdateLabels();
    EditChanged();
}

void TQDBargraph::SetMinScale(double value) {
    // An infinite or undefined end would make every level and sent value undefined.
    if (!std::isfinite(value))
        return;
    Range.Min = value;
    // The new number may be wider or narrower, so the marks are measured before PanelResize
    // divides the width.
    PlaceMarks();
    PanelResize();
    RepaintBar();
}

void TQDBargraph::SetMaxScale(double value) {
    if (!std::isfinite(value))
        return;
    Range.Max = value;
    PlaceMarks();
    PanelResize();
    RepaintBar();
}

// Zero and negative counts become 1, so the bar has at least one step.
void TQDBargraph::SetStepCount(std::int32_t value) {
    Graph->StepCount = std::clamp(value, 1, TBargraph::MaxStepCount);
    RepaintBar();
}

void TQDBargraph::SetStepClearance(std::int32_t value) {
    Graph->StepClearance = std::clamp(value, 0, TBargraph::MaxClearance);
    RepaintBar();
}

void TQDBargraph::SetClearanceX(std::int32_t value) {
    Graph->ClearanceX = std::clamp(value, 0, TBargraph::MaxClearance);
    RepaintBar();
}

void TQDBargraph::SetClearanceY(std::int32_t value) {
    Graph->ClearanceY = std::clamp(value, 0, TBargraph::MaxClearance);
    RepaintBar();
}

void TQDBargraph::SetEffectA(bool value) {
    Graph->EffectA = value;
    RepaintBar();
}

void TQDBargraph::SetEffectB(bool value) {
    Graph->EffectB = value;
    RepaintBar();
}

void TQDBargraph::SetLightColor(TColor value) {
    Graph->LightColor = value;
    RepaintBar();
}

void TQDBargraph::SetDarkColor(TColor value) {
    Graph->DarkColor = value;
    RepaintBar();
}

void TQDBargraph::SetScaleBckGndColor(TColor value) {
    Graph->ScaleBckGndColor = value;
    RepaintBar();
}

std::string TQDBargraph::GetOutSource() const {
    return BarOut->Source;
}

void TQDBargraph::SetOutSource(const std::string& value) {
    BarOut->SetSource(value);
    // Called after BarOut holds the new source, so the instrument reacts to the new one and not to
    // the old.
    SourceChanged();
    EditChanged();
}

TSendResult TQDBargraph::SendOutput() {
    return Graph->SendKnob();
}

// QT_TRANSLATE_NOOP only marks a text for the translation tools and leaves it unchanged, so these
// fields hold the German source texts and are translated where they are used.
const TKindInfo TQDBargraph::Info{
    .ClassName = "TQDBargraph",
    .Section = "QDBarGraph",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Balkenanzeige"),
    .MenuGroup = TMenuGroup::AnalogDigital,
    .MenuPosition = 3,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Balkenanzeige"),
    .DescriptionHeight = 140,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe verwendet werden "
        "(entsprechend Modus einstellen). Bei Verwendung als Ausgabe wird der Wert bei Loslassen "
        "der Maustaste gesendet.\r\nDieses Instrument verarbeitet und sendet als Zahlenwert "
        "(\"F\") formatierte Werte. "),
};

// Binds each key to a getter and setter pair. AddRows uses the same setters, so the limits and the
// test for finite scale ends hold for both ways in.
void TQDBargraph::AddKeys(TKeys& keys) {
    using T = TQDBargraph;
    keys.String("inSource", &T::GetSource, &T::SetSource);
    keys.String("outSource", &T::GetOutSource, &T::SetOutSource);
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    // The words stand in the same order as the entries of the Modus box in AddRows, which is bound
    // to the same pair; a change of order has to be made in both.
    keys.Enum("mode", {"in", "out", "inOut"}, &T::GetMode, &T::SetMode);
    keys.Enum("orientation", {"horz", "vert"}, &T::GetOrientation, &T::SetOrientation);
    keys.Bool("showMarks", &T::GetShowMarks, &T::SetShowMarks);
    PlacementKeys(keys);
    keys.Real("minScale", &T::GetMinScale, &T::SetMinScale);
    keys.Real("maxScale", &T::GetMaxScale, &T::SetMaxScale);
    keys.Integer("stepQty", &T::GetStepCount, &T::SetStepCount);
    keys.Integer("stepClearance", &T::GetStepClearance, &T::SetStepClearance);
    keys.IntXY("clearance", &T::GetClearanceX, &T::SetClearanceX, &T::GetClearanceY,
               &T::SetClearanceY);
    keys.Bool("effectA", &T::GetEffectA, &T::SetEffectA);
    keys.Bool("effectB", &T::GetEffectB, &T::SetEffectB);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    keys.Color("scaleBckGndColor", &T::GetScaleBckGndColor, &T::SetScaleBckGndColor);
    keys.Color("lightColor", &T::GetLightColor, &T::SetLightColor);
    keys.Color("darkColor", &T::GetDarkColor, &T::SetDarkColor);
    FrameKeys(keys);
}

void TQDBargraph::AddRows(TRows& rows) {
    using T = TQDBargraph;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.Ausgang(&T::GetOutSource, &T::SetOutSource);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Modus"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "Eingang"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Ausgang"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Ein- und Ausgang")},
                    &T::GetMode, &T::SetMode);
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Ausrichtung"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "Horizontal"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Vertikal")},
                    &T::GetOrientation, &T::SetOrientation);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Skalenbeschriftung"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetShowMarks,
                     &T::SetShowMarks);
    rows.Linie();
    rows.RealPaar(QT_TRANSLATE_NOOP("PropertyRow", "Skalenbereich"),
                  QT_TRANSLATE_NOOP("PropertyRow", "Min"), QT_TRANSLATE_NOOP("PropertyRow", "Max"),
                  &T::GetMinScale, &T::SetMinScale, &T::GetMaxScale, &T::SetMaxScale);
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Anzahl Stufen"), &T::GetStepCount,
                 &T::SetStepCount);
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Stufenabstand"), &T::GetStepClearance,
                 &T::SetStepClearance);
    rows.IntPaar(QT_TRANSLATE_NOOP("PropertyRow", "Randabstand"),
                 QT_TRANSLATE_NOOP("PropertyRow", "X="), QT_TRANSLATE_NOOP("PropertyRow", "Y="),
                 &T::GetClearanceX, &T::SetClearanceX, &T::GetClearanceY, &T::SetClearanceY);
    rows.Linie();
    // Two rows carry the same caption; the second text tells them apart. This one switches EffectA
    // and names the light colour, the next switches EffectB and names the shadow colour.
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Leuchteffekt"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Leuchtfarbe"), &T::GetEffectA,
                     &T::SetEffectA);
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Leuchteffekt"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Schattenfarbe"), &T::GetEffectB,
                     &T::SetEffectB);
    rows.Linie();
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Leuchtfarbe"), &T::GetLightColor,
               &T::SetLightColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Schattenfarbe"), &T::GetDarkColor,
               &T::SetDarkColor);
    // This colour belongs to the bar's own background, the next row to that of the whole
    // instrument.
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Balkenhintergrund"), &T::GetScaleBckGndColor,
               &T::SetScaleBckGndColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    FrameRows(rows);
}
