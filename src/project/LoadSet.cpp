/*
 * Keeps sets and their entries in the order they were added and answers each lookup with a linear
 * search in which the first match wins. A header line leads through the registry to a set, and a
 * key line through that set to one entry. Copying bypasses the text form and runs the entries
 * directly on two objects.
 */
#include "LoadSet.h"

#include "FileValues.h"

#include <algorithm>
#include <cassert>

TFLSet::TFLSet(std::string_view name, std::type_index objectType)
    : SectionName(FileValue::CutName(name)), BoundType(objectType) {}

TFLEintrag& TFLSet::Add(std::unique_ptr<TFLEintrag> entry) {
    assert(entry && entry->ObjectType() == BoundType);
    EntryList.push_back(std::move(entry));
    return *EntryList.back();
}

TFLEintrag* TFLSet::FindEntry(std::string_view name) const {
    auto found = std::find_if(EntryList.begin(), EntryList.end(),
                              [name](const auto& entry) { return entry->Name() == name; });
    return found == EntryList.end() ? nullptr : found->get();
}

TFLEintrag* TFLSet::EntryFor(std::string_view line) const {
    auto found = std::find_if(EntryList.begin(), EntryList.end(),
                              [line](const auto& entry) { return entry->TakesLine(line); });
    return found == EntryList.end() ? nullptr : found->get();
}

bool TFLSet::MatchesHeader(std::string_view line) const {
    std::string_view name = SectionName;
    // Without the trimming, a name padded with blanks would not match a header that lacks them; a
    // name of blanks only ends up empty and matches nothing, where an empty prefix would match
    // every line.
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.remove_suffix(1);
    return !name.empty() && line.starts_with(name);
}

void TFLSet::ValueCopy(const TFLObject& source, const TFLObject& target) const {
    // The entries take no arguments and read this global pair, so both must be set before the
    // loop.
    CopySource = source;
    CopyTarget = target;
    for (const auto& entry : EntryList)
        entry->ValueCopy();
}

TFLSet& TFLRegistry::CreateSet(std::string_view name, std::type_index objectType) {
    SetList.push_back(std::make_unique<TFLSet>(name, objectType));
    return *SetList.back();
}

TFLSet* TFLRegistry::FindForHeader(std::string_view line) const {
    auto found = std::find_if(SetList.begin(), SetList.end(),
                              [line](const auto& set) { return set->MatchesHeader(line); });
    return found == SetList.end() ? nullptr : found->get();
}

TFLSet* TFLRegistry::Find(std::string_view name) const {
    auto found = std::find_if(SetList.begin(), SetList.end(),
                              [name](const auto& set) { return set->Name() == name; });
    return found == SetList.end() ? nullptr : found->get();
}

const TFLSet* TFLRegistry::FirstShadowedSet() const {
    // With "AB" registered before "ABC", the header "ABC" selects "AB", so "ABC" is returned. A
    // blank name selects null and is reported too.
    auto found = std::find_if(SetList.begin(), SetList.end(), [this](const auto& set) {
        return FindForHeader(set->Name()) != set.get();
    });
    return found == SetList.end() ? nullptr : found->get();
}

TFLRegistry& LoadSets() {
    static TFLRegistry registry;
    return registry;
}
