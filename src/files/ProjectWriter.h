#pragma once

#include <QString>

#include <string>

class TFLRegistry;
class TPortList;

// The whole project as file text.
struct TProjectText {
    std::string Text;
    // Instruments that carry no load set; they are left out.
    int WithoutSet = 0;
    // Sections written; beyond ProjectSectionLimit() the file would not open whole.
    int Sections = 0;
};

// The general settings, the interfaces in list order (those whose kind has a set), then each
// sheet followed by its instruments in stacking order; sub-elements are written by their
// owners.
[[nodiscard]] TProjectText ProjectText(const TPortList& ports, const TFLRegistry& registry);

struct TSaveResult {
    bool Written = false;
    int WithoutSet = 0;
    // Not written: more sections than a load reads back.
    bool TooManySections = false;
};

// Writes the project to fileName; the old file stays whole when that fails or the project has
// more sections than a load reads back.
TSaveResult SaveProject(const QString& fileName, const TPortList& ports,
                        const TFLRegistry& registry);
