#include "FileLoader.h"

#include "LoadSet.h"
#include "ProjectNames.h"

#include <QFile>

#include <algorithm>

namespace {

constexpr std::size_t ChunkSize = std::size_t{64} * 1024;

// Loading and CurrentObject hold only while a load runs, however it ends.
class TLoadingScope {
public:
    TLoadingScope() { SetLoading(true); }
    ~TLoadingScope() {
        SetLoading(false);
        CurrentObject = {};
    }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;
};

// Counts the lines of one section that it could not take.
void CountKeyLine(const TFLSet& set, std::string_view line, bool taken, TLoadReport& report) {
    if (taken)
        return;
    if (set.EntryFor(line) != nullptr || set.FindEntry(line) != nullptr)
        ++report.UnreadableValues; // a value not accepted, or a key written without one
    else
        ++report.UnknownKeys;
}

void NoteSkippedSection(std::string_view header, int line, TLoadReport& report) {
    ++report.SkippedSections;
    if (report.Sections.size() < TLoadReport::MaxListedSections)
        report.Sections.push_back({std::string(header), line});
}

// Reads the key lines up to the next header line, which it pushes back. Without an object
// (its kind could make none) the lines are only read past.
void LoadSet(const TFLSet& set, TLineReader& reader, bool withObject, TLoadReport& report) {
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.empty())
            continue;
        if (line.front() == 'Q') {
            reader.PushBack(std::move(line));
            return;
        }
        if (!withObject)
            continue;
        const TFLEintrag* entry = set.EntryFor(line);
        CountKeyLine(set, line, entry != nullptr && entry->Load(line), report);
    }
}

// The header line with a byte-order mark that some editors put before the first section
// removed.
void DropByteOrderMark(std::string& line, bool firstLine) {
    if (firstLine && line.starts_with("\xEF\xBB\xBF"))
        line.erase(0, 3);
}

} // namespace

bool TLineReader::Fill() {
    if (AtEnd)
        return false;
    Chunk.resize(ChunkSize);
    const qint64 got = Input.read(Chunk.data(), static_cast<qint64>(Chunk.size()));
    if (got <= 0) {
        ReadError = got < 0;
        AtEnd = true;
        Chunk.clear();
        Pos = 0;
        return false;
    }
    Chunk.resize(static_cast<std::size_t>(got));
    Pos = 0;
    return true;
}

bool TLineReader::ReadLine(std::string& line) {
    if (HasPushBack) {
        HasPushBack = false;
        line = std::move(Pushed);
        return true;
    }
    line.clear();
    bool any = false;
    for (;;) {
        if (Pos == Chunk.size() && !Fill()) {
            if (any) {
                ++Line;
                Unterminated = true;
            }
            return any;
        }
        if (SkipLf) {
            // The LF of a CR LF that ended the previous line.
            SkipLf = false;
            if (Chunk[Pos] == '\n') {
                ++Pos;
                continue;
            }
        }
        any = true;
        const auto begin = Chunk.begin() + static_cast<std::ptrdiff_t>(Pos);
        const auto end =
            std::find_if(begin, Chunk.end(), [](char c) { return c == '\r' || c == '\n'; });
        const std::size_t room = MaxLineLength - line.size();
        line.append(begin, begin + static_cast<std::ptrdiff_t>(
                                       std::min(room, static_cast<std::size_t>(end - begin))));
        Pos = static_cast<std::size_t>(end - Chunk.begin());
        if (end != Chunk.end()) {
            SkipLf = *end == '\r';
            ++Pos;
            ++Line;
            return true;
        }
    }
}

void TLineReader::PushBack(std::string line) {
    Pushed = std::move(line);
    HasPushBack = true;
}

namespace {

int GSectionLimit = MaxProjectSections;

} // namespace

int ProjectSectionLimit() {
    return GSectionLimit;
}

TProjectSectionLimitForTest::TProjectSectionLimitForTest(int limit) : Before(GSectionLimit) {
    GSectionLimit = limit;
}

TProjectSectionLimitForTest::~TProjectSectionLimitForTest() {
    GSectionLimit = Before;
}

TLoadResult LoadProject(QIODevice& input, const TFLRegistry& registry, TLoadReport* report) {
    TLoadingScope scope;
    TLineReader reader(input);
    TLoadReport local;
    TLoadReport& skipped = report != nullptr ? *report : local;
    skipped = {};
    int sections = 0;
    const int limit = ProjectSectionLimit();
    try {
        std::string line;
        bool firstLine = true;
        bool inSection = false;
        while (reader.ReadLine(line)) {
            DropByteOrderMark(line, firstLine);
            firstLine = false;
            if (line.empty())
                continue;
            if (line.front() != 'Q') {
                // Only before the first section: a section reads its own key lines.
                if (!inSection)
                    ++skipped.UnknownKeys;
                continue;
            }
            inSection = true;
            const TFLSet* set = registry.FindForHeader(line);
            const int headerLine = reader.LineNumber();
            if (set != nullptr && ++sections <= limit) {
                CurrentObject = set->GetInstance ? set->GetInstance() : TFLObject{};
                const bool withObject = CurrentObject.Ptr != nullptr;
                if (!withObject)
                    NoteSkippedSection(line, headerLine, skipped);
                LoadSet(*set, reader, withObject, skipped);
            } else {
                // An unknown section's key lines do not begin with "Q" and are passed over
                // by the scan.
                NoteSkippedSection(line, headerLine, skipped);
            }
        }
    } catch (...) {
        // A setter that gives up ends the load; the caller reports it.
        skipped.StoppedAtLine = std::max(reader.LineNumber(), 1);
        return TLoadResult::Failed;
    }
    skipped.CutShort = reader.EndedInLine();
    if (reader.Failed()) {
        skipped.StoppedAtLine = reader.LineNumber() + 1;
        return TLoadResult::Failed;
    }
    return TLoadResult::Ok;
}

TLoadResult LoadProject(const QString& fileName, const TFLRegistry& registry, TLoadReport* report) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TLoadResult::CannotOpen;
    return LoadProject(file, registry, report);
}

bool HoldsProjectSection(QIODevice& input, const TFLRegistry& registry) {
    TLineReader reader(input);
    std::string line;
    bool firstLine = true;
    while (reader.ReadLine(line)) {
        DropByteOrderMark(line, firstLine);
        firstLine = false;
        if (!line.empty() && line.front() == 'Q' && registry.FindForHeader(line) != nullptr)
            return true;
    }
    return false;
}
