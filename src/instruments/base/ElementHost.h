#pragma once

#include <vector>

class QWidget;
class TQDElement;

// A sheet as the instruments see it: the widget they live on and the element list whose order
// is the stacking and the save order. The sheet layer derives its sheets from it.
class TElementHost {
public:
    virtual ~TElementHost() = default;
    [[nodiscard]] virtual QWidget* ElementParent() = 0;

    std::vector<TQDElement*> Elements;
};

// All sheets in tab order; the sheet layer keeps it.
std::vector<TElementHost*>& SheetHosts();
// The sheet new instruments go to.
TElementHost* CurrentHost();
void SetCurrentHost(TElementHost* host);

// Whether edit mode is on; the sheet layer keeps it up to date for the instruments.
[[nodiscard]] bool ElementsInEditMode();
void SetElementsInEditMode(bool active);
