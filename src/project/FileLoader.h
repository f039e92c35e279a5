#pragma once

#include <QString>

#include <cstddef>
#include <string>

class QIODevice;
class TFLRegistry;

// A file with more sections than any real project would otherwise make widgets until memory
// runs out; sections beyond this many are skipped like unknown ones.
constexpr int MaxProjectSections = 20000;

enum class TLoadResult {
    Ok,
    // The file could not be opened for reading; nothing was loaded.
    CannotOpen,
    // Reading or a setter failed part way; what came before is loaded.
    Failed,
};

// Reads a project file section by section into the objects that the registry's sets yield.
// Unknown sections, unknown keys and values that are not accepted are skipped silently.
// Loading() is true while it runs.
TLoadResult LoadProject(QIODevice& input, const TFLRegistry& registry);
TLoadResult LoadProject(const QString& fileName, const TFLRegistry& registry);

// Lines of a project file, ending at CR, LF or CR LF, with one line of push-back.
class TLineReader {
public:
    // Longer lines keep their beginning; no key needs more, and memory stays bounded.
    static constexpr std::size_t MaxLineLength = 1 << 20;

    explicit TLineReader(QIODevice& input) : Input(input) {}

    // False at the end of the input.
    bool ReadLine(std::string& line);
    // The next ReadLine returns this line again.
    void PushBack(std::string line);
    // The input reported an error (as opposed to its end).
    [[nodiscard]] bool Failed() const { return ReadError; }

private:
    bool Fill();

    QIODevice& Input;
    std::string Chunk;
    std::size_t Pos = 0;
    bool SkipLf = false;
    bool AtEnd = false;
    bool ReadError = false;
    bool HasPushBack = false;
    std::string Pushed;
};
