#pragma once

#include "instruments/base/PropertyRows.h"

#include <QObject>

#include <cstddef>

// What an instrument may ask of the property panel from its setters and getters, without
// depending on it: the panel listens while it exists; with no panel the requests go nowhere.
class TPropertyPanelLink : public QObject {
    Q_OBJECT

signals:
    // Reload every shown row from the edited object (a change that alters other rows).
    void RefreshRequested();
    // Show or hide row `row` of the listing; ArrangeRequested closes the gaps afterwards.
    void RowVisibilityRequested(const TPropertyListing& listing, std::size_t row, bool visible);
    // Enable or disable row `row` of the listing.
    void RowEnablingRequested(const TPropertyListing& listing, std::size_t row, bool enabled);
    void ArrangeRequested();
};

TPropertyPanelLink& PropertyPanelLink();
