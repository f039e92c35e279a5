#include "Capture.h"

#include "CaptureFormat.h"
#include "core/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

std::atomic<bool> TCapture::GActive{false};

namespace {

// The running capture; readers find it under this lock, so stopping cannot free it under them.
std::mutex GCaptureLock;
TCapture* GRunningCapture = nullptr;
QString GRunningFile; // under GCaptureLock

// A record in the buffer: time, the source's and the frames' sizes, then their bytes.
struct TCaptureRecordHead {
    std::int64_t Ns;
    std::uint32_t SourceSize;
    std::uint32_t Count;
    std::uint32_t PackedSize;
};

// The writer takes the buffer once this much waits, so buffer and text stay small enough to
// remain in the cache instead of being written through fresh memory.
constexpr std::size_t WakeBytes = std::size_t{256} * 1024;

QString CaptureText(const char* text) {
    return QCoreApplication::translate("TCapture", text);
}

// The system's reason in the user's language where there is one; Qt's own text otherwise.
QString FileReason(const QFile& file, int error) {
    if (error == 0)
        return file.errorString();
    const QString text = QCoreApplication::translate("CoreMessage", SystemErrorSource(error));
    return text.contains(QLatin1String("%1")) ? text.arg(error) : text;
}

} // namespace

TCapture::TCapture(std::size_t bufferLimit) : BufferLimit(bufferLimit) {}

TCapture::~TCapture() {
    Stop();
}

bool TCapture::Start(const QString& path) {
    Stop();
    {
        std::lock_guard lock(Lock);
        Status = TState::Idle;
        Reason.clear();
        Pending.clear();
        Stopping = false;
    }
    Written.store(0, std::memory_order_relaxed);
    GoodSize = 0;
    FilePath = path;
    {
        // Claimed before any file is touched, so a refused start leaves the disk as it was.
        // The readers hand nothing over yet: Active() stays false until the file is ready.
        std::lock_guard lock(GCaptureLock);
        if (GRunningCapture != nullptr) {
            Fail(CaptureText(QT_TRANSLATE_NOOP("TCapture", "Es läuft schon ein Mitschnitt")));
            return false;
        }
        GRunningCapture = this;
    }
    QString reason;
    std::unique_ptr<QFile> file = CreateFresh(path, reason);
    if (!file) {
        Detach();
        Fail(reason);
        return false;
    }
    FilePath = file->fileName();
    std::string head(CaptureFormat::Header);
    head += '\n';
    head += CaptureFormat::Columns;
    head += '\n';
    errno = 0;
    if (file->write(head.data(), static_cast<qint64>(head.size())) !=
        static_cast<qint64>(head.size())) {
        const int error = errno;
        Detach();
        Fail(WriteReason(*file, error));
        // Ours alone and holding nothing: it goes again.
        file->remove();
        return false;
    }
    GoodSize = static_cast<qint64>(head.size());
    {
        std::lock_guard lock(GCaptureLock);
        File = std::move(file);
        Begin = std::chrono::steady_clock::now();
        {
            std::lock_guard own(Lock);
            Status = TState::Running;
        }
        GActive.store(true, std::memory_order_relaxed);
        GRunningFile = FilePath;
    }
    Writer = std::thread([this] { Run(); });
    return true;
}

QString TCapture::NumberedName(const QString& path, int number) {
    if (number <= 1)
        return path;
    // The number goes before the extension, so the file still opens with its program.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash + 1)
        dot = path.size();
    return path.left(dot) + QStringLiteral(" (%1)").arg(number) + path.mid(dot);
}

std::unique_ptr<QFile> TCapture::CreateFresh(const QString& path, QString& reason) {
    for (int number = 1; number <= MaxNumber; ++number) {
        auto file = std::make_unique<QFile>(NumberedName(path, number));
        // Only a file made here and now: an existing one, even an empty one that another
        // capture has just made, is never written into.
        errno = 0;
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return file;
        const int error = errno;
        const QFileInfo info(file->fileName());
        if (error == EEXIST || info.exists() || info.isSymLink())
            continue;
        const QFileInfo folder(info.absolutePath());
        const QString folderName = QDir::toNativeSeparators(folder.filePath());
        if (!folder.exists()) {
            reason =
                CaptureText(QT_TRANSLATE_NOOP("TCapture", "Der Ordner %1 fehlt")).arg(folderName);
        } else if (!folder.isDir()) {
            reason =
                CaptureText(QT_TRANSLATE_NOOP("TCapture", "%1 ist kein Ordner")).arg(folderName);
        } else {
            reason = CaptureText(QT_TRANSLATE_NOOP("TCapture", "%1 kann nicht angelegt werden: %2"))
                         .arg(QDir::toNativeSeparators(file->fileName()), FileReason(*file, error));
        }
        return nullptr;
    }
    reason = CaptureText(QT_TRANSLATE_NOOP("TCapture", "Kein freier Name für %1"))
                 .arg(QDir::toNativeSeparators(path));
    return nullptr;
}

QString TCapture::WriteReason(const QFile& file, int error) {
    return CaptureText(QT_TRANSLATE_NOOP("TCapture", "Mitschnitt angehalten: %1: %2"))
        .arg(QDir::toNativeSeparators(file.fileName()), FileReason(file, error));
}

void TCapture::Detach() {
    std::lock_guard lock(GCaptureLock);
    if (GRunningCapture == this) {
        GRunningCapture = nullptr;
        GRunningFile.clear();
        GActive.store(false, std::memory_order_relaxed);
    }
}

