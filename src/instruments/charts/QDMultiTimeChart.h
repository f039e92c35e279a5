#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/charts/TimeChartBase.h"

class TChartInput;

// The time chart with four curves, each from its own formula: the first is the instrument's
// own, the others live in three input sub-elements that the channel core calculates.
class TQDMultiTimeChart : public TKindOf<TQDMultiTimeChart, TTimeChartBase> {
    Q_OBJECT

public:
    static constexpr int ExtraInputs = 3;

    explicit TQDMultiTimeChart(TElementHost* host);
    ~TQDMultiTimeChart() override;

    void MarkCompileState() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    // Curves are numbered 1 to 4; formula 1 is Source.
    [[nodiscard]] std::string GetFormula(std::int32_t curve) const;
    void SetFormula(std::int32_t curve, const std::string& value);
    [[nodiscard]] bool GetActive(std::int32_t curve) const;
    void SetActive(std::int32_t curve, bool value);
    [[nodiscard]] TColor GetCurveColor(std::int32_t curve) const;
    void SetCurveColor(std::int32_t curve, TColor colour);
    // The sub-element of curve 2, 3 or 4; null for others.
    [[nodiscard]] TQDElement* Input(std::int32_t curve) const;

protected:
    void ReadValues(double* values) override;
    [[nodiscard]] QString CaptionLine() const override;
    [[nodiscard]] QStringList CurveTitles() const override;

private:
    friend class TChartInput;
    void ForgetInput(const TChartInput* input);

    // Read by the clock under InputLock; an input clears its place there when it goes.
    std::array<TChartInput*, ExtraInputs> Inputs{};
    std::array<bool, MaxCurves> Active{true, true, true, true};
};
