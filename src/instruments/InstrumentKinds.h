#pragma once

#include <functional>
#include <string>
#include <vector>

class TElementHost;
class TFLSet;
class TQDElement;
struct TLoadSetBuilders;

// One kind of placeable instrument: its class and file section, the menu caption it is added
// under, its factory and, once built, its load set. Kinds whose instrument does not exist yet
// have no factory; the main window shows their menu items disabled.
struct TInstrumentKind {
    std::string ClassName;
    std::string Section;
    std::string MenuCaption;
    std::function<TQDElement*(TElementHost*)> Create;
    // The property rows of each kind are to be registered beside Create, in this same table.

    // The kind's load set once the sets are registered; null before and for unbuilt kinds.
    [[nodiscard]] TFLSet* LoadSet() const;
};

// All kinds in the fixed registration order, which is also the order of their load sets.
const std::vector<TInstrumentKind>& InstrumentKinds();
const TInstrumentKind* FindInstrumentKind(const std::string& className);
// Puts the load-set builders of every built kind into their slots.
void AddInstrumentLoadSetBuilders(TLoadSetBuilders& builders);
// Creates an instrument of the kind on the current sheet; null when the kind is not built.
TQDElement* ElemCreate(const TInstrumentKind& kind);
