#pragma once

#include <QString>

class QFile;

// Files that settings name are opened only when they are plain files on a disk: opening a FIFO
// or a device could wait for ever, and a thread stuck in open() cannot be stopped.
namespace RegularFile {

enum class TCheck { Regular, Missing, NotRegular, Unreadable };

// What `path` is, asked without opening it, so it never blocks.
[[nodiscard]] TCheck Check(const QString& path);
// True when `path` names a regular file this process may read.
[[nodiscard]] bool IsReadable(const char* path);
// Opens `file` (its name set) for reading when it is a regular file, without waiting on
// whatever else it turns out to be; Regular when it is open.
[[nodiscard]] TCheck OpenForReading(QFile& file);

} // namespace RegularFile
