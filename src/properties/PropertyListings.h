#pragma once

// Builds the property rows of every instrument class that has them and of the sheet
// background; run once at start-up, after InitPropertyEditor.
void RegisterPropertyListings();
