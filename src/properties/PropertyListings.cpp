#include "PropertyListings.h"

#include "BackgroundRows.h"
#include "PropertyForm.h"
#include "instruments/QDNumericDisp.h"

void RegisterPropertyListings() {
    TPropertyEditor::CreateListing(TQDNumericDisp::EEList());
    RegisterBackgroundListing();
}
