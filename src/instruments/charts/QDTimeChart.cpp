/*
 * The chart with a single curve, fed from the instrument's own formula. Sampling, history, paging
 * and zoom come from TTimeChartBase; this class supplies the value to sample, the caption and the
 * title of the value column. It adds one setting of its own, ShowSource, which puts the formula
 * into the caption.
 */
#include "instruments/charts/QDTimeChart.h"

#include "instruments/base/PropertyRows.h"
#include "instruments/charts/ChartRows.h"
#include "project/LoadSetBinder.h"

// The 1 is the curve count, which leaves the whole waiting limit to one curve. RefreshCaption
// needs this class's CaptionLine and so cannot run in the base constructor.
TQDTimeChart::TQDTimeChart(TElementHost* host) : TKindOf(host, 1) {
    RefreshCaption();
    ShowPlaced();
}

TQDTimeChart::~TQDTimeChart() {
    // Stops the clock while ReadValues of this class can still be called; in the base destructor
    // it would be too late.
    StopClock();
}

void TQDTimeChart::ReadValues(double* values) {
    // Only the first place is written; the base has filled the others with NaN beforehand.
    values[0] = Value();
}

// Joins the parts that are switched on: name "Temp", unit "K" and source "#5" give "Temp in K
// =#5". An empty result makes RefreshCaption hide the label and give its space to the plot.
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
    // The caption may appear or vanish with this flag, so the layout has to be worked out again as
    // well.
    RefreshCaption();
    EditChanged();
}

void TQDTimeChart::SetCurveColor(TColor colour) {
    // The colour is kept in the pen of curve 0, where GetCurveColor reads it back; there is no
    // separate field to keep in step.
    SetCurveColorOf(0, colour);
    EditChanged();
}

const TKindInfo TQDTimeChart::Info{
    .ClassName = "TQDTimeChart",
    .Section = "QDTIMECHART",
    .MenuCaption = QT_TRANSLATE_NOOP("InstrumentKind", "Zeitdiagramm"),
    .MenuGroup = TMenuGroup::Charts,
    .MenuPosition = 0,
    .Title = QT_TRANSLATE_NOOP("InstrumentKind", "Zeitdiagramm"),
    .DescriptionHeight = 180,
    .Description = QT_TRANSLATE_NOOP(
        "InstrumentKind",
        "Zeichnet Zahlenwerte (\"F\") auf, die sich aus der in Eingang definierten "
        "Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in "
        "\"Abtastperiode\" (in Sekunden) aus dem internen Speicher, es ist keine Aktualisierung "
        "über den Eingang in gleichem Maße erforderlich.\r\nBsp: Eingang \"#5\" führt mit Befehl "
        "\"#5F12,3;\" zur Aufzeichnung von \"12,3\""),
};

void TQDTimeChart::AddKeys(TKeys& keys) {
    using T = TQDTimeChart;
    keys.String("source", &T::GetSource, &T::SetSource);
    keys.String("unit", &T::GetUnit, &T::SetUnit);
    PlacementKeys(keys);
    keys.Bool("showName", &T::GetShowName, &T::SetShowName);
    keys.Bool("showSource", &T::GetShowSource, &T::SetShowSource);
    keys.Bool("showUnit", &T::GetShowUnit, &T::SetShowUnit);
    AddChartKeys(keys);
    keys.Color("curveColor", &T::GetCurveColor, &T::SetCurveColor);
    FrameKeys(keys);
}

void TQDTimeChart::AddRows(TRows& rows) {
    using T = TQDTimeChart;
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Name"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetDenom, &T::SetDenom,
                         &T::GetShowName, &T::SetShowName);
    // The row's check box is bound to ShowSource, whereas the same kind of row in the multiple
    // chart switches a curve on and off.
    rows.EingangUAuswahl(&T::GetSource, &T::SetSource, &T::GetShowSource, &T::SetShowSource);
    rows.ZeichenUAuswahl(QT_TRANSLATE_NOOP("PropertyRow", "Einheit"),
                         QT_TRANSLATE_NOOP("PropertyRow", "Zeigen"), &T::GetUnit, &T::SetUnit,
                         &T::GetShowUnit, &T::SetShowUnit);
    rows.Linie();
    PlacementRows(rows);
    rows.Linie();
    AddChartRows(rows);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Farbe Messkurve"), &T::GetCurveColor,
               &T::SetCurveColor);
    FrameRows(rows);
}
