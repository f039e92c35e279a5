#pragma once

#include <QString>

// The reason a port failed, in German. The serial and socket libraries describe some failures
// in English only (the system's error text or their own); those known here are translated, any
// other text is returned as it is.
[[nodiscard]] QString GermanPortReason(const QString& reason);
