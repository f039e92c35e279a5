#include "instruments/charts/QDMultiTimeChart.h"

#include "instruments/base/Duplicate.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

#include <cmath>

// The formula of curve 2, 3 or 4: a hidden input sub-element that tells its chart when it goes,
// so the chart's clock never reads it afterwards.
class TChartInput final : public TQDElement {
public:
    explicit TChartInput(TQDMultiTimeChart* owner) : TQDElement(owner, ikNumeric), Owner(owner) {}
    ~TChartInput() override {
        if (Owner)
            Owner->ForgetInput(this);
    }

    TQDMultiTimeChart* Owner;
};

namespace {

bool IsExtraCurve(std::int32_t curve) {
    return curve >= 2 && curve <= TTimeChartBase::MaxCurves;
}

} // namespace

TQDMultiTimeChart::TQDMultiTimeChart(TElementHost* host) : TTimeChartBase(host, MaxCurves) {
    QDFileLoadSet = LoadSetOf<TQDMultiTimeChart>();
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
    StopClock();
    // Inputs that Qt frees after this part is gone must not call back.
    std::lock_guard lock(InputLock);
    for (TChartInput*& input : Inputs) {
        if (input)
            input->Owner = nullptr;
        input = nullptr;
    }
}

void TQDMultiTimeChart::ForgetInput(const TChartInput* input) {
    std::lock_guard lock(InputLock);
    for (TChartInput*& place : Inputs)
        if (place == input)
            place = nullptr;
}

void TQDMultiTimeChart::ReadValues(double* values) {
    values[0] = Value();
    for (std::size_t i = 0; i < Inputs.size(); ++i)
        values[i + 1] = Inputs[i] ? Inputs[i]->Value() : std::nan("");
}

TQDElement* TQDMultiTimeChart::Input(std::int32_t curve) const {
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
    SourceChanged();
    EditChanged();
}

bool TQDMultiTimeChart::GetActive(std::int32_t curve) const {
    return curve >= 1 && curve <= MaxCurves && Active[static_cast<std::size_t>(curve - 1)];
}

void TQDMultiTimeChart::SetActive(std::int32_t curve, bool value) {
    if (curve < 1 || curve > MaxCurves)
        return;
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

QStringList TQDMultiTimeChart::CurveTitles() const {
    return {QStringLiteral("Kurve 1"), QStringLiteral("Kurve 2"), QStringLiteral("Kurve 3"),
            QStringLiteral("Kurve 4")};
}

TQDElement* TQDMultiTimeChart::Duplicate() {
    return DuplicateElement(*this);
}

const TPropertyListing* TQDMultiTimeChart::GetListing() const {
    return &EEList();
}

TInstrumentKind TQDMultiTimeChart::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDMultiTimeChart";
    kind.Section = "QDMULTITIMECHART";
    kind.MenuCaption = "Mehrfachzeitdiagramm";
    kind.MenuGroup = TMenuGroup::Charts;
    kind.MenuPosition = 1;
    kind.Create = &MakeInstrument<TQDMultiTimeChart>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDMultiTimeChart::FLInit(TFLRegistry& registry) {
    using T = TQDMultiTimeChart;
    auto set = AddLoadSet<T>(registry, "QDMULTITIMECHART", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        set.String("source" + std::to_string(curve), &T::GetFormula, &T::SetFormula).Index = curve;
    set.String("unit", &T::GetUnit, &T::SetUnit);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Bool("showName", &T::GetShowName, &T::SetShowName);
    set.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        set.Bool("source" + std::to_string(curve) + "Active", &T::GetActive, &T::SetActive).Index =
            curve;
    set.Real("dutycycle", &T::GetSamplePeriod, &T::SetSamplePeriod);
    set.Real("scaleTMin", &T::GetXMin, &T::SetXMin);
    set.Real("scaleTMax", &T::GetXMax, &T::SetXMax);
    set.Real("scaleYMin", &T::GetYMin, &T::SetYMin);
    set.Real("scaleYMax", &T::GetYMax, &T::SetYMax);
    set.IntXY("spacing", &T::GetTicksX, &T::SetTicksX, &T::GetTicksY, &T::SetTicksY);
    set.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    set.Color("curveBackColor", &T::GetCurveBackColor, &T::SetCurveBackColor);
    for (int curve = 1; curve <= MaxCurves; ++curve)
        set.Color("curve" + std::to_string(curve) + "Color", &T::GetCurveColor, &T::SetCurveColor)
            .Index = curve;
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing& TQDMultiTimeChart::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDMultiTimeChart;
        TPropertyListing result;
        result.Name = "TQDMultiTimeChart";
        TRowBuilder<T> rows(result);
        rows.Titel("Mehrfach-Zeitdiagramm");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowName,
                             &T::SetShowName);
        for (int curve = 1; curve <= MaxCurves; ++curve) {
            TPropertyRow& row =
                rows.EingangUAuswahl(&T::GetFormula, &T::SetFormula, &T::GetActive, &T::SetActive);
            row.Caption = "Eingang Kanal " + std::to_string(curve);
            row.Caption2 = "Aktiv";
            row.RowIndex = curve;
        }
        rows.ZeichenUAuswahl("Einheit", "Zeigen", &T::GetUnit, &T::SetUnit, &T::GetShowUnit,
                             &T::SetShowUnit);
        rows.Linie();
        rows.IntPaar("Position", "X =", "Y =", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
        rows.IntPaar("Abmaße", "Breite", "Höhe", &T::GetWidth, &T::SetWidth, &T::GetHeight,
                     &T::SetHeight);
        rows.Linie();
        rows.RealFeld("Abtastperiode/Sek", &T::GetSamplePeriod, &T::SetSamplePeriod);
        rows.Linie();
        rows.RealPaar("Zeitskala X", "Min", "Max", &T::GetXMin, &T::SetXMin, &T::GetXMax,
                      &T::SetXMax);
        rows.RealPaar("Werteskala Y", "Min", "Max", &T::GetYMin, &T::SetYMin, &T::GetYMax,
                      &T::SetYMax);
        rows.Linie();
        rows.IntPaar("Skalenteilung", "Zeit X", "Wert Y", &T::GetTicksX, &T::SetTicksX,
                     &T::GetTicksY, &T::SetTicksY);
        rows.Linie();
        rows.Farbe("Hintergrundfarbe", &T::GetBckGndColor, &T::SetBckGndColor);
        rows.Farbe("Kurvenhintergrund", &T::GetCurveBackColor, &T::SetCurveBackColor);
        for (int curve = 1; curve <= MaxCurves; ++curve)
            rows.Farbe("Farbe Messkurve " + std::to_string(curve), &T::GetCurveColor,
                       &T::SetCurveColor)
                .RowIndex = curve;
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(
            160, "Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die "
                 "sich aus der jeweiligen Formel bestimmen. Die Aufzeichnung erfolgt in "
                 "Intervallen definiert in \"Abtastperiode\" (in Sekunden).\r\nBsp: Eingang "
                 "\"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von \"12,3\"");
        rows.Linie();
        return result;
    }();
    return listing;
}
