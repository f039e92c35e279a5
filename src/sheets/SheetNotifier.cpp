/*
 * Gives its callers one shared notifier, created on the first call.
 */
#include "SheetNotifier.h"

TSheetNotifier& SheetNotifier() {
    static TSheetNotifier notifier;
    return notifier;
}
