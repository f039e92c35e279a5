#include "LoadSetOrder.h"

#include "LoadSet.h"
#include "Settings.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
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

// A header selects the first set whose name begins it, so a set registered after one whose
// name begins its own would never be read: its sections would silently load as the other kind.
// The registrations are fixed code, so this stops the program before it opens any file.
void RefuseShadowedSets(const TFLRegistry& registry) {
    const TFLSet* shadowed = registry.FirstShadowedSet();
    if (shadowed == nullptr)
        return;
    const TFLSet* earlier = registry.FindForHeader(shadowed->Name());
    if (earlier == nullptr)
        std::fprintf(stderr, "Fatal: a load set without a name can never be read.\n");
    else
        std::fprintf(stderr,
                     "Fatal: load set \"%s\" can never be read: a header of that name selects "
                     "the set \"%s\" registered before it. Rename one of them.\n",
                     shadowed->Name().c_str(), earlier->Name().c_str());
    std::abort();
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
    Run(registry, builders.MqttPort, "QDMQTTPORT");
    Run(registry, builders.TcpPort, "QDTCPPORT");
    Run(registry, builders.ReplayPort, "QDREPLAYPORT");
    for (const auto& instrument : builders.Instruments)
        Run(registry, instrument.Build, instrument.Section);
    RefuseShadowedSets(registry);
}
