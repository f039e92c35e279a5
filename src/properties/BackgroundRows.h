#pragma once

class TEEListing;
class TSheet;
class TSheetBckgnd;
struct TPropertyListing;

// The rows of a sheet background: colours for run and edit mode and the picture with its size
// mode.
const TPropertyListing& BackgroundRows();

// Builds the background's rows into the property form; run once at start-up.
TEEListing* RegisterBackgroundListing();
[[nodiscard]] TEEListing* BackgroundListing();

// The "Hintergrund" button: hides the panel (so a field being edited is written), then shows
// the background rows for the sheet's background.
void ShowBackgroundProperties(TSheet& sheet);

// Enables the width and height fields of the "Abmaße" row where the picture mode lets the user
// set them and shows in each the size that is in effect.
void UpdateSizeRows(const TSheetBckgnd& background);
