/*
 * Builds the caption of a number row and divides the row's width between caption and number.
 */
#include "instruments/measuring/NumberRow.h"

#include "instruments/base/NumberFit.h"
#include "instruments/base/QDElement.h"

#include <QLabel>

#include <algorithm>

void TNumberRow::SetCaption(const TQDElement& element, bool showName, bool showSource) {
    std::string caption;
    if (showName && !element.Denom.empty())
        caption = element.Denom + "=";
    // Name "U" and formula "#5" together give "U=#5=".
    if (showSource && !element.Source.empty())
        caption += element.Source + "=";
    Caption = QString::fromStdString(caption);
}

int TNumberRow::Place(int left, int right, int top, int height, int numberWidth, int gap,
                      int bareLeft) {
    const int room = right - left - (Caption.isEmpty() ? 0 : gap);
    const int width = CaptionShare(Caption, Label->font(), room, numberWidth);
    Label->setGeometry(left, top, width, std::max(height, 0));
    ShowCaption(*Label, Caption, width);
    // A caption squeezed to no width counts as none: the number then begins at bareLeft, without a
    // gap.
    return width > 0 ? left + width + gap : bareLeft;
}
