#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/charts/TimeChartBase.h"

// Samples the value of its formula at a fixed period while connected and draws it over time.
class TQDTimeChart : public TKindOf<TQDTimeChart, TTimeChartBase> {
    Q_OBJECT

public:
    explicit TQDTimeChart(TElementHost* host);
    ~TQDTimeChart() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] TColor GetCurveColor() const { return GetCurveColorOf(0); }
    void SetCurveColor(TColor colour);

protected:
    void ReadValues(double* values) override;
    [[nodiscard]] QString CaptionLine() const override;
    [[nodiscard]] QStringList CurveTitles() const override;

private:
    bool ShowSource = false;
};
