#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/measuring/Bargraph.h"

#include <atomic>

class QLabel;

// Shows a value as a bar of segments lit from the minimum up to the value; in an output mode the
// user drags the bar and the value is sent when the button is released. An optional caption
// shows name and formula, optional marks the ends of the range.
class TQDBargraph : public TKindOf<TQDBargraph> {
    Q_OBJECT

public:
    static constexpr int MaxUnitLength = 10;

    explicit TQDBargraph(TElementHost* host);

    void SetValue(double value) override;
    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    // By the formulas the mode uses: a bar that only sends is not unconfigured.
    void MarkCompileState() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] double ValueToFraction(double value) const {
        return Range.ValueToFraction(value);
    }
    [[nodiscard]] double FractionToValue(double fraction) const {
        return Range.FractionToValue(fraction);
    }
    // Sends the bar's value to the output channel and shows the result.
    TSendResult SendOutput();

    [[nodiscard]] std::int32_t GetMode() const { return Graph->Mode; }
    void SetMode(std::int32_t value);
    [[nodiscard]] std::int32_t GetOrientation() const { return Graph->Vertical ? 1 : 0; }
    void SetOrientation(std::int32_t value);
    [[nodiscard]] bool GetShowName() const { return ShowName; }
    void SetShowName(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool value);
    [[nodiscard]] bool GetShowMarks() const { return ShowMarks; }
    void SetShowMarks(bool value);
    [[nodiscard]] std::string GetUnit() const { return Unit; }
    void SetUnit(const std::string& value);
    [[nodiscard]] double GetMinScale() const { return Range.Min; }
    void SetMinScale(double value);
    [[nodiscard]] double GetMaxScale() const { return Range.Max; }
    void SetMaxScale(double value);
    [[nodiscard]] std::int32_t GetStepCount() const { return Graph->StepCount; }
    void SetStepCount(std::int32_t value);
    [[nodiscard]] std::int32_t GetStepClearance() const { return Graph->StepClearance; }
    void SetStepClearance(std::int32_t value);
    [[nodiscard]] std::int32_t GetClearanceX() const { return Graph->ClearanceX; }
    void SetClearanceX(std::int32_t value);
    [[nodiscard]] std::int32_t GetClearanceY() const { return Graph->ClearanceY; }
    void SetClearanceY(std::int32_t value);
    [[nodiscard]] bool GetEffectA() const { return Graph->EffectA; }
    void SetEffectA(bool value);
    [[nodiscard]] bool GetEffectB() const { return Graph->EffectB; }
    void SetEffectB(bool value);
    [[nodiscard]] TColor GetLightColor() const { return Graph->LightColor; }
    void SetLightColor(TColor value);
    [[nodiscard]] TColor GetDarkColor() const { return Graph->DarkColor; }
    void SetDarkColor(TColor value);
    [[nodiscard]] TColor GetScaleBckGndColor() const { return Graph->ScaleBckGndColor; }
    void SetScaleBckGndColor(TColor value);
    [[nodiscard]] std::string GetOutSource() const;
    void SetOutSource(const std::string& value);

    [[nodiscard]] TBargraph* Bar() const { return Graph; }
    [[nodiscard]] TQDElement* Output() const { return BarOut; }
    [[nodiscard]] const QLabel* CaptionLabelWidget() const { return CaptionLabel; }
    [[nodiscard]] const QLabel* MinLabelWidget() const { return MinLabel; }
    [[nodiscard]] const QLabel* MaxLabelWidget() const { return MaxLabel; }

private:
    void PlaceMarks();
    // Repaints the bar and re-reads the panel after a change of the instrument's size.
    void AfterGrowth();
    // Grows (or shrinks, for a negative amount) the instrument across or along.
    void Grow(int dw, int dh);
    void RepaintBar();

    TBargraph* Graph;
    TScaleRange Range;
    QLabel* CaptionLabel;
    int CaptionHeight = 0;
    std::string Unit;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    bool ShowMarks = false;
    int ScaleLabelHeight = 0;
    int MarkWidth = 0;
    int MarkTextHeight = 0;
    int MarkSpace = 0;
    QLabel* MinLabel;
    QLabel* MaxLabel;
    TQDElement* BarOut;
    // The mode as the decoding threads see it: in ModeOut incoming values are ignored.
    std::atomic<bool> IgnoreInput{false};
};
