#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/measuring/AnalogDisp.h"
#include "project/FontDesc.h"

#include <vector>

class QLabel;

// A straight analog scale: a needle shows the input formula's value (ModeIn), a slider knob
// sends a value to the output channel (ModeOut), or both (ModeInOut). Caption rows above the scale
// show name, formula, unit and the numbers; labels at the main ticks show the scale values.
class TQDAnalogDisp : public TKindOf<TQDAnalogDisp> {
    Q_OBJECT

public:
    static constexpr int MaxUnitLength = 10;

    explicit TQDAnalogDisp(TElementHost* host);
    ~TQDAnalogDisp() override;

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override;
    void PanelResize() override;
    void MarkCompileState() override;
    void SetBckGndColor(TColor colour) override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] double ValueToFraction(double value) const {
        return Range.ValueToFraction(value);
    }
    [[nodiscard]] double FractionToValue(double fraction) const {
        return Range.FractionToValue(fraction);
    }
    // Sends the knob's value to the output channel and shows the result.
    TSendResult SendOutput();

    [[nodiscard]] std::int32_t GetMode() const { return Graph->Mode; }
    void SetMode(std::int32_t value);
    [[nodiscard]] std::int32_t GetOrientation() const { return Graph->Vertical ? 1 : 0; }
    void SetOrientation(std::int32_t value);
    [[nodiscard]] bool GetShowName() const { return ShowName; }
    void SetShowName(bool value);
    [[nodiscard]] bool GetShowOutName() const { return ShowOutName; }
    void SetShowOutName(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] bool GetShowOutSource() const { return ShowOutSource; }
    void SetShowOutSource(bool value);
    [[nodiscard]] bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool value);
    [[nodiscard]] bool GetShowNumeric() const { return ShowNumeric; }
    void SetShowNumeric(bool value);
    [[nodiscard]] bool GetScaleLabeling() const { return ScaleLabeling; }
    void SetScaleLabeling(bool value);
    [[nodiscard]] std::string GetUnit() const { return Unit; }
    void SetUnit(const std::string& value);
    [[nodiscard]] std::int32_t GetDecimals() const { return Decimals; }
    void SetDecimals(std::int32_t value);
    [[nodiscard]] double GetMinScale() const { return Range.Min; }
    void SetMinScale(double value);
    [[nodiscard]] double GetMaxScale() const { return Range.Max; }
    void SetMaxScale(double value);
    [[nodiscard]] std::int32_t GetDivisions() const { return Graph->Divisions; }
    void SetDivisions(std::int32_t value);
    [[nodiscard]] std::int32_t GetSubDivisions() const { return Graph->SubDivisions; }
    void SetSubDivisions(std::int32_t value);
    [[nodiscard]] double GetThickness() const { return Graph->Thickness; }
    void SetThickness(double value);
    [[nodiscard]] double GetSubThickness() const { return Graph->SubThickness; }
    void SetSubThickness(double value);
    [[nodiscard]] std::int32_t GetSliderSteps() const { return Graph->SliderSteps; }
    void SetSliderSteps(std::int32_t value);
    [[nodiscard]] TColor GetScaleBckGndColor() const { return Graph->ScaleBckGndColor; }
    void SetScaleBckGndColor(TColor value);
    [[nodiscard]] TColor GetScaleColor() const { return Graph->ScaleColor; }
    void SetScaleColor(TColor value);
    [[nodiscard]] TColor GetNeedleColor() const { return Graph->NeedleColor; }
    void SetNeedleColor(TColor value);
    [[nodiscard]] std::string GetOutDenom() const;
    void SetOutDenom(const std::string& value);
    [[nodiscard]] std::string GetOutSource() const;
    void SetOutSource(const std::string& value);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] TAnalogDisp* Scale() const { return Graph; }
    [[nodiscard]] TQDElement* Output() const { return LineOut; }
    [[nodiscard]] const std::vector<QLabel*>& ScaleLabelWidgets() const { return ScaleLabels; }
    [[nodiscard]] const QLabel* InLabelWidget() const { return InLabel; }
    [[nodiscard]] const QLabel* OutLabelWidget() const { return OutLabel; }
    [[nodiscard]] const QLabel* InValueLabelWidget() const { return InValueLabel; }
    [[nodiscard]] const QLabel* OutValueLabelWidget() const { return OutValueLabel; }

private:
    void ArrangeLabels();
    void RebuildScaleLabels();
    void PlaceScaleLabels(int f, int scaleTop);
    void SaveGraphSize();
    void RestoreGraphSize();
    // Runs `change` and then ArrangeLabels and PanelResize, keeping the scale's size.
    template <class F> void KeepingScaleSize(F change);
    // A number cut to the decimals; ValueText adds the unit when it is shown.
    [[nodiscard]] std::string NumberText(double value) const;
    [[nodiscard]] std::string ValueText(double value) const;
    void ShowOutValue(double fraction);
    // The caption rows: each caption yields to the number beside it, which fits or shows the
    // overflow mark.
    void PlaceRows();
    void ApplyRowStates() const;

    TAnalogDisp* Graph;
    TScaleRange Range;
    QLabel* InLabel;
    QLabel* OutLabel;
    QLabel* InValueLabel;
    QLabel* OutValueLabel;
    // The whole texts of the rows, whether they fit or not.
    QString InCaption;
    QString OutCaption;
    QString InNumber = QStringLiteral("0");
    QString OutNumber = QStringLiteral("0");
    int LabelsHeight = 0;
    std::string Unit;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ScaleLabeling = false;
    bool ShowNumeric = false;
    bool ShowOutName = false;
    bool ShowOutSource = false;
    int LabelY = 0;
    int LabelX = 0;
    int MarkWidth = 0;
    int ScaleLabelHeight = 0;
    std::vector<QLabel*> ScaleLabels;
    std::int32_t Decimals = 2;
    TQDElement* LineOut;
    int SollGraphWidth = 0;
    int SollGraphHeight = 0;
    TColor FontColor = clBlack;
};
