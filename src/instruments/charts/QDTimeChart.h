#pragma once

#include "instruments/base/InstrumentKind.h"
#include "instruments/charts/TimeChartBase.h"

class TFLRegistry;

// Samples the value of its formula at a fixed period while connected and draws it over time.
class TQDTimeChart : public TTimeChartBase {
    Q_OBJECT

public:
    explicit TQDTimeChart(TElementHost* host);
    ~TQDTimeChart() override;

    TQDElement* Duplicate() override;
    [[nodiscard]] const TPropertyListing* GetListing() const override;

    static const TPropertyListing& EEList();
    static void FLInit(TFLRegistry& registry);
    static TInstrumentKind Kind();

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
