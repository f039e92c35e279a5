#pragma once

#include <QString>

// The reason a port failed, in the user's language (German unless a translation is installed).
// The ports give their own reasons as German sources of the context "PortReason"; the serial and
// socket libraries describe some failures in English only (the system's error text or their
// own), and those known here are mapped to the same sources. Any other text is returned as it is.
[[nodiscard]] QString GermanPortReason(const QString& reason);
