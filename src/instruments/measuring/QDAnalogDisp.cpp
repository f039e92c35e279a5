/*
 * Combines a scale, two text rows and a line of scale labels into one instrument that shows an
 * input value, sends an output value, or does both. Incoming values pass through UpdateDisplay to
 * the needle and the input number; knob movements come back through a signal and change the output
 * number. Layout runs in two stages: ArrangeLabels builds the texts and row heights, then
 * PanelResize places everything from those heights, so a setter that alters a text or a row has to
 * call them in that order. Setters that add or remove rows also resize the instrument so that the
 * scale keeps its size.
 */
#include "instruments/measuring/QDAnalogDisp.h"

#include "core/ValueText.h"
#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/InstrumentLabel.h"
#include "instruments/base/NumberFit.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/measuring/ScaleLabelLayout.h"
#include "project/FontConvert.h"
#include "project/LoadSetBinder.h"
#include "project/ProjectNames.h"

#include <QLabel>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A label of the gauge, hidden until the layout shows the ones in use.
QLabel* GaugeLabel(QWidget* parent, Qt::Alignment alignment) {
    QLabel* label = NewInstrumentLabel(parent, alignment);
    // A starting place inside the 200 by 40 instrument with 8 pixels free on each side, hence 184
    // by 24. The layout replaces it.
    label->setGeometry(8, 8, 200 - 16, 40 - 16);
    label->hide();
    return label;
}

// The colour goes into a copy of the label's palette, so its other entries, such as the window
// colour of the number labels, are kept.
void SetLabelFont(QLabel* label, const QFont& font, TColor colour) {
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(colour));
    label->setPalette(palette);
}

int TextWidth(const QLabel* label) {
    return MeasureTextWidth(label->text(), label->font());
}

// The row of the listing with this kind and caption.
std::size_t RowIndex(const TPropertyListing& listing, TRowKind kind, const std::string& caption) {
    // Kind and caption are both needed: several rows of the listing share a kind. Without a match
    // the result is the number of rows, one past the last index.
    for (std::size_t i = 0; i < listing.Rows.size(); ++i)
        if (listing.Rows[i].Kind == kind && listing.Rows[i].Caption == caption)
            return i;
    return listing.Rows.size();
}

} // namespace

TQDAnalogDisp::TQDAnalogDisp(TElementHost* host) : TKindOf(host) {
    InputKind = ikNumeric;
    resize(200, 40);
    LineOut = new TQDElement(this, ikOutput);
    Graph = new TAnalogDisp(this);
    Graph->move(0, 0);
    Graph->SetNeedle(0);
    InLabel = GaugeLabel(this, Qt::AlignLeft);
    OutLabel = GaugeLabel(this, Qt::AlignLeft);
    InValueLabel = GaugeLabel(this, Qt::AlignRight);
    InValueLabel->setText(InNumber);
    OutValueLabel = GaugeLabel(this, Qt::AlignRight);
    OutValueLabel->setText(OutNumber);
    // The numbers change at every refresh; filling their own background spares the
    // instrument's repaint underneath them.
    for (QLabel* label : {InValueLabel, OutValueLabel})
        label->setAutoFillBackground(true);
    // One scale label has to exist from here on, because ArrangeLabels and PlaceScaleLabels
    // measure the text height with the first one.
    ScaleLabels.push_back(GaugeLabel(this, Qt::AlignLeft));
    ScaleLabels.front()->move(0, LabelY);
    // Comes after the number labels are made, since it also sets their background.
    SetBckGndColor(clFace);
    // The knob goes back to the value sent last, which the output element keeps.
    Graph->SetKnob(TScaleKnob(*this, *LineOut, *LineOut, Range));
    // The signal carries the knob's movement into the output number; SliderPos already holds the
    // position to be shown.
    connect(Graph, &TAnalogDisp::KnobMoved, this, [this] { ShowOutValue(Graph->SliderPos); });
    // This first layout finds LabelY, where RebuildScaleLabels puts the new labels. The text rows
    // have no measured heights until ArrangeLabels has run, so a second layout follows it.
    PanelResize();
    InDisplayList = true;
    RebuildScaleLabels();
    ArrangeLabels();
    PanelResize();
    ShowPlaced();
}

// The output element and the scale are children and go with the instrument.
TQDAnalogDisp::~TQDAnalogDisp() = default;

