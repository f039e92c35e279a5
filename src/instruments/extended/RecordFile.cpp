#include "instruments/extended/RecordFile.h"

#include "core/ValueText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <charconv>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace {

constexpr std::string_view LineEnd = "\r\n";

void AppendInteger(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Seconds with exactly two decimals, rounded to the nearest hundredth.
void AppendSeconds(std::string& out, std::int64_t elapsedMs) {
    const std::int64_t hundredths = (std::max<std::int64_t>(elapsedMs, 0) + 5) / 10;
    AppendInteger(out, hundredths / 100);
    out.push_back(DecimalSeparator());
    const auto rest = static_cast<int>(hundredths % 100);
    out.push_back(static_cast<char>('0' + rest / 10));
    out.push_back(static_cast<char>('0' + rest % 10));
}

} // namespace

bool TRecordFile::MayEmpty(const QString& path, QString& reason) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile()) {
        reason = QStringLiteral("%1 ist keine gewöhnliche Datei.").arg(path);
        return false;
    }
    if (info.size() == 0)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QStringLiteral("%1 kann nicht gelesen werden: %2").arg(path, file.errorString());
        return false;
    }
    QByteArray first = file.readLine(256);
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    if (first == "sep=;" || first.startsWith("--- "))
        return true;
    reason = QStringLiteral("%1 ist keine Aufzeichnung und wird nicht überschrieben.").arg(path);
    return false;
}

void TRecordFile::AppendDataLine(std::string& out, const TRecordFormat& format, std::int64_t lineNo,
                                 std::int64_t elapsedMs, double value) {
    const char separator = format.Csv ? ';' : ' ';
    if (format.Ordinal) {
        AppendInteger(out, lineNo);
        out.push_back(separator);
    }
    if (format.Timestamp) {
        AppendSeconds(out, elapsedMs);
        out.push_back(separator);
    }
    bool ok = false;
    out += FloatToTextChecked(value, ok);
    if (format.Csv)
        out.push_back(';');
}

QString TRecordFile::StartLine() {
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("--- ") + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat) +
           QStringLiteral(" ---");
}

bool TRecordFile::Open(const QString& path, bool begin) {
    Close();
    Error.clear();
    const QFileInfo info(path);
    if ((info.exists() || info.isSymLink()) && !info.isFile())
        return Fail(QStringLiteral("%1 ist keine gewöhnliche Datei.").arg(path));
    if (begin) {
        QString reason;
        if (!MayEmpty(path, reason))
            return Fail(reason);
    }
    File.setFileName(path);
    const QIODevice::OpenMode mode =
        QIODevice::WriteOnly | (begin ? QIODevice::Truncate : QIODevice::Append);
    if (!File.open(mode))
        return Fail(
            QStringLiteral("%1 kann nicht geöffnet werden: %2").arg(path, File.errorString()));
    return true;
}

void TRecordFile::Close() {
    Pending.clear();
    if (File.isOpen())
        File.close(); // a failure to close is of no further use to anyone
}

void TRecordFile::AddLine(std::string_view line) {
    Pending.append(line);
    Pending.append(LineEnd);
    if (Pending.size() >= ChunkSize)
        WritePending();
}

void TRecordFile::AddDataLine(const TRecordFormat& format, std::int64_t lineNo,
                              std::int64_t elapsedMs, double value) {
    AppendDataLine(Pending, format, lineNo, elapsedMs, value);
    Pending.append(LineEnd);
    if (Pending.size() >= ChunkSize)
        WritePending();
}

bool TRecordFile::WritePending() {
    if (!File.isOpen()) {
        Pending.clear();
        return false;
    }
    const auto size = static_cast<qint64>(Pending.size());
    const bool written = File.write(Pending.data(), size) == size;
    Pending.clear();
    if (!written)
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden: %2")
                        .arg(File.fileName(), File.errorString()));
    return true;
}

bool TRecordFile::Flush() {
    if (!File.isOpen()) {
        Pending.clear();
        return Error.isEmpty();
    }
    if (!WritePending())
        return false;
    if (!File.flush())
        return Fail(QStringLiteral("%1 kann nicht geschrieben werden: %2")
                        .arg(File.fileName(), File.errorString()));
#if defined(Q_OS_UNIX)
    // On the disk, not only with the system: a power loss then costs one refresh at most.
    ::fdatasync(File.handle());
#endif
    return true;
}

bool TRecordFile::Fail(const QString& reason) {
    Error = reason;
    Pending.clear();
    if (File.isOpen())
        File.close();
    return false;
}
