/*
 * Holds one flag for the whole program, whose changes all pass through SetProjectModified.
 */
#include "ProjectModified.h"

#include "ProjectNames.h"

namespace {

bool GModified = false;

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
    // Stored before the signal, so directly connected slots already read the new value.
    GModified = modified;
    emit ProjectModifiedNotifier().Changed(modified);
}

TProjectModifiedNotifier& ProjectModifiedNotifier() {
    static TProjectModifiedNotifier notifier;
    return notifier;
}
