#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class QIODevice;
class TFLRegistry;

// The most sections a project may have, far above any real dashboard. The loader skips those
// beyond it like unknown ones (a hostile file would otherwise make widgets until memory runs
// out), and so that every saved project opens whole, a save beyond it is refused and no
// instrument is added beyond it.
constexpr int MaxProjectSections = 200000;

// The limit in force: MaxProjectSections unless a test lowered it.
[[nodiscard]] int ProjectSectionLimit();

// Lowers the limit for the life of the object, so that tests reach it without building
// hundreds of thousands of instruments.
class TProjectSectionLimitForTest {
public:
    explicit TProjectSectionLimitForTest(int limit);
    ~TProjectSectionLimitForTest();
    TProjectSectionLimitForTest(const TProjectSectionLimitForTest&) = delete;
    TProjectSectionLimitForTest& operator=(const TProjectSectionLimitForTest&) = delete;

private:
    int Before;
};

enum class TLoadResult {
    Ok,
    // The file could not be opened for reading; nothing was loaded.
    CannotOpen,
    // No line of the file begins a known section; nothing was loaded.
    NotAProject,
    // Reading or a setter failed part way; what came before is loaded.
    Failed,
};

// A section the loader passed over: its header line and where it stands (from 1).
struct TSkippedSection {
    std::string Name;
    int Line = 0;
};

// What a load had to leave out. The next save writes the project as loaded, so the user must
// hear of it first.
struct TLoadReport {
    // Sections beyond this many are only counted.
    static constexpr std::size_t MaxListedSections = 10;

    std::vector<TSkippedSection> Sections;
    int SkippedSections = 0;
    // Key lines that no key of their section takes, and lines before the first section.
    int UnknownKeys = 0;
    // Key lines whose value was not accepted, or that hold a key without a value.
    int UnreadableValues = 0;
    // The last line has no line end: the file was cut short.
    bool CutShort = false;
    // Where a load that failed part way stopped (0 when it did not).
    int StoppedAtLine = 0;

    [[nodiscard]] bool Complete() const {
        return SkippedSections == 0 && UnknownKeys == 0 && UnreadableValues == 0 && !CutShort;
    }
};

// Reads a project file section by section into the objects that the registry's sets yield.
// Unknown sections, unknown keys and values that are not accepted are passed over and counted
// in the report. Loading() is true while it runs.
TLoadResult LoadProject(QIODevice& input, const TFLRegistry& registry,
                        TLoadReport* report = nullptr);
TLoadResult LoadProject(const QString& fileName, const TFLRegistry& registry,
                        TLoadReport* report = nullptr);

// Whether a line of the input begins a known section; a file without one is no project.
// Reads only as far as the first such line. False also when reading fails.
[[nodiscard]] bool HoldsProjectSection(QIODevice& input, const TFLRegistry& registry);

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
    // The number of the line ReadLine returned last, from 1.
    [[nodiscard]] int LineNumber() const { return Line; }
    // The input ended inside a line, without its line end.
    [[nodiscard]] bool EndedInLine() const { return Unterminated; }

private:
    bool Fill();

    QIODevice& Input;
    std::string Chunk;
    std::size_t Pos = 0;
    bool SkipLf = false;
    bool AtEnd = false;
    bool ReadError = false;
    bool Unterminated = false;
    bool HasPushBack = false;
    std::string Pushed;
    int Line = 0;
};
