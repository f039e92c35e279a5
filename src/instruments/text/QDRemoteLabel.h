#pragma once

#include "instruments/base/InstrumentKind.h"
#include "instruments/base/QDElement.h"
#include "project/FontDesc.h"

class QLabel;
class TFLRegistry;

// Shows the last text a device sent on one channel, as plain text, wrapped inside the frame.
class TQDRemoteLabel : public TQDElement {
    Q_OBJECT

public:
    static constexpr const char* EmptyText = "leer";

    explicit TQDRemoteLabel(TElementHost* host);

    void UpdateDisplay() override;
    void ResetValue() override;
    void PanelResize() override;
    TQDElement* Duplicate() override;
    [[nodiscard]] const TPropertyListing* GetListing() const override;

    static const TPropertyListing& EEList();
    static void FLInit(TFLRegistry& registry);
    static TInstrumentKind Kind();

    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] QString ShownText() const;
    [[nodiscard]] const QLabel* TextLabelWidget() const { return TextLabel; }

private:
    QLabel* TextLabel;
    TColor FontColor = clBlack;
};
