#include "LoadSetOrder.h"

#include "LoadSet.h"
#include "Settings.h"

#include <cassert>
#include <string_view>

namespace {

// Runs one builder and checks that it added exactly its own section.
void Run(TFLRegistry& registry, const TLoadSetBuilder& builder,
         [[maybe_unused]] std::string_view section) {
    if (!builder)
        return;
    [[maybe_unused]] auto before = registry.Sets().size();
    builder(registry);
    assert(registry.Sets().size() == before + 1 && registry.Sets().back()->Name() == section);
}

} // namespace

void RegisterLoadSets(TFLRegistry& registry, const TLoadSetBuilders& builders) {
    Run(registry, builders.Sheet, "QDSHEET");
    if (builders.General)
        Run(registry, builders.General, "QDGENERAL");
    else
        BuildGeneralLoadSet(registry, Settings());
    Run(registry, builders.ComPort, "QDCOMPORT");
    Run(registry, builders.UdpPort, "QDUDPPORT");
    for (const auto& instrument : builders.Instruments)
        Run(registry, instrument.Build, instrument.Section);
}
