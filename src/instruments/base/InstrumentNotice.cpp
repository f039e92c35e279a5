#include "instruments/base/InstrumentNotice.h"

TInstrumentNotice& InstrumentNotice() {
    static TInstrumentNotice notice;
    return notice;
}

void Notify(const QString& shortText, const QString& detail) {
    if (InstrumentNotice())
        InstrumentNotice()(shortText, detail);
}
