/*
 * Holds the sheet list, the current sheet and the edit-mode flag as plain shared state, without
 * locking or change notification.
 */
#include "instruments/base/ElementHost.h"

namespace {
TElementHost* GCurrentHost = nullptr;
bool GEditMode = false;
} // namespace

std::vector<TElementHost*>& SheetHosts() {
    // Created on first use, so it is ready even during static initialisation.
    static std::vector<TElementHost*> hosts;
    return hosts;
}

TElementHost* CurrentHost() {
    return GCurrentHost;
}

void SetCurrentHost(TElementHost* host) {
    GCurrentHost = host;
}

bool ElementsInEditMode() {
    return GEditMode;
}

void SetElementsInEditMode(bool active) {
    GEditMode = active;
}
