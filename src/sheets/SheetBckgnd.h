#pragma once

#include "core/Color.h"

#include <QImage>
#include <QString>

class TSheet;
class QPainter;
class QRect;

// Picture size modes of a sheet background, in file order.
enum TPicMode : int { pmStretch = 0, pmFixWidth = 1, pmFixHeight = 2, pmOrig = 3 };

// A sheet's colours for run and edit mode and its optional picture at the top left corner.
class TSheetBckgnd {
public:
    static constexpr TColor DefaultBckColor = 15326417;  // $00E9DCD1
    static constexpr TColor DefaultEditColor = 13822700; // $00D2EAEC
    static constexpr int MaxPicSize = 9000;

    explicit TSheetBckgnd(TSheet* sheet);

    [[nodiscard]] TColor GetBckColor() const { return BckColor; }
    void SetBckColor(TColor colour);
    [[nodiscard]] TColor GetEditColor() const { return EditColor; }
    void SetEditColor(TColor colour);
    [[nodiscard]] QString GetPicFile() const { return PicFile; }
    void SetPicFile(const QString& file);
    [[nodiscard]] int GetPicMode() const { return PicMode; }
    void SetPicMode(int mode);
    [[nodiscard]] int GetPicWidth() const { return PicWidth; }
    void SetPicWidth(int value);
    [[nodiscard]] int GetPicHeight() const { return PicHeight; }
    void SetPicHeight(int value);
    // What the "Abmaße" row shows: the shown size where the mode computes it.
    [[nodiscard]] int SizeRowWidth() const;
    [[nodiscard]] int SizeRowHeight() const;
    [[nodiscard]] bool SizeRowWidthEnabled() const;
    [[nodiscard]] bool SizeRowHeightEnabled() const;

    [[nodiscard]] int ShownWidth() const { return ShownW; }
    [[nodiscard]] int ShownHeight() const { return ShownH; }
    [[nodiscard]] const QImage& Picture() const { return Pic; }
    // The picture at its shown size, made when first asked for, and only up to the larger of
    // the picture's own size and the screen's; a picture enlarged beyond that is scaled while
    // painting, only the part seen, and this is null.
    [[nodiscard]] const QImage& ScaledBitmap() const;

    void LoadPicture();
    void ResizePicture();
    void ResetBackground();
    // Fills `area` with the colour and puts the picture at the top left, clipped to `area`.
    void Paint(QPainter& painter, const QRect& area, TColor colour) const;

private:
    void Repaint();
    // The picture fits the size a project may set.
    [[nodiscard]] bool Shown() const;
    // Too large to keep scaled: see ScaledBitmap.
    [[nodiscard]] bool ScaledWhilePainting() const;

    TSheet* Sheet;
    QImage Pic;
    mutable QImage Scaled;
    mutable bool ScaledDue = false;
    int ShownW = 0;
    int ShownH = 0;
    TColor BckColor = DefaultBckColor;
    TColor EditColor = DefaultEditColor;
    QString PicFile;
    int PicWidth = 0;
    int PicHeight = 0;
    int PicMode = pmFixWidth;
};
