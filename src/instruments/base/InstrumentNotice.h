#pragma once

#include <QString>

#include <functional>

// Tells the user about a failure that an instrument cannot show well by itself (a recorder is
// hidden while running): a short text for the status field and a longer explanation. The main
// window installs it; unset, notices go nowhere.
using TInstrumentNotice = std::function<void(const QString& shortText, const QString& detail)>;
TInstrumentNotice& InstrumentNotice();
void Notify(const QString& shortText, const QString& detail);
