#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/measuring/NumberRow.h"
#include "project/FontDesc.h"

#include <QFont>

class QLabel;

// Shows the value of its formula as a number, right-aligned, with an optional caption (name
// and/or formula) at the left and an optional unit directly behind the value.
class TQDNumericDisp : public TKindOf<TQDNumericDisp> {
    Q_OBJECT

public:
    static constexpr int MaxUnitLength = 10;

    explicit TQDNumericDisp(TElementHost* host);

    void UpdateDisplay() override;
    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    // The keys of the QDNUMERICDISP section after the name, in writing order.
    static void AddKeys(TKeys& keys);
    // The rows of the property panel between title and description, in panel order.
    static void AddRows(TRows& rows);

    [[nodiscard]] int GetDecimals() const { return Decimals; }
    void SetDecimals(int value);
    [[nodiscard]] bool GetFixedDecimals() const { return FixedDecimals; }
    void SetFixedDecimals(bool value);
    [[nodiscard]] std::string GetUnit() const { return Unit; }
    void SetUnit(const std::string& value);
    [[nodiscard]] bool GetShowName() const { return ShowName; }
    void SetShowName(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool value);
    // Family, size, style and colour of the value; both labels take them.
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    // The whole value and caption texts, whether they fit or not.
    [[nodiscard]] QString ValueText() const;
    [[nodiscard]] QString CaptionText() const;
    [[nodiscard]] const QLabel* ValueLabelWidget() const { return ValueLabel; }
    [[nodiscard]] const QLabel* CaptionLabelWidget() const { return CaptionLabel; }

private:
    QLabel* ValueLabel;
    QLabel* CaptionLabel;
    TNumberRow Caption;
    QString Number;
    // The set font; the value label draws in it or in a smaller size that fits.
    QFont NumberFont;
    int Decimals = 2;
    bool FixedDecimals = false;
    std::string Unit;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    TColor FontColor = clBlack;
};
