/*
 * Tells plain files from everything else and opens only plain ones. A path is first judged by its
 * metadata, without opening it. On Unix, OpenForReading then judges the opened descriptor again,
 * since the path may name something else by that time.
 */
#include "RegularFile.h"

#include <QFile>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace RegularFile {

namespace {

TCheck CheckPath(const QByteArray& path) {
#if defined(Q_OS_UNIX)
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return errno == EACCES ? TCheck::Unreadable : TCheck::Missing;
    if (!S_ISREG(info.st_mode))
        return TCheck::NotRegular;
    return ::access(path.constData(), R_OK) == 0 ? TCheck::Regular : TCheck::Unreadable;
#else
    const QFileInfo info(QFile::decodeName(path));
    if (!info.exists())
        return TCheck::Missing;
    if (!info.isFile())
        return TCheck::NotRegular;
    return info.isReadable() ? TCheck::Regular : TCheck::Unreadable;
#endif
}

} // namespace

TCheck Check(const QString& path) {
    return CheckPath(QFile::encodeName(path));
}

bool IsReadable(const char* path) {
    return path != nullptr && CheckPath(QByteArray(path)) == TCheck::Regular;
}

TCheck OpenForReading(QFile& file) {
    const QByteArray path = QFile::encodeName(file.fileName());
    const TCheck check = CheckPath(path);
    if (check != TCheck::Regular)
        return check;
#if defined(Q_OS_UNIX)
    // Swapped for a FIFO since the check, the open still returns at once; what was opened is
    // looked at again before it is used.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // ENOENT here means the file vanished after the check; other failures count as unreadable.
    if (fd < 0)
        return errno == ENOENT ? TCheck::Missing : TCheck::Unreadable;
    struct stat info {};
    // fstat asks about the descriptor, not the path, so a later swap cannot change the answer.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return TCheck::NotRegular;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // With AutoCloseHandle a successful open hands `fd` to `file`, which closes it; after a failed
    // one it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return TCheck::Unreadable;
    }
    return TCheck::Regular;
#else
    return file.open(QIODevice::ReadOnly) ? TCheck::Regular : TCheck::Unreadable;
#endif
}

} // namespace RegularFile
