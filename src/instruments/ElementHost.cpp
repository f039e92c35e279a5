/*
 * Keeps the list of sheet hosts and the current host as process-wide, unsynchronised state.
 */
#include "ElementHost.h"

namespace {
TElementHost* GCurrentHost = nullptr;
}

std::vector<TElementHost*>& SheetHosts() {
    static std::vector<TElementHost*> hosts;
    return hosts;
}

TElementHost* CurrentHost() {
    return GCurrentHost;
}

void SetCurrentHost(TElementHost* host) {
    GCurrentHost = host;
}
