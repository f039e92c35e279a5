/*
 * Gathers the descriptions of the instrument kinds into one table and answers queries on it.
 * Lookup by class name, the menu popups, the load-set builders and the creation of instruments
 * work from these entries, so a kind missing from the table is unknown to them. Registration order
 * is kept wherever no menu position overrides it.
 */
#include "InstrumentKinds.h"

#include "instruments/base/ElementHost.h"
#include "instruments/charts/QDMultiTimeChart.h"
#include "instruments/charts/QDTimeChart.h"
#include "instruments/controls/QDButton.h"
#include "instruments/controls/QDSwitch.h"
#include "instruments/extended/QDFileRec.h"
#include "instruments/extended/QDInOut.h"
#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/measuring/QDBargraph.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "instruments/measuring/QDNumericOut.h"
#include "instruments/optical/QDPicture.h"
#include "instruments/optical/QDled.h"
#include "instruments/text/QDRemoteLabel.h"
#include "instruments/text/QDStringSend.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"

#include <algorithm>

namespace {

// The one list of kinds. Their order is the order of the load sets, which belongs to the file
// format: a header line selects the first registered set whose name begins it.
std::vector<TInstrumentKind> BuildKinds() {
    return {
        TQDAnalogDisp::Kind(),     // QDANALOGDISP
        TQDNumericDisp::Kind(),    // QDNUMERICDISP
        TQDTimeChart::Kind(),      // QDTIMECHART
        TQDMultiTimeChart::Kind(), // QDMULTITIMECHART
        TQDRemoteLabel::Kind(),    // QDREMOTELABEL
        TQDStringSend::Kind(),     // QDSTRINGSEND
        TQDButton::Kind(),         // QDBUTTON
        TQDled::Kind(),            // QDLED
        TQDFileRec::Kind(),        // QDFILEREC
        TQDPicture::Kind(),        // QDPICTURE
        TQDSwitch::Kind(),         // QDSWITCH
        TQDInOut::Kind(),          // QDINOUT
        TQDBargraph::Kind(),       // QDBarGraph
        TQDNumericOut::Kind(),     // QDNUMERICOUT
    };
}

} // namespace

const std::vector<TInstrumentKind>& InstrumentKinds() {
    // Built on the first call and never changed afterwards, so the pointers into it that the
    // functions below hand out stay valid.
    static const std::vector<TInstrumentKind> kinds = BuildKinds();
    return kinds;
}

// The comparison is exact, including case; an unknown name gives null.
const TInstrumentKind* FindInstrumentKind(const std::string& className) {
    for (const auto& kind : InstrumentKinds())
        if (kind.ClassName == className)
            return &kind;
    return nullptr;
}

std::vector<const TInstrumentKind*> KindsInMenuGroup(TMenuGroup group) {
    std::vector<const TInstrumentKind*> kinds;
    for (const auto& kind : InstrumentKinds())
        if (kind.MenuGroup == group)
            kinds.push_back(&kind);
    // Stable, so kinds with equal menu positions stay in registration order.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto* a, const auto* b) {
        return a->MenuPosition < b->MenuPosition;
    });
    return kinds;
}

// Looks the set up by section name on each call instead of caching it, so a call made before
// registration does no lasting harm.
TFLSet* TInstrumentKind::LoadSet() const {
    return LoadSets().Find(Section);
}

void AddInstrumentLoadSetBuilders(TLoadSetBuilders& builders) {
    for (const auto& kind : InstrumentKinds())
        builders.Instruments.push_back({kind.Section, kind.FLInit});
}

// An empty Create has to be caught here, because calling an empty std::function throws.
TQDElement* ElemCreate(const TInstrumentKind& kind) {
    if (!kind.Create || CurrentHost() == nullptr)
        return nullptr;
    return kind.Create(CurrentHost());
}
