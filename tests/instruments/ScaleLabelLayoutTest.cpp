/*
 * Runs a table of scale geometries and label widths through LayoutScaleLabels and splits the
 * returned places into positions and shown flags, which are compared with the row.
 */
#include "instruments/measuring/ScaleLabelLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScaleLabelLayoutTest, LabelsKeepClearOfTheLastShownAndTheMaximumIsAlwaysLabelled) {
    struct Case {
        const char* what;
        TScaleGeometry scale;
        std::vector<int> widths;
        std::vector<int> along;
        std::vector<bool> shown;
        // Counts shown labels only: the vertical row expects 10 although one of its hidden labels
        // is 40 wide.
        int widest;
    };
    // In the crowded row the ticks lie 10 apart and the labels are 20 wide: labels 0, 3 and 6 are
    // shown, and label 9 (80 to 100) gives way to the maximum (90 to 110). The vertical row has 30
    // between its ticks but a text height of 31, so direct neighbours would overlap.
    const Case cases[] = {
        {"all fit, centred on their ticks",
         {false, 6, 23, 164, 4, 15},
         {7, 14, 14, 14, 21},
         {26, 57, 92, 127, 160},
         {true, true, true, true, true},
         21},
        {"crowded: every third, the maximum in place of the last that fitted",
         {false, 0, 0, 100, 10, 15},
         std::vector<int>(11, 20),
         {-10, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90},
         {true, false, false, true, false, false, true, false, false, false, true},
         20},
        {"vertical: the minimum at the bottom, spaced by the text height",
         {true, 10, 20, 140, 4, 31},
         {5, 30, 10, 40, 8},
         {135, 105, 75, 45, 15},
         {true, false, true, false, true},
         10},
        {"nothing fits beside the minimum: it stays alone",
         {false, 0, 0, 20, 2, 15},
         {30, 30, 30},
         {-15, -5, 5},
         {true, false, false},
         30},
        {"fewer labels than ticks", {false, 0, 10, 50, 4, 15}, {12}, {4}, {true}, 12},
        {"no labels", {false, 0, 10, 50, 4, 15}, {}, {}, {}, 0},
    };
    for (const Case& k : cases) {
        const TScaleLabelLayout layout = LayoutScaleLabels(k.scale, k.widths);
        std::vector<int> along;
        std::vector<bool> shown;
        for (const TScaleLabelPlace& place : layout.Places) {
            along.push_back(place.Along);
            shown.push_back(place.Shown);
        }
        EXPECT_EQ(along, k.along) << k.what;
        EXPECT_EQ(shown, k.shown) << k.what;
        EXPECT_EQ(layout.WidestShown, k.widest) << k.what;
    }
}

} // namespace
