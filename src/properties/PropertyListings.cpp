/*
 * Registers a listing for each instrument kind that supplies one, then adds the sheet
 * background's.
 */
#include "PropertyListings.h"

#include "BackgroundRows.h"
#include "PropertyForm.h"
#include "instruments/InstrumentKinds.h"

void RegisterPropertyListings() {
    for (const auto& kind : InstrumentKinds())
        if (kind.Listing)
            TPropertyEditor::CreateListing(kind.Listing());
    RegisterBackgroundListing();
}
