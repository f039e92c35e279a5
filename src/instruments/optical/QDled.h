#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

class QLabel;

// A single lamp: the whole background takes the night colour for values up to 0 and light
// colour i for values up to i, in between rounded up.
class TQDled : public TKindOf<TQDled> {
    Q_OBJECT

public:
    static constexpr int MaxColors = 10;
    static constexpr TColor LabelColor = clGray;
    static constexpr std::array<TColor, MaxColors + 1> DefaultColors = {
        0x001122, 0x07F113, 0x0000FF, 0x00FFFF, 0x0080FF, 0xFF5413,
        0x8000FF, 0xFFFF00, 0x008080, 0x008000, 0xF5F5F5};

    explicit TQDled(TElementHost* host);

    // Reader threads: chooses the colour for the value; the refresh on the GUI thread shows it.
    void SetValue(double value) override;
    void UpdateDisplay() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] TColor GetNightColor() const { return Colors[0]; }
    void SetNightColor(TColor colour);
    // Light colours 1 ... 10; other indexes read as black and are not stored.
    [[nodiscard]] TColor GetLightColor(std::int32_t index) const;
    void SetLightColor(std::int32_t index, TColor colour);
    // Also brings the colour rows and keys in step with the count.
    [[nodiscard]] int GetColorQty() const;
    void SetColorQty(int value);
    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    // The colour the lamp shows now.
    [[nodiscard]] TColor LampColor() const { return GetBckGndColor(); }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }

private:
    void SyncColorRowsAndKeys() const;
    // Shows the colour that the last value chose, at once.
    void ShowChosenColor();

    QLabel* NameLabel;
    std::array<TColor, MaxColors + 1> Colors = DefaultColors;
    std::atomic<int> ColorQty{1};
    bool ShowSource = false;
    bool ShowDenom = false;
    TColor FontColor = LabelColor;
    // The colour index chosen with the last value, published together with it.
    std::mutex ChoiceLock;
    int ChosenIndex = 0;
};