void TQDAnalogDisp::UpdateDisplay() {
    const THandOver result = TakeHandOver();
    // A result that is not a number leaves needle and text as they were.
    if (!result.IsNumeric)
        return;
    Graph->SetNeedle(ValueToFraction(result.Value));
    if (ShowNumeric && Graph->Mode != ModeOut) {
        QString number = QString::fromStdString(ValueText(result.Value));
        // Measuring and placing the rows is skipped when the text is the same, which is common
        // when a value changes by less than the decimals show.
        if (number == InNumber)
            return;
        InNumber = std::move(number);
        PlaceRows();
    }
}

void TQDAnalogDisp::ResetValue() {
    // Stores 0 and then takes the ordinary refresh path, so that needle and number are treated as
    // for a received value.
    TElementCore::SetValue(0);
    UpdateDisplay();
}

void TQDAnalogDisp::UpdateLabels() {
    ArrangeLabels();
    PanelResize();
}

void TQDAnalogDisp::SourceChanged() {
    ArrangeLabels();
    PanelResize();
}

std::string TQDAnalogDisp::NumberText(double value) const {
    bool ok = false;
    const std::string number = FloatToTextChecked(value, ok);
    // A value that cannot be written as text gives an empty string, which ValueText uses to leave
    // out the unit as well.
    return ok ? FormatDecimals(number, Decimals, false) : std::string();
}

std::string TQDAnalogDisp::ValueText(double value) const {
    std::string text = NumberText(value);
    // The unit follows the digits without a space: "12.5" and "V" become "12.5V". A failed
    // conversion stays empty and does not show a lone unit.
    if (!text.empty() && ShowUnit && !Unit.empty())
        text += Unit;
    return text;
}

// Builds numbers, captions, row heights and visibility for the current mode, but moves nothing.
// PanelResize has to follow, because it reads LabelsHeight and ScaleLabelHeight, which are set at
// the end.
void TQDAnalogDisp::ArrangeLabels() {
    const int mode = Graph->Mode;
    if (ShowNumeric && mode != ModeOut)
        InNumber = QString::fromStdString(ValueText(Value()));
    if (ShowNumeric && mode != ModeIn)
        OutNumber = QString::fromStdString(ValueText(LineOut->Value()));

    // With a number on show the unit stands behind that number, so the caption names it only when
    // there is none.
    const bool unitInCaption = ShowUnit && !Unit.empty() && !ShowNumeric;
    if (mode != ModeOut) {
        // Name "U", formula "#5" and unit "V" give "U in V=#5" without a number. With the number
        // shown the caption is "U=#5=" and the number carries the unit.
        std::string caption;
        if (ShowName)
            caption += Denom;
        if (unitInCaption)
            caption += " in " + Unit;
        if (ShowSource)
            caption += "=" + Source;
        if (ShowNumeric && (ShowName || ShowSource))
            caption += "=";
        InCaption = QString::fromStdString(caption);
        InLabel->setText(InCaption);
    }
    if (mode != ModeIn) {
        // The output row uses an arrow in place of the equals sign: name "P" and target "#6" give
        // "P->#6", followed by "=" when a number stands behind it.
        std::string caption;
        if (ShowOutName)
            caption += LineOut->Denom;
        if (unitInCaption)
            caption += " in " + Unit;
        if (ShowOutSource)
            caption += "->" + LineOut->Source;
        if (ShowNumeric && (ShowOutName || ShowOutSource))
            caption += "=";
        OutCaption = QString::fromStdString(caption);
        OutLabel->setText(OutCaption);
    }

    // The caption font is the reference for the height of both rows, because the number labels may
    // carry a shrunk font.
    const int h = MeasureTextHeight(InLabel->font());
    for (QLabel* label : {InLabel, OutLabel, InValueLabel, OutValueLabel})
        label->resize(label->width(), h);
    // A hidden row also gets height 0. The sum in LabelsHeight and the position of the output row
    // in PlaceRows rely on that instead of asking for visibility.
    auto showRow = [h](QLabel* label, bool visible) {
        label->setVisible(visible);
        label->resize(label->width(), visible ? h : 0);
    };
    const bool inRow = ShowName || ShowUnit || ShowSource || ShowNumeric;
    switch (mode) {
    case ModeOut:
        showRow(OutLabel, ShowOutName || ShowUnit || ShowOutSource || ShowNumeric);
        showRow(InLabel, false);
        OutValueLabel->setVisible(ShowNumeric);
        InValueLabel->hide();
        break;
    case ModeInOut:
        showRow(InLabel, inRow);
        // The unit alone does not open the output row here: the input row already shows it for
        // both.
        showRow(OutLabel, ShowOutName || ShowOutSource || ShowNumeric);
        InValueLabel->setVisible(ShowNumeric);
        OutValueLabel->setVisible(ShowNumeric);
        break;
    default:
        showRow(InLabel, inRow);
        showRow(OutLabel, false);
        InValueLabel->setVisible(ShowNumeric);
        OutValueLabel->hide();
        break;
    }
    LabelsHeight = InLabel->height() + OutLabel->height();
    // Zero tells PanelResize to keep no strip free below a horizontal scale.
    ScaleLabelHeight = ScaleLabeling ? MeasureTextHeight(ScaleLabels.front()->font()) : 0;
}

