#pragma once

#include <vector>

// Where the labels at the main ticks of a straight scale go, and which of them are shown: going
// from the minimum, a label is shown only when it keeps clear of the last shown one, and the
// maximum is always labelled, in place of the last one that fitted.

struct TScaleGeometry {
    bool Vertical = false;
    // Pixel of the scale's start in the instrument: its left edge (horizontal) or top (vertical).
    int Origin = 0;
    // The minimum's and maximum's pixels inside the scale; a vertical scale has its minimum at
    // ScaleEnd, counted from the top.
    int ScaleStart = 0;
    int ScaleEnd = 0;
    int Divisions = 1;
    int TextHeight = 0;
};

struct TScaleLabelPlace {
    int Along = 0; // left edge on a horizontal scale, top edge on a vertical one
    bool Shown = false;
};

struct TScaleLabelLayout {
    std::vector<TScaleLabelPlace> Places;
    int WidestShown = 0;
};

// `widths` holds the text width of each label from the minimum on, at most Divisions + 1.
[[nodiscard]] TScaleLabelLayout LayoutScaleLabels(const TScaleGeometry& scale,
                                                  const std::vector<int>& widths);
