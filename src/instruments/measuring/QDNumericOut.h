#pragma once

#include "instruments/base/InstrumentKind.h"
#include "instruments/base/QDElement.h"
#include "project/FontDesc.h"

#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class TFLRegistry;
class TSendGlyph;

// Sends a typed number to one channel: an edit box and a send button with a picture, an
// optional caption (name and/or output channel) at the left and an optional unit before the
// button. Its own formula names the output channel.
class TQDNumericOut : public TQDElement {
    Q_OBJECT

public:
    static constexpr int MaxUnitLength = 10;

    explicit TQDNumericOut(TElementHost* host);

    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    TQDElement* Duplicate() override;
    [[nodiscard]] const TPropertyListing* GetListing() const override;

    static const TPropertyListing& EEList();
    static void FLInit(TFLRegistry& registry);
    static TInstrumentKind Kind();

    // Sends the edit text as a number to the output channel and shows the result; returns the
    // result code (1 sent, 2 not connected or not taken, 3 invalid output or not a number).
    int SendValue();

    [[nodiscard]] std::string GetUnit() const { return Unit; }
    void SetUnit(const std::string& value);
    [[nodiscard]] bool GetShowName() const { return ShowName; }
    void SetShowName(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] bool GetShowUnit() const { return ShowUnit; }
    void SetShowUnit(bool value);
    [[nodiscard]] bool GetIntOnly() const { return IntOnly; }
    void SetIntOnly(bool value) { IntOnly = value; }
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] QLineEdit* ValueEditWidget() const { return ValueEdit; }
    [[nodiscard]] QPushButton* SendButtonWidget() const { return SendButton; }
    [[nodiscard]] const TSendGlyph* SendGlyph() const { return Glyph; }
    [[nodiscard]] const QLabel* CaptionLabelWidget() const { return CaptionLabel; }
    [[nodiscard]] const QLabel* UnitLabelWidget() const { return UnitLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True for a key the edit box takes; Enter sends and is swallowed like every other key.
    [[nodiscard]] bool AcceptsKey(const QString& text) const;

    QLabel* UnitLabel;
    QLabel* CaptionLabel;
    QLineEdit* ValueEdit;
    QPushButton* SendButton;
    std::string Unit;
    bool ShowName = false;
    bool ShowUnit = false;
    bool ShowSource = false;
    int UnitWidth = 0;
    bool IntOnly = false;
    QImage GlyphSource;
    TSendGlyph* Glyph = nullptr;
    TColor FontColor = clBlack;
};