void TQDAnalogDisp::PanelResize() {
    // The constructor sizes the instrument before it makes the scale; until then there is nothing
    // to lay out.
    if (Graph == nullptr)
        return;
    const int f = FrameInset();
    const int w = width();
    const int h = height();
    PlaceRows();

    // The rows begin 3 pixels below the frame, so the 5 added here leave 2 pixels between them and
    // the scale. With a frame of 2 and two rows of 15 the rows end at 35 and the scale begins at
    // 37.
    const int top = LabelsHeight != 0 ? f + LabelsHeight + 5 : f;
    if (Graph->Vertical) {
        const int scaleHeight = std::max(h - top - f, 0);
        // The ends are needed by PlaceScaleLabels before the scale has its new bounds. They use
        // the same eighths as SetBounds: a height of 96 gives 12 and 84. Changing one place alone
        // would part the labels from the ticks.
        Graph->ScaleStart = scaleHeight / 8;
        Graph->ScaleEnd = scaleHeight * 7 / 8;
        // Runs before the width is worked out, because it sets MarkWidth, the room the labels take
        // beside a vertical scale.
        PlaceScaleLabels(f, top);
        // With a width of 200, a frame of 2 and labels 30 wide the scale gets 200 - 4 - 30 - 5 =
        // 161 pixels and the labels begin at 165, two pixels to its right.
        const int scaleWidth = std::max(ScaleLabeling ? w - 2 * f - MarkWidth - 5 : w - 2 * f, 0);
        Graph->SetBounds(QRect(f, top, scaleWidth, scaleHeight));
        LabelX = scaleWidth + f + 2;
        for (QLabel* label : ScaleLabels)
            label->move(LabelX, label->y());
    } else {
        const int scaleWidth = std::max(w - 2 * f, 0);
        Graph->ScaleStart = scaleWidth / 8;
        Graph->ScaleEnd = scaleWidth * 7 / 8;
        // On a horizontal scale only the positions along it are settled here; the height they hang
        // at is known after the scale's own height.
        PlaceScaleLabels(f, top);
        int scaleHeight = h - top - f;
        if (ScaleLabelHeight > 0)
            scaleHeight -= ScaleLabelHeight;
        scaleHeight = std::max(scaleHeight, 0);
        Graph->SetBounds(QRect(f, top, scaleWidth, scaleHeight));
        LabelY = top + scaleHeight;
        for (QLabel* label : ScaleLabels)
            label->move(label->x(), LabelY);
    }
}

void TQDAnalogDisp::PlaceRows() {
    const int f = FrameInset();
    const int left = f + 5;
    const int right = width() - f - 5;
    // The labels' own fonts may be shrunk; the caption's is the one set.
    const QFont font = InLabel->font();
    auto placeRow = [&](QLabel* caption, const QString& captionText, QLabel* value,
                        const QString& number, int top) {
        // isHidden() tells what was set on the label itself. isVisible() would also be false as
        // long as the instrument is not on the screen, and the number would then get no room.
        const int numberWidth = value->isHidden() ? 0 : MeasureTextWidth(number, font);
        const int c = CaptionShare(captionText, font, right - left, numberWidth);
        caption->setGeometry(left, top, c, caption->height());
        ShowCaption(*caption, captionText, c);
        // The number label takes all that the caption leaves, down to a width of 0.
        value->setGeometry(left + c, top, std::max(right - left - c, 0), value->height());
        if (!value->isHidden())
            ShowNumber(*value, number, font);
    };
    placeRow(InLabel, InCaption, InValueLabel, InNumber, f + 3);
    // A hidden input row has height 0, so the output row moves up into its place.
    placeRow(OutLabel, OutCaption, OutValueLabel, OutNumber, InLabel->y() + InLabel->height());
}

