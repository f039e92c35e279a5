#pragma once

#include "instruments/base/KindOf.h"
#include "project/FontDesc.h"

#include <QImage>

#include <array>
#include <atomic>

class QLabel;

// One picture of a picture display: drawn at the top left of its box, proportionally shrunk to
// fit or stretched over it. A named file that could not be loaded shows a placeholder with its
// name instead.
class TPictureBox : public QWidget {
public:
    explicit TPictureBox(QWidget* parent);

    void SetPicture(const QImage& picture, const QString& missingName);
    [[nodiscard]] const QImage& Picture() const { return Image; }
    [[nodiscard]] bool ShowsPlaceholder() const { return Image.isNull() && !Missing.isEmpty(); }
    void SetDrawing(bool proportional, bool stretch);
    // Where the picture is drawn within the box.
    [[nodiscard]] QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage Image;
    QImage Scaled;
    QString Missing;
    bool Proportional = true;
    bool Stretch = false;
};

// Shows one of up to ten pictures, chosen by the value of its formula: 1 picture 1, 2 picture 2,
// in between rounded up; 0 and below hide it in run mode.
class TQDPicture : public TKindOf<TQDPicture> {
    Q_OBJECT

public:
    static constexpr int MaxPictures = 10;
    enum TViewMode : int { vmFit = 0, vmStretch, vmFixWidth, vmFixHeight, vmOrig };
    static constexpr TColor PanelColor = clGray;
    static constexpr TColor LabelColor = 0x00FF00;

    explicit TQDPicture(TElementHost* host);

    void UpdateDisplay() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;
    void SetInitValue(double value) override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] int GetViewMode() const { return ViewMode; }
    void SetViewMode(int value);
    // Also brings the file rows and keys in step with the count.
    [[nodiscard]] int GetPicQty() const;
    void SetPicQty(int value);
    [[nodiscard]] std::string GetPicFile(std::int32_t index) const;
    void SetPicFile(std::int32_t index, const std::string& name);
    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] TFontDesc GetFont() const;
    void SetFont(const TFontDesc& font);

    // Whether the size row takes a width and a height in the current mode.
    [[nodiscard]] bool WidthEditable() const;
    [[nodiscard]] bool HeightEditable() const;

    [[nodiscard]] int CurrentPicture() const { return Current; }
    [[nodiscard]] const TPictureBox& PictureBox(int index) const;
    [[nodiscard]] const QWidget* PicPanelWidget() const { return PicPanel; }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }

private:
    TPictureBox& Box(int index) const;
    void HideByValue();
    void ShowByValue(int index);
    void Select(int index);
    void LoadPicture(int index);
    void Arrange(int index);
    void AdjustSize();
    void UpdateSizeRow() const;
    void SyncFileRowsAndKeys() const;
    // Places the picture panel and the pictures in the current size.
    void LayOutPanel();

    QWidget* PicPanel;
    std::array<TPictureBox*, MaxPictures + 1> Images{};
    QLabel* NameLabel;
    std::array<std::string, MaxPictures + 1> PicFiles;
    int Current = 1;
    int PicQty = 1;
    int ViewMode = vmFixWidth;
    bool ShowSource = false;
    bool ShowDenom = false;
    bool InLayout = false;
    TColor FontColor = LabelColor;
};
