#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

class QLabel;

// Shows the last text a device sent on one channel, as plain text, wrapped inside the frame.
class TQDRemoteLabel : public TKindOf<TQDRemoteLabel> {
    Q_OBJECT

public:
    static constexpr const char* EmptyText = "leer";

    explicit TQDRemoteLabel(TElementHost* host);

    void UpdateDisplay() override;
    void ResetValue() override;
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] QString ShownText() const;
    [[nodiscard]] const QLabel* TextLabelWidget() const { return TextLabel; }

private:
    QLabel* TextLabel;
    TColor FontColor = clBlack;
};