void TQDAnalogDisp::PlaceScaleLabels(int f, int scaleTop) {
    if (ScaleLabels.empty())
        return;
    TScaleGeometry scale;
    scale.Vertical = Graph->Vertical;
    // Offset of the scale within the instrument: ScaleStart and ScaleEnd count from the scale's
    // own edge, while the labels are children of the instrument.
    scale.Origin = Graph->Vertical ? scaleTop : f;
    scale.ScaleStart = Graph->ScaleStart;
    scale.ScaleEnd = Graph->ScaleEnd;
    scale.Divisions = std::clamp(Graph->Divisions, 1, TAnalogDisp::MaxDivisions);
    scale.TextHeight = MeasureTextHeight(ScaleLabels.front()->font());
    // There is one more label than divisions, for both ends. The lower of the two counts is used,
    // as in the constructor's first layout, when a single label exists.
    const int last = std::min<int>(scale.Divisions, static_cast<int>(ScaleLabels.size()) - 1);
    // A range of 0 to 10 with 4 divisions gives a step of 2.5 and the labels 0, 2.5, 5, 7.5 and
    // 10, before rounding to the decimals set. With Min above Max the step is negative and the
    // labels fall.
    const double step = (Range.Max - Range.Min) / scale.Divisions;

    std::vector<int> widths;
    double value = Range.Min;
    for (int i = 0; i <= last; ++i) {
        QLabel* label = ScaleLabels[static_cast<std::size_t>(i)];
        label->setText(QString::fromStdString(NumberText(value)));
        value += step;
        label->resize(TextWidth(label), scale.TextHeight);
        widths.push_back(label->width());
    }
    const TScaleLabelLayout layout = LayoutScaleLabels(scale, widths);
    for (std::size_t i = 0; i < ScaleLabels.size(); ++i) {
        QLabel* label = ScaleLabels[i];
        // Labels the layout has no place for are hidden, so that none stays at an old position.
        if (i >= layout.Places.size()) {
            label->hide();
            continue;
        }
        const TScaleLabelPlace& place = layout.Places[i];
        if (Graph->Vertical)
            label->move(label->x(), place.Along);
        else
            label->move(place.Along, label->y());
        label->setVisible(place.Shown && ScaleLabeling);
    }
    // With the labels off the first label's width stands in, so MarkWidth still has a value when
    // SetOrientation estimates a size. The list is never empty here, since at least one label was
    // measured.
    MarkWidth = ScaleLabeling ? layout.WidestShown : widths.front();
}

// Makes the number of labels fit the divisions, in the current font and colour: 4 divisions need 5
// labels. New labels are hidden and have no text until PanelResize has run, so callers have to lay
// out afterwards.
void TQDAnalogDisp::RebuildScaleLabels() {
    // The first label is kept, as its font gives the text height even when no label is shown.
    while (ScaleLabels.size() > 1) {
        delete ScaleLabels.back();
        ScaleLabels.pop_back();
    }
    const QFont font = InLabel->font();
    SetLabelFont(ScaleLabels.front(), font, FontColor);
    const auto count =
        static_cast<std::size_t>(std::clamp(Graph->Divisions, 1, TAnalogDisp::MaxDivisions) + 1);
    while (ScaleLabels.size() < count) {
        QLabel* label = GaugeLabel(this, Qt::AlignLeft);
        label->move(0, LabelY);
        SetLabelFont(label, font, FontColor);
        ScaleLabels.push_back(label);
    }
}

void TQDAnalogDisp::SaveGraphSize() {
    SollGraphWidth = Graph->width();
    SollGraphHeight = Graph->height();
}

