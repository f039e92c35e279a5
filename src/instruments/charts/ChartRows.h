/*
 * Two templates give both time charts the same accessor pairs, once as panel rows and once as file
 * keys. Each chart's AddRows and AddKeys call them with their own class as TChart, between rows
 * and keys that are theirs alone. A property added to one list and not the other could be edited
 * without being saved, or the reverse.
 */
#pragma once

#include "instruments/base/PropertyRows.h"
#include "project/LoadSetBinder.h"

// What both time charts show in the panel and write to the file alike: sample period, visible
// range, scale divisions and the background colours. TChart is the chart kind, since rows and
// keys are bound to the exact class.

template <class TChart> void AddChartRows(TRowBuilder<TChart>& rows) {
    using T = TChart;
    rows.RealFeld(QT_TRANSLATE_NOOP("PropertyRow", "Abtastperiode/Sek"), &T::GetSamplePeriod,
                  &T::SetSamplePeriod);
    rows.Linie();
    rows.RealPaar(QT_TRANSLATE_NOOP("PropertyRow", "Zeitskala X"),
                  QT_TRANSLATE_NOOP("PropertyRow", "Min"), QT_TRANSLATE_NOOP("PropertyRow", "Max"),
                  &T::GetXMin, &T::SetXMin, &T::GetXMax, &T::SetXMax);
    rows.RealPaar(QT_TRANSLATE_NOOP("PropertyRow", "Werteskala Y"),
                  QT_TRANSLATE_NOOP("PropertyRow", "Min"), QT_TRANSLATE_NOOP("PropertyRow", "Max"),
                  &T::GetYMin, &T::SetYMin, &T::GetYMax, &T::SetYMax);
    rows.Linie();
    rows.IntPaar(QT_TRANSLATE_NOOP("PropertyRow", "Skalenteilung"),
                 QT_TRANSLATE_NOOP("PropertyRow", "Zeit X"),
                 QT_TRANSLATE_NOOP("PropertyRow", "Wert Y"), &T::GetTicksX, &T::SetTicksX,
                 &T::GetTicksY, &T::SetTicksY);
    rows.Linie();
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Hintergrundfarbe"), &T::GetBckGndColor,
               &T::SetBckGndColor);
    rows.Farbe(QT_TRANSLATE_NOOP("PropertyRow", "Kurvenhintergrund"), &T::GetCurveBackColor,
               &T::SetCurveBackColor);
}

// The key texts are the file format, so renaming one cuts it off from files already written. If
// the setters run in this order, new limits beyond the old ones still come out exact: from 0 to
// 20, a minimum of 100 first pushes the maximum to 120, then a maximum of 150 replaces it.
template <class TChart> void AddChartKeys(TFLBinder<TChart>& keys) {
    using T = TChart;
    keys.Real("dutycycle", &T::GetSamplePeriod, &T::SetSamplePeriod);
    keys.Real("scaleTMin", &T::GetXMin, &T::SetXMin);
    keys.Real("scaleTMax", &T::GetXMax, &T::SetXMax);
    keys.Real("scaleYMin", &T::GetYMin, &T::SetYMin);
    keys.Real("scaleYMax", &T::GetYMax, &T::SetYMax);
    // One key carries both divisions, X before Y.
    keys.IntXY("spacing", &T::GetTicksX, &T::SetTicksX, &T::GetTicksY, &T::SetTicksY);
    keys.Color("bckGndColor", &T::GetBckGndColor, &T::SetBckGndColor);
    keys.Color("curveBackColor", &T::GetCurveBackColor, &T::SetCurveBackColor);
}
