#pragma once

#include "instruments/base/InstrumentKind.h"

#include <string>
#include <vector>

struct TLoadSetBuilders;

// All kinds in the fixed registration order, which is also the order of their load sets.
const std::vector<TInstrumentKind>& InstrumentKinds();
const TInstrumentKind* FindInstrumentKind(const std::string& className);
// The kinds of one popup in menu order.
std::vector<const TInstrumentKind*> KindsInMenuGroup(TMenuGroup group);
// Puts the load-set builders of every kind, in registration order, into the builders.
void AddInstrumentLoadSetBuilders(TLoadSetBuilders& builders);
// Creates an instrument of the kind on the current sheet; null without a current sheet.
TQDElement* ElemCreate(const TInstrumentKind& kind);
