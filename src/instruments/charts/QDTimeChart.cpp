#include "instruments/charts/QDTimeChart.h"

#include "instruments/base/Duplicate.h"
#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

TQDTimeChart::TQDTimeChart(TElementHost* host) : TTimeChartBase(host, 1) {
    QDFileLoadSet = LoadSetOf<TQDTimeChart>();
    RefreshCaption();
    ShowPlaced();
}

TQDTimeChart::~TQDTimeChart() {
    StopClock();
}

void TQDTimeChart::ReadValues(double* values) {
    values[0] = Value();
}

QString TQDTimeChart::CaptionLine() const {
    if (!GetShowName() && !GetShowUnit() && !ShowSource)
        return {};
    QString text;
    if (GetShowName())
        text = QString::fromStdString(Denom);
    if (GetShowUnit() && !GetUnit().empty())
        text += QStringLiteral(" in ") + QString::fromStdString(GetUnit());
    if (ShowSource)
        text += QStringLiteral(" =") + QString::fromStdString(Source);
    return text;
}

QStringList TQDTimeChart::CurveTitles() const {
    return {QStringLiteral("Wert")};
}

void TQDTimeChart::SetShowSource(bool value) {
    ShowSource = value;
    RefreshCaption();
    EditChanged();
}

void TQDTimeChart::SetCurveColor(TColor colour) {
    SetCurveColorOf(0, colour);
    EditChanged();
}

TQDElement* TQDTimeChart::Duplicate() {
    return DuplicateElement(*this);
}

const TPropertyListing* TQDTimeChart::GetListing() const {
    return &EEList();
}

TInstrumentKind TQDTimeChart::Kind() {
    TInstrumentKind kind;
    kind.ClassName = "TQDTimeChart";
    kind.Section = "QDTIMECHART";
    kind.MenuCaption = "Zeitdiagramm";
    kind.MenuGroup = TMenuGroup::Charts;
    kind.MenuPosition = 0;
    kind.Create = &MakeInstrument<TQDTimeChart>;
    kind.FLInit = &FLInit;
    kind.Listing = &EEList;
    return kind;
}

void TQDTimeChart::FLInit(TFLRegistry& registry) {
    using T = TQDTimeChart;
    auto set = AddLoadSet<T>(registry, "QDTIMECHART", [] { return new T(CurrentHost()); });
    set.String("denom", &T::GetDenom, &T::SetDenom);
    set.String("source", &T::GetSource, &T::SetSource);
    set.String("unit", &T::GetUnit, &T::SetUnit);
    set.IntXY("position", &T::GetLeft, &T::SetLeft, &T::GetTop, &T::SetTop);
    set.IntXY("size", &T::GetWidth, &T::SetWidth, &T::GetHeight, &T::SetHeight);
    set.Bool("showName", &T::GetShowName, &T::SetShowName);
    set.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    set.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    set.Real("dutycycle", &T::GetSamplePeriod, &T::SetSamplePeriod);
    set.Real("scaleTMin", &T::GetXMin, &T::SetXMin);
    set.Real("scaleTMax", &T::GetXMax, &T::SetXMax);
    set.Real("scaleYMin", &T::GetYMin, &T::SetYMin);
    set.Real("scaleYMax", &T::GetYMax, &T::SetYMax);
    set.IntXY("spacing", &T::GetTicksX, &T::SetTicksX, &T::GetTicksY, &T::SetTicksY);
    set.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    set.Color("curveBackColor", &T::GetCurveBackColor, &T::SetCurveBackColor);
    set.Color("curveColor", &T::GetCurveColor, &T::SetCurveColor);
    set.Color("frameColor", &T::GetFrameColor, &T::SetFrameColor);
    set.Integer("framewidth", &T::GetFrameWidth, &T::SetFrameWidth);
    LoadSetOf<T>() = &set.Set();
}

const TPropertyListing& TQDTimeChart::EEList() {
    static const TPropertyListing listing = [] {
        using T = TQDTimeChart;
        TPropertyListing result;
        result.Name = "TQDTimeChart";
        TRowBuilder<T> rows(result);
        rows.Titel("Zeitdiagramm");
        rows.Linie();
        rows.ZeichenUAuswahl("Name", "Zeigen", &T::GetDenom, &T::SetDenom, &T::GetShowName,
                             &T::SetShowName);
        rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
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
        rows.Farbe("Farbe Messkurve", &T::GetCurveColor, &T::SetCurveColor);
        rows.Farbe("Rahmenfarbe", &T::GetFrameColor, &T::SetFrameColor);
        rows.IntFeld("Rahmenbreite", &T::GetFrameWidth, &T::SetFrameWidth);
        rows.Linie();
        rows.Beschreibung(
            180, "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
                 "Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen "
                 "definiert in \"Abtastperiode\" (in Sekunden) aus dem internen Speicher, es ist "
                 "keine Aktualisierung über den Eingang in gleichem Maße erforderlich.\r\nBsp: "
                 "Eingang \"#5\" führt mit Befehl \"#5F12,3;\" zur Aufzeichnung von \"12,3\"");
        rows.Linie();
        return result;
    }();
    return listing;
}