// Resizes the instrument by what the scale lacks or has too much. If a new row of 15 pixels and
// its gap of 5 shrink the scale from 60 to 40, the instrument grows by 20 and the scale is back at
// 60.
void TQDAnalogDisp::RestoreGraphSize() {
    // During loading the instrument's size is left alone.
    if (Loading())
        return;
    bool changed = false;
    // A new size can change which scale labels are shown and with them MarkWidth, so one
    // correction may miss. The second pass takes up the rest, and the limit ends the loop even if
    // the sizes do not settle.
    for (int pass = 0; pass < 2; ++pass) {
        if (Graph->width() == SollGraphWidth && Graph->height() == SollGraphHeight)
            break;
        resize(width() + SollGraphWidth - Graph->width(),
               height() + SollGraphHeight - Graph->height());
        // A widget that is not shown gets its resize event only when it is shown.
        PanelResize();
        changed = true;
    }
    if (changed)
        EditChanged();
}

// Wraps a change that may add or remove a row. The scale has to be measured before the change, and
// the new layout must be in place before the size is restored, as the correction is the difference
// between the two.
template <class F> void TQDAnalogDisp::KeepingScaleSize(F change) {
    SaveGraphSize();
    change();
    ArrangeLabels();
    PanelResize();
    RestoreGraphSize();
}

void TQDAnalogDisp::SetMode(std::int32_t value) {
    KeepingScaleSize([&] { Graph->Mode = std::clamp<std::int32_t>(value, ModeIn, ModeInOut); });
    // Needle and knob depend on the mode, so the scale needs a repaint even when its size stayed
    // the same.
    Graph->update();
    EditChanged();
}

// Shows in the property panel the rows that suit the mode; with input and output combined both
// sets appear. The rows are found by kind and caption, so these captions have to match those in
// the listing.
void TQDAnalogDisp::ApplyRowStates() const {
    TPropertyPanelLink& link = PropertyPanelLink();
    const TPropertyListing& listing = EEList();
    const bool input = Graph->Mode != ModeOut;
    const bool output = Graph->Mode != ModeIn;
    const auto show = [&](TRowKind kind, const char* caption, bool visible) {
        emit link.RowVisibilityRequested(listing, RowIndex(listing, kind, caption), visible);
    };
    show(TRowKind::EingangUAuswahl, "Eingang", input);
    show(TRowKind::ZeichenUAuswahl, "Name", input);
    show(TRowKind::AusgangUAuswahl, "Signalausgang", output);
    show(TRowKind::ZeichenUAuswahl, "Name Ausgang", output);
    // The slider steps stay visible without an output and are only disabled.
    emit link.RowEnablingRequested(
        listing, RowIndex(listing, TRowKind::IntFeld, "Schritte Schieber"), output);
    emit link.ArrangeRequested();
}

void TQDAnalogDisp::SetOrientation(std::int32_t value) {
    const bool vertical = value != 0;
    if (vertical == Graph->Vertical)
        return;
    // The scale turns: its length stays its length.
    SollGraphWidth = Graph->height();
    SollGraphHeight = Graph->width();
    Graph->Vertical = vertical;
    if (!Loading()) {
        const int f = FrameInset();
        // A first estimate from the label sizes known so far. It leaves out the gaps of 5 pixels,
        // which RestoreGraphSize evens out after the new layout.
        if (vertical)
            resize(2 * f + SollGraphWidth + MarkWidth, 2 * f + LabelsHeight + SollGraphHeight);
        else
            resize(2 * f + SollGraphWidth,
                   2 * f + LabelsHeight + SollGraphHeight + ScaleLabelHeight);
    }
    ArrangeLabels();
    PanelResize();
    RestoreGraphSize();
    Graph->update();
    EditChanged();
    emit PropertyPanelLink().RefreshRequested();
}

void TQDAnalogDisp::SetShowName(bool value) {
    KeepingScaleSize([&] { ShowName = value; });
    EditChanged();
}

void TQDAnalogDisp::SetShowOutName(bool value) {
    KeepingScaleSize([&] { ShowOutName = value; });
    EditChanged();
}

void TQDAnalogDisp::SetShowSource(bool value) {
    KeepingScaleSize([&] { ShowSource = value; });
    EditChanged();
}

void TQDAnalogDisp::SetShowOutSource(bool value) {
    KeepingScaleSize([&] { ShowOutSource = value; });
    EditChanged();
}

void TQDAnalogDisp::SetShowUnit(bool value) {
    KeepingScaleSize([&] { ShowUnit = value; });
    EditChanged();
}

