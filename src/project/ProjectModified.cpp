#include "ProjectModified.h"

#include "ProjectNames.h"

#include <utility>

namespace {

bool GModified = false;
std::function<void(bool)> GObserver;

} // namespace

bool ProjectModified() {
    return GModified;
}

void MarkProjectModified() {
    if (!Loading())
        SetProjectModified(true);
}

void SetProjectModified(bool modified) {
    if (modified == GModified)
        return;
    GModified = modified;
    if (GObserver)
        GObserver(modified);
}

void SetProjectModifiedObserver(std::function<void(bool)> observer) {
    GObserver = std::move(observer);
}
