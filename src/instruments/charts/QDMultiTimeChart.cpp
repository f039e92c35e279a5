/*
 * Draws four curves, the first from the chart's own Source and the others from three TChartInput
 * sub-elements held in Inputs. The base class's clock calls ReadValues under InputLock, and the
 * same lock guards each change to Inputs, so a sub-element can be destroyed while the clock runs.
 * From outside, curves are numbered 1 to 4; Inputs is indexed from curve - 2, and Active and the
 * base class's curves from curve - 1. AddKeys and AddRows bind the numbered accessors once per
 * curve.
 */
#include "instruments/charts/QDMultiTimeChart.h"

#include "instruments/base/PropertyRows.h"
#include "instruments/charts/ChartRows.h"
#include "project/LoadSetBinder.h"

#include <cmath>

// The formula of curve 2, 3 or 4: a hidden input sub-element that tells its chart when it goes,
// so the chart's clock never reads it afterwards.
class TChartInput final : public TQDElement {
public:
    explicit TChartInput(TQDMultiTimeChart* owner) : TQDElement(owner, ikNumeric), Owner(owner) {}
    // This runs before the TQDElement part is destroyed, so a sample in progress can still call
    // Value() while ForgetInput waits for the lock.
    ~TChartInput() override {
        if (Owner)
            Owner->ForgetInput(this);
    }

    // Set to null by the chart's destructor; null means there is no chart left to tell.
    TQDMultiTimeChart* Owner;
};

namespace {

bool IsExtraCurve(std::int32_t curve) {
    return curve >= 2 && curve <= TTimeChartBase::MaxCurves;
}

} // namespace

// The caption is refreshed here and not in the base constructor, because CaptionLine is pure
// virtual there.
TQDMultiTimeChart::TQDMultiTimeChart(TElementHost* host) : TKindOf(host, MaxCurves) {
    static const char* const defaults[ExtraInputs] = {"#5+2", "#5+4", "#5+6"};
    for (int i = 0; i < ExtraInputs; ++i) {
        auto* input = new TChartInput(this);
        input->Source = defaults[i];
        std::lock_guard lock(InputLock);
        Inputs[static_cast<std::size_t>(i)] = input;
    }
    Source = "#5";
    RefreshCaption();
    ShowPlaced();
}

TQDMultiTimeChart::~TQDMultiTimeChart() {
    // The clock has to stop while this class still exists, since a tick calls the ReadValues
    // defined here.
    StopClock();
    // Inputs that Qt frees after this part is gone must not call back.
    std::lock_guard lock(InputLock);
    for (TChartInput*& input : Inputs) {
        if (input)
            input->Owner = nullptr;
        input = nullptr;
    }
}

// Once this returns, no later sample can reach the input. InputLock is not recursive, so the
// caller must not hold it.
void TQDMultiTimeChart::ForgetInput(const TChartInput* input) {
    std::lock_guard lock(InputLock);
    for (TChartInput*& place : Inputs)
        if (place == input)
            place = nullptr;
}

// Runs with InputLock held and fills all MaxCurves places. A vanished input yields NaN, which is
// drawn as a gap. Inactive curves are read as well.
void TQDMultiTimeChart::ReadValues(double* values) {
    values[0] = Value();
    for (std::size_t i = 0; i < Inputs.size(); ++i)
        values[i + 1] = Inputs[i] ? Inputs[i]->Value() : std::nan("");
}

TQDElement* TQDMultiTimeChart::Input(std::int32_t curve) const {
    // Curve 3, for example, is Inputs[1]; the range check comes first, so curve 1 or 5 gives null
    // without touching the array.
    return IsExtraCurve(curve) ? Inputs[static_cast<std::size_t>(curve - 2)] : nullptr;
}

std::string TQDMultiTimeChart::GetFormula(std::int32_t curve) const {
    if (curve == 1)
        return Source;
    const TQDElement* input = Input(curve);
    return input ? input->Source : std::string();
}

void TQDMultiTimeChart::SetFormula(std::int32_t curve, const std::string& value) {
    if (curve == 1) {
        SetSource(value);
        return;
    }
    TQDElement* input = Input(curve);
    if (input == nullptr)
        return;
    input->SetSource(value);
    // The text went to the sub-element, so the chart itself still has to refresh its caption and
    // report the edit.
    SourceChanged();
    EditChanged();
}

bool TQDMultiTimeChart::GetActive(std::int32_t curve) const {
    // The range tests come first, so the array is not indexed with a number outside 1 to 4.
    return curve >= 1 && curve <= MaxCurves && Active[static_cast<std::size_t>(curve - 1)];
}