void TQDAnalogDisp::SetShowNumeric(bool value) {
    KeepingScaleSize([&] { ShowNumeric = value; });
    EditChanged();
}

void TQDAnalogDisp::SetScaleLabeling(bool value) {
    // The labels are rebuilt before the layout that follows inside KeepingScaleSize, so that it
    // measures labels with the current count and font.
    KeepingScaleSize([&] {
        ScaleLabeling = value;
        RebuildScaleLabels();
    });
    EditChanged();
}

void TQDAnalogDisp::SetUnit(const std::string& value) {
    // Row heights depend on the show flags and not on the text, so a new unit cannot change the
    // scale's size and nothing needs restoring.
    Unit = RowDetail::Cut(value, MaxUnitLength);
    ArrangeLabels();
    PanelResize();
    EditChanged();
}

void TQDAnalogDisp::SetDecimals(std::int32_t value) {
    Decimals = std::clamp(value, 0, MaxFormatDecimals);
    // The scale labels use the same decimals. On a vertical scale wider labels take their room
    // from the scale, because the instrument keeps its size here.
    ArrangeLabels();
    PanelResize();
    EditChanged();
}

void TQDAnalogDisp::SetMinScale(double value) {
    // An infinite or undefined end would make every position and sent value undefined.
    if (!std::isfinite(value))
        return;
    Range.Min = value;
    // The layout also writes the scale labels, so it has to run for a new range although no size
    // changed. UpdateDisplay then works out the needle's place in the new range.
    PanelResize();
    UpdateDisplay();
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetMaxScale(double value) {
    if (!std::isfinite(value))
        return;
    // The two ends are not compared with each other, so they can be set one after the other: going
    // from 0..10 to 20..30 passes through 20..10.
    Range.Max = value;
    PanelResize();
    UpdateDisplay();
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetDivisions(std::int32_t value) {
    Graph->Divisions = std::clamp(value, 1, TAnalogDisp::MaxDivisions);
    // The label count follows the divisions, so the labels come before the layout that fills and
    // places them.
    RebuildScaleLabels();
    PanelResize();
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetSubDivisions(std::int32_t value) {
    Graph->SubDivisions = std::clamp(value, 1, TAnalogDisp::MaxSubDivisions);
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetThickness(double value) {
    // std::clamp hands NaN on unchanged, so it is refused here; an infinite value ends at the
    // nearer limit. A thickness of 0 is kept but still drawn one pixel wide.
    if (std::isnan(value))
        return;
    Graph->Thickness = std::clamp(value, 0.0, TAnalogDisp::MaxThickness);
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetSubThickness(double value) {
    if (std::isnan(value))
        return;
    Graph->SubThickness = std::clamp(value, 0.0, TAnalogDisp::MaxThickness);
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetSliderSteps(std::int32_t value) {
    // The steps are used when a mouse position is snapped and do not appear in the picture, so no
    // repaint is needed.
    Graph->SliderSteps = std::clamp(value, 1, TAnalogDisp::MaxSliderSteps);
}

void TQDAnalogDisp::SetScaleBckGndColor(TColor value) {
    Graph->ScaleBckGndColor = value;
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetScaleColor(TColor value) {
    Graph->ScaleColor = value;
    Graph->update();
    EditChanged();
}

void TQDAnalogDisp::SetNeedleColor(TColor value) {
    Graph->NeedleColor = value;
    Graph->update();
    EditChanged();
}

std::string TQDAnalogDisp::GetOutDenom() const {
    return LineOut->Denom;
}

void TQDAnalogDisp::SetOutDenom(const std::string& value) {
    LineOut->SetDenom(value);
    UpdateLabels();
    EditChanged();
}

std::string TQDAnalogDisp::GetOutSource() const {
    return LineOut->Source;
}

void TQDAnalogDisp::SetOutSource(const std::string& value) {
    LineOut->SetSource(value);
    SourceChanged();
    EditChanged();
}

TFontDesc TQDAnalogDisp::GetFont() const {
    // Read from the caption, since a number label may hold a shrunk font.
    return FromQFont(InLabel->font(), FontColor);
}

void TQDAnalogDisp::SetBckGndColor(TColor colour) {
    // The number labels fill their own background and would keep the old colour if only the
    // instrument's were changed.
    for (QLabel* label : {InValueLabel, OutValueLabel}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, ToQColor(colour));
        label->setPalette(palette);
    }
    TQDElement::SetBckGndColor(colour);
}

void TQDAnalogDisp::SetFont(const TFontDesc& font) {
    FontColor = font.Color;
    const QFont qfont = ToQFont(font);
    // All four labels get the font first: RebuildScaleLabels copies it from the input caption, and
    // ArrangeLabels measures the row height with it.
    for (QLabel* label : {InLabel, OutLabel, InValueLabel, OutValueLabel})
        SetLabelFont(label, qfont, FontColor);
    RebuildScaleLabels();
    ArrangeLabels();
    PanelResize();
    PanelResize();
    EditChanged();
}

void TQDAnalogDisp::MarkCompileState() {
    ShowCompileColor(ScaleCompileColor(Graph->Mode, *this, *LineOut));
}

void TQDAnalogDisp::ShowOutValue(double fraction) {
    // No test of the mode is needed, as the output number's label is hidden when the mode has no
    // output. Only the rows are placed again, which spares a full layout during a drag.
    if (!ShowNumeric)
        return;
    OutNumber = QString::fromStdString(ValueText(FractionToValue(fraction)));
    PlaceRows();
}

TSendResult TQDAnalogDisp::SendOutput() {
    return Graph->SendKnob();
}

// The texts are only marked for translation and stored in the source language. The named fields
// have to keep the order of their declaration.
const TKindInfo TQDAnalogDisp::Info{
    .ClassName = "TQDAnalogDisp",
    .Section = "QDANALOGDISP",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Analoganzeige/-schieber"),
    .MenuGroup = TMenuGroup::AnalogDigital,
    .MenuPosition = 2,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Analoganzeige/-schieber"),
    .DescriptionHeight = 200,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Zeigt Zahlenwert, der sich aus der in Eingang definierten Berechnungsvorschrift "
        "bestimmt, auf einer Analogskala an (Modus Eingang). Alternativ kann das Instrument als "
        "Schieberegler konfiguriert werden (Modus Ausgang) oder beides gemischt (Modus Ein- und "
        "Ausgang). Eingangswerte müssen als Zahlenwert (\"F\") formatiert sein \r\nBsp: Eingang "
        "\"#5\" führt mit Befehl \"#5F12;\" zur Darstellung des Wertes \"12\" auf der Skala."),
};

// Ties each key to a getter and a setter, so loaded values pass through the same limits as values
// from the panel. The key words are part of the saved format; renaming one would cut off existing
// projects.
void TQDAnalogDisp::AddKeys(TKeys& keys) {
    using T = TQDAnalogDisp;
    keys.String("outDenom", &T::GetOutDenom, &T::SetOutDenom);
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.String("outSource", &T::GetOutSource, &T::SetOutSource);
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showOutName", &T::GetShowOutName, &T::SetShowOutName);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    keys.Bool("showOutSource", &T::GetShowOutSource, &T::SetShowOutSource);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    keys.Enum("mode", {"in", "out", "inOut"}, &T::GetMode, &T::SetMode);
    // The order of the words counts: SetOrientation takes 0 as horizontal and any other number as
    // vertical.
    keys.Enum("orientation", {"horz", "vert"}, &T::GetOrientation, &T::SetOrientation);
    keys.Bool("showNumeric", &T::GetShowNumeric, &T::SetShowNumeric);
    keys.Bool("scaleLabeling", &T::GetScaleLabeling, &T::SetScaleLabeling);
    PlacementKeys(keys);
    keys.Integer("decimal", &T::GetDecimals, &T::SetDecimals);
    keys.Real("minScale", &T::GetMinScale, &T::SetMinScale);
    keys.Real("maxScale", &T::GetMaxScale, &T::SetMaxScale);
    keys.Integer("spacing", &T::GetDivisions, &T::SetDivisions);
    keys.Integer("subspacing", &T::GetSubDivisions, &T::SetSubDivisions);
    keys.Real("thickness", &T::GetThickness, &T::SetThickness);
    keys.Real("subThickness", &T::GetSubThickness, &T::SetSubThickness);
    keys.Integer("slideSpacing", &T::GetSliderSteps, &T::SetSliderSteps);
    keys.Font("font", &T::GetFont, &T::SetFont);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    keys.Color("scaleBckGndColor", &T::GetScaleBckGndColor, &T::SetScaleBckGndColor);
    keys.Color("needleColor", &T::GetNeedleColor, &T::SetNeedleColor);
    keys.Color("scaleColor", &T::GetScaleColor, &T::SetScaleColor);
    FrameKeys(keys);
}

void TQDAnalogDisp::AddRows(TRows& rows) {
    using T = TQDAnalogDisp;
    // ApplyRowStates looks this row up by its untranslated caption, as it does "Name Ausgang" and
    // "Schritte Schieber". A caption changed here has to change there too.
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name Ausgang"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetOutDenom,
                         &T::SetOutDenom, &T::GetShowOutName, &T::SetShowOutName);
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.AusgangUAuswahl(&T::GetOutSource, &T::SetOutSource, &T::GetShowOutSource,
                         &T::SetShowOutSource);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    // The panel's mode row also shows the rows that mode uses, when it reads the mode and
    // when it writes it; the file and copying do not touch the panel.
    rows.Auswahlbox(
        QT_TRANSLATE_NOOP("PropertyRow", "Modus"),
        {QT_TRANSLATE_NOOP("PropertyRow", "Eingang"), QT_TRANSLATE_NOOP("PropertyRow", "Ausgang"),
         QT_TRANSLATE_NOOP("PropertyRow", "Ein- und Ausgang")},
        [](T& object) {
            object.ApplyRowStates();
            return object.GetMode();
        },
        [](T& object, std::int32_t mode) {
            // The mode is set first, because ApplyRowStates reads it back from the scale.
            object.SetMode(mode);
            object.ApplyRowStates();
        });
    rows.Auswahlbox(QT_TRANSLATE_NOOP("PropertyRow", "Ausrichtung"),
                    {QT_TRANSLATE_NOOP("PropertyRow", "Horizontal"),
                     QT_TRANSLATE_NOOP("PropertyRow", "Vertikal")},
                    &T::GetOrientation, &T::SetOrientation);
    rows.Linie();
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Numerischen Wert"),
                     QT_TRANSLATE_NOOP("PropertyRow", "zeigen"), &T::GetShowNumeric,
                     &T::SetShowNumeric);
    rows.AuswahlFeld(QT_TRANSLATE_NOOP("PropertyRow", "Skalenbeschriftung"),
                     QT_TRANSLATE_NOOP("PropertyRow", "zeigen"), &T::GetScaleLabeling,
                     &T::SetScaleLabeling);
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Nachkommastellen"), &T::GetDecimals,
                 &T::SetDecimals);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    rows.RealPaar(QT_TRANSLATE_NOOP("PropertyRow", "Skalenbereich"),
                  QT_TRANSLATE_NOOP("PropertyRow", "Min"), QT_TRANSLATE_NOOP("PropertyRow", "Max"),
                  &T::GetMinScale, &T::SetMinScale, &T::GetMaxScale, &T::SetMaxScale);
    rows.Linie();
    rows.IntDoppel(QT_TRANSLATE_NOOP("PropertyRow", "Teilung"),
                   QT_TRANSLATE_NOOP("PropertyRow", "Feinteilung"), &T::GetDivisions,
                   &T::SetDivisions, &T::GetSubDivisions, &T::SetSubDivisions);
    rows.RealDoppel(QT_TRANSLATE_NOOP("PropertyRow", "Skalenstärke"),
                    QT_TRANSLATE_NOOP("PropertyRow", "Fein"), &T::GetThickness, &T::SetThickness,
                    &T::GetSubThickness, &T::SetSubThickness);
    rows.Linie();
    rows.IntFeld(QT_TRANSLATE_NOOP("PropertyRow", "Schritte Schieber"), &T::GetSliderSteps,
                 &T::SetSliderSteps);
    rows.Linie();
    rows.Font(QT_TRANSLATE_NOOP("PropertyRow", "Schriftart"), &T::GetFont, &T::SetFont);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Zeigerfarbe"), &T::GetNeedleColor,
               &T::SetNeedleColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Skalenfarbe"), &T::GetScaleColor,
               &T::SetScaleColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Skalenhintergrund"), &T::GetScaleBckGndColor,
               &T::SetScaleBckGndColor);
    FrameRows(rows);
}
