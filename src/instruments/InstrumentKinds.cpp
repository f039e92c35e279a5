#include "InstrumentKinds.h"

#include "ElementHost.h"
#include "QDNumericDisp.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"

namespace {

template <class TInstrument> TQDElement* Make(TElementHost* host) {
    return new TInstrument(host);
}

std::vector<TInstrumentKind> BuildKinds() {
    // The one place that lists every kind, in the order their sections are registered.
    return {
        {"TQDAnalogDisp", "QDANALOGDISP", "Analogeanzeige/-schieber", nullptr},
        {"TQDNumericDisp", "QDNUMERICDISP", "Numerische Anzeige", &Make<TQDNumericDisp>},
        {"TQDTimeChart", "QDTIMECHART", "Zeitdiagramm", nullptr},
        {"TQDMultiTimeChart", "QDMULTITIMECHART", "Mehrfachzeitdiagramm", nullptr},
        {"TQDRemoteLabel", "QDREMOTELABEL", "Fernanzeige", nullptr},
        {"TQDStringSend", "QDSTRINGSEND", "Zeichenausgabe", nullptr},
        {"TQDButton", "QDBUTTON", "Taster", nullptr},
        {"TQDled", "QDLED", "LED-Anzeige", nullptr},
        {"TQDFileRec", "QDFILEREC", "Dateirekorder", nullptr},
        {"TQDPicture", "QDPICTURE", "Bildanzeige", nullptr},
        {"TQDSwitch", "QDSWITCH", "Schaltleiste", nullptr},
        {"TQDInOut", "QDINOUT", "E/A-Kanal", nullptr},
        {"TQDBargraph", "QDBarGraph", "Balkenanzeige", nullptr},
        {"TQDNumericOut", "QDNUMERICOUT", "Numerische Ausgabe", nullptr},
    };
}

} // namespace

const std::vector<TInstrumentKind>& InstrumentKinds() {
    static const std::vector<TInstrumentKind> kinds = BuildKinds();
    return kinds;
}

const TInstrumentKind* FindInstrumentKind(const std::string& className) {
    for (const auto& kind : InstrumentKinds())
        if (kind.ClassName == className)
            return &kind;
    return nullptr;
}

TFLSet* TInstrumentKind::LoadSet() const {
    return LoadSets().Find(Section);
}

void AddInstrumentLoadSetBuilders(TLoadSetBuilders& builders) {
    builders.NumericDisp = &TQDNumericDisp::FLInit;
}

TQDElement* ElemCreate(const TInstrumentKind& kind) {
    if (!kind.Create || CurrentHost() == nullptr)
        return nullptr;
    return kind.Create(CurrentHost());
}
