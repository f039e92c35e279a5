/*
 * Notify emits through one shared notifier, which is created on first use.
 */
#include "instruments/base/InstrumentNotice.h"

TInstrumentNotifier& InstrumentNotifier() {
    static TInstrumentNotifier notifier;
    return notifier;
}

void Notify(const QString& shortText, const QString& detail) {
    emit InstrumentNotifier().Notice(shortText, detail);
}
