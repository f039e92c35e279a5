#pragma once

#include "instruments/base/ElementHost.h"
#include "project/LoadSet.h"
#include "project/LoadSetBinder.h"

// Duplicate as every instrument kind does it: a new instance on the current sheet that takes
// every value of the kind's load set, placed at the top left.
template <class TInstrument> TQDElement* DuplicateElement(TInstrument& original) {
    if (CurrentHost() == nullptr || original.QDFileLoadSet == nullptr)
        return nullptr;
    auto* copy = new TInstrument(CurrentHost());
    original.QDFileLoadSet->ValueCopy(FLObject(&original), FLObject(copy));
    copy->move(0, 0);
    copy->EditChanged();
    return copy;
}
