#pragma once

#include "LoadEntries.h"

#include <QString>

#include <string>

class TFLRegistry;
class TFLSet;

// Appends one section to out: the set's name as the header line, then "key value" for every
// written entry, the entries reading their values from object. Lines end in CR LF and lose
// their trailing characters below code 33.
void WriteSection(const TFLSet& set, const TFLObject& object, std::string& out);

// The set bound to the object's exact class, or null (for objects that carry no set of their
// own, such as interfaces).
[[nodiscard]] const TFLSet* FindSetFor(const TFLRegistry& registry, const TFLObject& object);

// Why WriteFileAtomically failed.
struct TWriteFailure {
    // The new file could be made; it was the writing (or putting it in place) that failed.
    bool Opened = false;
    // The system's error number (errno) of the failing step; 0 when none is known.
    int Error = 0;
};

// Replaces fileName with text as one step: on any failure (no access, disk full) the old file
// stays as it was and false is returned, with the reason in `failure` when given.
bool WriteFileAtomically(const QString& fileName, const std::string& text,
                         TWriteFailure* failure = nullptr);
