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

// A one-line text box with a square send button: the typed text goes to the output channel as
// a text command on a click or on Enter.
class TQDStringSend : public TQDElement {
    Q_OBJECT

public:
    explicit TQDStringSend(TElementHost* host);

    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    TQDElement* Duplicate() override;
    [[nodiscard]] const TPropertyListing* GetListing() const override;

    static const TPropertyListing& EEList();
    static void FLInit(TFLRegistry& registry);
    static TInstrumentKind Kind();

    // Sends the typed text; returns the send result (1 sent, 2 not sent, 3 refused).
    int Send();

    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] std::string GetEditText() const;
    void SetEditText(const std::string& value);
    [[nodiscard]] TColor GetEditColor() const;
    void SetEditColor(TColor colour);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    [[nodiscard]] QLineEdit* EditWidget() const { return Edit; }
    [[nodiscard]] QPushButton* SendButtonWidget() const { return SendButton; }
    [[nodiscard]] const TSendGlyph* SendGlyph() const { return Glyph; }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }
    [[nodiscard]] const QWidget* EditFrameWidget() const { return EditFrame; }
    [[nodiscard]] int GetLabelHeight() const { return LabelHeight; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* EditFrame;
    QLineEdit* Edit;
    QPushButton* SendButton;
    QLabel* NameLabel;
    bool ShowSource = false;
    bool ShowDenom = false;
    QImage SendIcon;
    TSendGlyph* Glyph = nullptr;
    int LabelHeight = 0;
    TColor FontColor = clBlack;
};
