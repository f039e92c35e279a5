#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/measuring/NumberRow.h"
#include "project/FontDesc.h"

#include <QFont>
#include <QImage>

class QLabel;
class QLineEdit;
class QPushButton;
class TSendGlyph;

// Sends a typed number to one channel: an edit box and a send button with a picture, an
// optional caption (name and/or output channel) at the left and an optional unit before the
// button. Its own formula names the output channel.
class TQDNumericOut : public TKindOf<TQDNumericOut> {
    Q_OBJECT

public:
    static constexpr int MaxUnitLength = 10;

    explicit TQDNumericOut(TElementHost* host);

    void ResetValue() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    // Sends the edit text as a number to the output channel and shows the result; a text that is
    // no number is Invalid.
    TSendResult SendValue();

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
    [[nodiscard]] const QString& CaptionText() const { return Caption.Text(); }
    [[nodiscard]] const QLabel* UnitLabelWidget() const { return UnitLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True for a key the edit box takes; Enter sends and is swallowed like every other key.
    [[nodiscard]] bool AcceptsKey(const QString& text) const;

    QLabel* UnitLabel;
    QLabel* CaptionLabel;
    TNumberRow Caption;
    QLineEdit* ValueEdit;
    // The set font; the edit box types in it or in a smaller size that fits.
    QFont NumberFont;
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