void TQDMultiTimeChart::SetActive(std::int32_t curve, bool value) {
    if (curve < 1 || curve > MaxCurves)
        return;
    // This changes visibility alone: a hidden curve goes on collecting points and has its full
    // history when shown again.
    Active[static_cast<std::size_t>(curve - 1)] = value;
    SetCurveShown(curve - 1, value);
    EditChanged();
}

TColor TQDMultiTimeChart::GetCurveColor(std::int32_t curve) const {
    return curve >= 1 && curve <= MaxCurves ? GetCurveColorOf(curve - 1) : 0;
}

void TQDMultiTimeChart::SetCurveColor(std::int32_t curve, TColor colour) {
    if (curve < 1 || curve > MaxCurves)
        return;
    SetCurveColorOf(curve - 1, colour);
    EditChanged();
}

// One frame colour sums up all four formulas. Empty formulas do not spoil the result: one valid
// and three empty give ValidColor, one invalid among them gives InvalidColor, and four empty give
// EmptyColor.
void TQDMultiTimeChart::MarkCompileState() {
    if (SubElement)
        return;
    bool allEmpty = SourceEmpty;
    bool allUsable = Valid || SourceEmpty;
    for (const TChartInput* input : Inputs) {
        if (input == nullptr)
            continue;
        allEmpty = allEmpty && input->SourceEmpty;
        allUsable = allUsable && (input->Valid || input->SourceEmpty);
    }
    ShowFramePen(allEmpty ? EmptyColor : (allUsable ? ValidColor : InvalidColor));
}

QString TQDMultiTimeChart::CaptionLine() const {
    QString text;
    if (GetShowName())
        text = QString::fromStdString(Denom);
    if (GetShowUnit() && !GetUnit().empty())
        text += QStringLiteral(" in ") + QString::fromStdString(GetUnit());
    return text;
}

// One title per curve, in curve order, because they head the value columns of the saved points.
QStringList TQDMultiTimeChart::CurveTitles() const {
    return {QStringLiteral("Kurve 1"), QStringLiteral("Kurve 2"), QStringLiteral("Kurve 3"),
            QStringLiteral("Kurve 4")};
}

const TKindInfo TQDMultiTimeChart::Info{
    .ClassName = "TQDMultiTimeChart",
    .Section = "QDMULTITIMECHART",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Mehrfachzeitdiagramm"),
    .MenuGroup = TMenuGroup::Charts,
    .MenuPosition = 1,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Mehrfach-Zeitdiagramm"),
    .DescriptionHeight = 160,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich aus "
        "der jeweiligen Formel bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in "
        "\"Abtastperiode\" (in Sekunden).\r\nBsp: Eingang \"#5\" führt mit Befehl \"#5F12,3;\" "
        "zur Aufzeichnung von \"12,3\""),
};

void TQDMultiTimeChart::AddKeys(TKeys& keys) {
    using T = TQDMultiTimeChart;
    // Index is the curve number handed to the accessors, which lets one pair of methods serve
    // "source1" to "source4".
    for (int curve = 1; curve <= MaxCurves; ++curve)
        keys.String("source" + std::to_string(curve), &T::GetFormula, &T::SetFormula).Index = curve;
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    PlacementKeys(keys);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        keys.Bool("source" + std::to_string(curve) + "Active", &T::GetActive, &T::SetActive).Index =
            curve;
    AddChartKeys(keys);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        keys.Color("curve" + std::to_string(curve) + "Color", &T::GetCurveColor, &T::SetCurveColor)
            .Index = curve;
    FrameKeys(keys);
}

void TQDMultiTimeChart::AddRows(TRows& rows) {
    using T = TQDMultiTimeChart;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    for (int curve = 1; curve <= MaxCurves; ++curve) {
        TPropertyRow& row =
            rows.EingangUAuswahl(&T::GetFormula, &T::SetFormula, &T::GetActive, &T::SetActive);
        row.Caption = NumberedCaption(QT_TRANSLATE_NOOP("PropertyRow", "Eingang Kanal %1"), curve);
        row.Caption2 = QT_TRANSLATE_NOOP("PropertyRow", "Aktiv");
        // Without the row index the accessors would not know which curve this row edits.
        row.RowIndex = curve;
    }
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    AddChartRows(rows);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        rows.Farbe(NumberedCaption(QT_TRANSLATE_NOOP("PropertyRow", "Farbe Messkurve %1"), curve),
                   &T::GetCurveColor, &T::SetCurveColor)
            .RowIndex = curve;
    FrameRows(rows);
}
