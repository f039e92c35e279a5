#pragma once

#include "instruments/base/PropertyRows.h"

#include <QString>

#include <string>

// What a property row does, in a sentence for its tooltip. A title row tells its listing's
// description row; a separator line does nothing and has none.
QString RowToolTip(const TPropertyRow& row, const TPropertyRow* description);
