#pragma once

#include "LoadEntries.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

// The description of one section: its name, the object a section applies to, and its keys in
// writing order. Built once at start-up by the object kind's builder (see LoadSetBinder.h).
class TFLSet {
public:
    // name is cut to 16 characters.
    TFLSet(std::string_view name, std::type_index objectType);
    TFLSet(const TFLSet&) = delete;
    TFLSet& operator=(const TFLSet&) = delete;

    [[nodiscard]] const std::string& Name() const { return SectionName; }
    [[nodiscard]] std::type_index ObjectType() const { return BoundType; }

    // Yields the object that a section in a file applies to (often a new one).
    std::function<TFLObject()> GetInstance;

    [[nodiscard]] const std::vector<std::unique_ptr<TFLEintrag>>& Entries() const {
        return EntryList;
    }
    // Appends an entry bound to this set's object class.
    TFLEintrag& Add(std::unique_ptr<TFLEintrag> entry);
    // The entry with this key name, for switching its Saved flag; null if none.
    [[nodiscard]] TFLEintrag* FindEntry(std::string_view name) const;
    // The first entry, in writing order, that takes a key line; null if none.
    [[nodiscard]] TFLEintrag* EntryFor(std::string_view line) const;

    // The header line begins with this set's name (trailing blanks removed), case-sensitive.
    [[nodiscard]] bool MatchesHeader(std::string_view line) const;

    // Copies every key, written or not, from source to target.
    void ValueCopy(const TFLObject& source, const TFLObject& target) const;

private:
    std::string SectionName;
    std::type_index BoundType;
    std::vector<std::unique_ptr<TFLEintrag>> EntryList;
};

// All sets in registration order; a header line selects the first set whose name begins it.
class TFLRegistry {
public:
    TFLRegistry() = default;
    TFLRegistry(const TFLRegistry&) = delete;
    TFLRegistry& operator=(const TFLRegistry&) = delete;

    TFLSet& CreateSet(std::string_view name, std::type_index objectType);
    [[nodiscard]] const std::vector<std::unique_ptr<TFLSet>>& Sets() const { return SetList; }
    // The set that a header line selects, or null.
    [[nodiscard]] TFLSet* FindForHeader(std::string_view line) const;
    // The set with exactly this name, or null.
    [[nodiscard]] TFLSet* Find(std::string_view name) const;
    // The first set that a header line of its own name does not select, because the name of a
    // set registered before it begins that name; null when every set loads as itself.
    [[nodiscard]] const TFLSet* FirstShadowedSet() const;

private:
    std::vector<std::unique_ptr<TFLSet>> SetList;
};

// The program's registry; sets live until the program ends.
TFLRegistry& LoadSets();
