#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

#include <array>
#include <optional>

class QLabel;
class TSwitch;

// A row or column of 1 to 10 switches that send a number on every click: the index of the one
// switch down ("xor"), index and new state ("switchbar"), or the binary sum of the switches
// down ("dipSwitch").
class TQDSwitch : public TKindOf<TQDSwitch> {
    Q_OBJECT

public:
    static constexpr int MaxSwitches = 10;
    enum TMode : int { ModeXor = 0, ModeSwitchBar = 1, ModeDipSwitch = 2 };

    explicit TQDSwitch(TElementHost* host);

    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    // A click on switch `index`; the send result, none when nothing was to be sent.
    std::optional<TSendResult> ButtonClick(int index);

    [[nodiscard]] int GetOrientation() const { return IsVert ? 1 : 0; }
    void SetIsVert(int value);
    [[nodiscard]] int GetMode() const { return Mode; }
    void SetMode(int value);
    // Also shows the caption rows and saves the caption keys of the switches in use.
    [[nodiscard]] int GetSwitchQty() const;
    void SetSwitchQty(int value);
    [[nodiscard]] std::string GetCaption(int index) const;
    void SetCaption(int index, const std::string& value);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);
    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);

    [[nodiscard]] TSwitch* SwitchAt(int index) const;
    [[nodiscard]] int GetSelected() const { return Selected; }
    [[nodiscard]] int GetLabelHeight() const { return LabelHeight; }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }

private:
    void CaptionsInStep() const;

    int SwitchQty = 2;
    std::array<TSwitch*, MaxSwitches> Switches{};
    int Selected = 0;
    bool IsVert = false;
    int Mode = ModeXor;
    QLabel* NameLabel;
    bool ShowSource = false;
    bool ShowDenom = false;
    int LabelHeight = 0;
};
