#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

#include <QImage>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TSendGlyph;

// A one-line text box with a square send button: the typed text goes to the output channel as
// a text command on a click or on Enter.
class TQDStringSend : public TKindOf<TQDStringSend> {
    Q_OBJECT

public:
    explicit TQDStringSend(TElementHost* host);

    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    // The text typed over the box in edit mode.
    Q_INVOKABLE void SetInPlaceText(const QString& text);

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    // Sends the typed text and shows the result.
    TSendResult Send();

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
    // The height a caption of this height takes above the box.
    [[nodiscard]] static int CaptionRoom(int labelHeight);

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
