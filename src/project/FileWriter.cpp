#include "FileWriter.h"

#include "LoadSet.h"

#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <string_view>

namespace {

// A line break inside a value would end the key line and could start a section of its own.
void AppendLine(std::string& out, std::string_view line) {
    while (!line.empty() && static_cast<unsigned char>(line.back()) < 33)
        line.remove_suffix(1);
    const std::size_t start = out.size();
    out.append(line);
    std::replace_if(
        out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
        [](char c) { return c == '\r' || c == '\n'; }, ' ');
    out.append("\r\n");
}

} // namespace

void WriteSection(const TFLSet& set, const TFLObject& object, std::string& out) {
    AppendLine(out, set.Name());
    CurrentObject = object;
    std::string line;
    for (const auto& entry : set.Entries()) {
        if (!entry->Saved)
            continue;
        const std::string value = entry->Save();
        if (!entry->OmittedAt.empty() && value == entry->OmittedAt)
            continue;
        line = entry->Name();
        line.push_back(' ');
        line.append(value);
        AppendLine(out, line);
    }
    CurrentObject = {};
}

const TFLSet* FindSetFor(const TFLRegistry& registry, const TFLObject& object) {
    if (object.Ptr == nullptr)
        return nullptr;
    for (const auto& set : registry.Sets())
        if (set->ObjectType() == object.Type)
            return set.get();
    return nullptr;
}

bool WriteFileAtomically(const QString& fileName, const std::string& text, TWriteFailure* failure) {
    TWriteFailure local;
    TWriteFailure& why = failure != nullptr ? *failure : local;
    why = {};
    QSaveFile file(fileName);
    // Unbuffered: a refused write fails at once, with the system's reason still in errno.
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        why.Error = errno;
        return false;
    }
    why.Opened = true;
    const auto size = static_cast<qint64>(text.size());
    // Without a commit the temporary file is discarded and the old one stays.
    errno = 0;
    if (file.write(text.data(), size) != size) {
        why.Error = errno;
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        why.Error = errno;
        return false;
    }
    return true;
}
