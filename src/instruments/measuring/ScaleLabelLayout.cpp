/*
 * Computes a position for each tick label, then picks the visible ones in a single greedy pass
 * from the minimum. A last step swaps the final fitting label for the maximum. The function keeps
 * no state.
 */
#include "instruments/measuring/ScaleLabelLayout.h"

#include <algorithm>

TScaleLabelLayout LayoutScaleLabels(const TScaleGeometry& scale, const std::vector<int>& widths) {
    TScaleLabelLayout layout;
    if (widths.empty())
        return layout;
    const int divisions = std::max(scale.Divisions, 1);
    // The shorter of ticks and widths decides: 11 widths with 5 divisions give places 0 to 5.
    const int last = std::min<int>(divisions, static_cast<int>(widths.size()) - 1);
    const int span = scale.ScaleEnd - scale.ScaleStart;
    auto tickAt = [&](int i) {
        return scale.Vertical ? scale.Origin + scale.ScaleEnd - i * span / divisions
                              : scale.Origin + scale.ScaleStart + i * span / divisions;
    };
    auto width = [&](int i) { return widths[static_cast<std::size_t>(i)]; };
    layout.Places.resize(static_cast<std::size_t>(last) + 1);
    for (int i = 0; i <= last; ++i)
        layout.Places[static_cast<std::size_t>(i)].Along =
            tickAt(i) - (scale.Vertical ? scale.TextHeight / 2 : width(i) / 2);

    layout.Places.front().Shown = true;
    int lastShown = 0;
    int lastTick = tickAt(0);
    for (int i = 1; i <= last; ++i) {
        const int tick = tickAt(i);
        // Labels are centred on their ticks, so widths 30 and 40 need ticks more than (30 + 40 +
        // 10) / 2 = 40 pixels apart.
        const bool fits = scale.Vertical ? scale.TextHeight < lastTick - tick
                                         : (width(lastShown) + width(i) + 10) / 2 < tick - lastTick;
        if (!fits)
            continue;
        layout.Places[static_cast<std::size_t>(i)].Shown = true;
        lastShown = i;
        lastTick = tick;
    }
    // If nothing after the minimum fitted, lastShown is still 0 and the minimum stays the only
    // label.
    if (lastShown != last && lastShown != 0) {
        layout.Places[static_cast<std::size_t>(lastShown)].Shown = false;
        layout.Places[static_cast<std::size_t>(last)].Shown = true;
    }
    for (int i = 0; i <= last; ++i)
        if (layout.Places[static_cast<std::size_t>(i)].Shown)
            layout.WidestShown = std::max(layout.WidestShown, width(i));
    return layout;
}
