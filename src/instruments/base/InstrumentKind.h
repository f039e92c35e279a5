#pragma once

#include <functional>
#include <string>
#include <vector>

class TElementHost;
class TFLRegistry;
class TFLSet;
class TQDElement;
struct TPropertyListing;

// The add-instrument popups of the edit page, in the order of their ribbon buttons.
enum class TMenuGroup { AnalogDigital, Charts, Text, Switching, Optical, Extended };

// One kind of placeable instrument, described once in the kind's own module: everything the
// rest of the program derives from the kind (file section and its place in the load order,
// menu entry, property panel, pictures) comes from here.
struct TInstrumentKind {
    std::string ClassName;
    std::string Section;
    std::string MenuCaption;
    TMenuGroup MenuGroup = TMenuGroup::AnalogDigital;
    // Place of the entry within its popup, smallest first.
    int MenuPosition = 0;
    // Creates an instance on the given sheet.
    std::function<TQDElement*(TElementHost*)> Create;
    // Registers the kind's file section with its keys in writing order.
    std::function<void(TFLRegistry&)> FLInit;
    // The rows of the property panel.
    const TPropertyListing& (*Listing)() = nullptr;
    // Resource paths (":/instruments/...") of the pictures the kind draws with, so that a
    // missing one is found by a test rather than by a user.
    std::vector<std::string> Pictures;

    // The kind's load set once the sets are registered; null before.
    [[nodiscard]] TFLSet* LoadSet() const;
};

// Makes an instrument of class T on a sheet; the factory most kinds use.
template <class T> TQDElement* MakeInstrument(TElementHost* host) {
    return new T(host);
}
