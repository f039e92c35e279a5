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

void LoadSet(const TFLSet& set, TLineReader& reader) {
    CurrentObject = set.GetInstance ? set.GetInstance() : TFLObject{};
    std::string line;
    while (reader.ReadLine(line)) {
        if (line.empty())
            continue;
        if (line.front() == 'Q') {
            reader.PushBack(std::move(line));
            return;
        }
        if (const TFLEintrag* entry = set.EntryFor(line))
            entry->Load(line);
    }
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
        if (Pos == Chunk.size() && !Fill())
            return any;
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
            return true;
        }
    }
}

void TLineReader::PushBack(std::string line) {
    Pushed = std::move(line);
    HasPushBack = true;
}

TLoadResult LoadProject(QIODevice& input, const TFLRegistry& registry) {
    TLoadingScope scope;
    TLineReader reader(input);
    int sections = 0;
    try {
        std::string line;
        bool firstLine = true;
        while (reader.ReadLine(line)) {
            // Editors on some systems put a byte-order mark before the first section.
            if (firstLine && line.starts_with("\xEF\xBB\xBF"))
                line.erase(0, 3);
            firstLine = false;
            if (line.empty() || line.front() != 'Q')
                continue;
            const TFLSet* set = registry.FindForHeader(line);
            if (set == nullptr || ++sections > MaxProjectSections)
                continue;
            LoadSet(*set, reader);
        }
    } catch (...) {
        // A setter that gives up ends the load; the caller reports it.
        return TLoadResult::Failed;
    }
    return reader.Failed() ? TLoadResult::Failed : TLoadResult::Ok;
}

TLoadResult LoadProject(const QString& fileName, const TFLRegistry& registry) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return TLoadResult::CannotOpen;
    return LoadProject(file, registry);
}
