#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

class QPushButton;

// A push button that sends 1 on a click, or, in the mode "Ein-Aus-Signal", 1 when a mouse
// button goes down on it and 0 when it comes up.
class TQDButton : public TKindOf<TQDButton> {
    Q_OBJECT

public:
    static constexpr TColor ButtonBackground = clShadow;

    explicit TQDButton(TElementHost* host);

    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] bool GetDoubleNotify() const { return DoubleNotify; }
    void SetDoubleNotify(bool value);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] QPushButton* ButtonWidget() const { return Button; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ButtonClick();

    QPushButton* Button;
    bool ShowSource = false;
    bool ShowDenom = false;
    bool DoubleNotify = false;
    TColor FontColor = clBlack;
};