QString TCapture::RunningFile() {
    std::lock_guard lock(GCaptureLock);
    return GRunningFile;
}

void TCapture::Stop() {
    Detach();
    {
        std::lock_guard lock(Lock);
        Stopping = true;
    }
    Wake.notify_all();
    if (Writer.joinable())
        Writer.join();
    File.reset();
    std::lock_guard lock(Lock);
    if (Status == TState::Running)
        Status = TState::Idle;
}

TCapture::TState TCapture::State() const {
    std::lock_guard lock(Lock);
    return Status;
}

QString TCapture::FailReason() const {
    std::lock_guard lock(Lock);
    return Reason;
}

void TCapture::Fail(const QString& reason) {
    {
        std::lock_guard lock(Lock);
        if (Status == TState::Failed)
            return;
        Status = TState::Failed;
        Reason = reason;
        Pending.clear();
        Pending.shrink_to_fit();
    }
    Wake.notify_all();
}

void TCapture::Append(std::string_view source, std::chrono::steady_clock::time_point time,
                      std::string_view packed, std::uint32_t count) {
    std::lock_guard lock(GCaptureLock);
    if (GRunningCapture != nullptr)
        GRunningCapture->Push(source, time, packed, count);
}

void TCapture::Push(std::string_view source, std::chrono::steady_clock::time_point time,
                    std::string_view packed, std::uint32_t count) {
    const TCaptureRecordHead head{
        std::chrono::duration_cast<std::chrono::nanoseconds>(time - Begin).count(),
        static_cast<std::uint32_t>(source.size()), count,
        static_cast<std::uint32_t>(packed.size())};
    bool overflow = false;
    {
        std::lock_guard lock(Lock);
        if (Status != TState::Running)
            return;
        if (Pending.size() + sizeof head + source.size() + packed.size() > BufferLimit) {
            overflow = true;
        } else {
            const bool wasSmall = Pending.size() <= WakeBytes;
            Pending.append(reinterpret_cast<const char*>(&head), sizeof head);
            Pending.append(source);
            Pending.append(packed);
            if (wasSmall && Pending.size() > WakeBytes)
                Wake.notify_all();
        }
    }
    if (overflow) {
        // Called under GCaptureLock, so the readers stop handing over at once.
        GRunningCapture = nullptr;
        GActive.store(false, std::memory_order_relaxed);
        Fail(CaptureText(QT_TRANSLATE_NOOP(
            "TCapture", "Mitschnitt angehalten: die Festplatte kommt nicht nach")));
    }
}

void TCapture::Format(const std::string& records, std::string& text) const {
    std::string prefix;
    std::size_t at = 0;
    while (at + sizeof(TCaptureRecordHead) <= records.size()) {
        TCaptureRecordHead head{};
        std::memcpy(&head, records.data() + at, sizeof head);
        at += sizeof head;
        const std::string_view source(records.data() + at, head.SourceSize);
        at += head.SourceSize;
        std::string_view packed(records.data() + at, head.PackedSize);
        at += head.PackedSize;
        // The frames of one read share time and interface: those columns are formatted once.
        prefix.clear();
        CaptureFormat::AppendLine(prefix, head.Ns / 1000, source, {});
        prefix.pop_back(); // the line end
        for (std::uint32_t i = 0; i < head.Count && packed.size() >= 2; ++i) {
            std::uint16_t size = 0;
            std::memcpy(&size, packed.data(), 2);
            packed.remove_prefix(2);
            text += prefix;
            CaptureFormat::AppendEscaped(text, packed.substr(0, size));
            text += '\n';
            packed.remove_prefix(std::min<std::size_t>(size, packed.size()));
        }
    }
}

void TCapture::Run() {
    std::string records;
    std::string text;
    for (;;) {
        bool last = false;
        {
            std::unique_lock lock(Lock);
            Wake.wait_for(lock, WriteInterval, [this] {
                return Stopping || Status != TState::Running || Pending.size() > WakeBytes;
            });
            if (Status == TState::Failed)
                return;
            records.swap(Pending);
            last = Stopping;
        }
        if (!records.empty()) {
            std::uint64_t frames = 0;
            for (std::size_t at = 0; at + sizeof(TCaptureRecordHead) <= records.size();) {
                TCaptureRecordHead head{};
                std::memcpy(&head, records.data() + at, sizeof head);
                frames += head.Count;
                at += sizeof head + head.SourceSize + head.PackedSize;
            }
            text.clear();
            text.reserve(records.size() * 3);
            Format(records, text);
            records.clear();
            errno = 0;
            const auto size = static_cast<qint64>(text.size());
            if (File->write(text.data(), size) != size) {
                const int error = errno;
                Detach();
                // What part of a line reached the disk goes again: the file ends with a whole
                // line, which a replay reads and the next capture never writes into.
                File->resize(GoodSize);
                Fail(WriteReason(*File, error));
                return;
            }
            GoodSize += size;
            Written.fetch_add(frames, std::memory_order_relaxed);
        }
        if (last) {
            Finish();
            return;
        }
    }
}

void TCapture::Finish() {
    // On the disk before the capture counts as done; a close can still report a lost write.
    errno = 0;
#if defined(Q_OS_UNIX)
    if (::fdatasync(File->handle()) != 0) {
        const int error = errno;
        File->resize(GoodSize);
        Fail(WriteReason(*File, error));
        return;
    }
#endif
    errno = 0;
    File->close();
    if (File->error() != QFileDevice::NoError)
        Fail(WriteReason(*File, errno));
}
