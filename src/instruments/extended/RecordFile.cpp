#include "instruments/extended/RecordFile.h"

#include "core/ValueText.h"
#include "instruments/base/CoreMessage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <charconv>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr std::string_view LineEnd = "\r\n";
// Bytes read at the beginning of a file to recognise a recording, and per step when looking
// for the last line end.
constexpr qint64 HeadSize = 4096;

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

// The system's reason in German where there is one; Qt's own text is English.
QString ReasonOf(const QFile& file, int error) {
    return error != 0 ? SystemErrorMessage(error) : file.errorString();
}

} // namespace

bool TRecordFile::IsStartLine(const QString& line) {
    // Date and time in a numeric short form, as most locales write them ("15.12.26 17:30",
    // "12/15/26 5:30 PM"), or in the short form of the user's locale ("15 Dec 2026 17:30:00").
    static const QRegularExpression numeric(
        QStringLiteral(R"(^\d{1,4}([./-])\d{1,2}\1\d{1,4} )"
                       R"(\d{1,2}[:.]\d\d([:.]\d\d)?([ \x{202F}\x{00A0}]?[AaPp]\.?[Mm]\.?)?$)"));
    if (!line.startsWith(QLatin1String("--- ")) || !line.endsWith(QLatin1String(" ---")) ||
        line.size() < 9)
        return false;
    const QString stamp = line.mid(4, line.size() - 8);
    if (numeric.match(stamp).hasMatch())
        return true;
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.timeFormat(QLocale::ShortFormat);
    return locale.toDateTime(stamp, format).isValid();
}

bool TRecordFile::LooksLikeRecording(const QByteArray& head) {
    // Ordinal, time with two decimals, value as the recorder writes them.
    static const QString number = QStringLiteral(R"([+-]?(\d+([.,]\d+)?(E[+-]\d+)?|Inf|NaN))");
    static const QRegularExpression spaceLine(
        QStringLiteral(R"(^(\d+ )?(\d+[.,]\d\d )?%1$)").arg(number));
    static const QRegularExpression csvLine(
        QStringLiteral(R"(^(\d+;)?(\d+[.,]\d\d;)?%1;$)").arg(number));
    static const QRegularExpression cutLine(QStringLiteral(R"(^[-0-9 .,;:/+EInfaNAPMm]*$)"));

    QList<QByteArray> lines = head.split('\n');
    // What follows the last line end was cut by a failed write.
    const QString rest = QString::fromLatin1(lines.takeLast());
    if (!cutLine.match(rest).hasMatch())
        return false;
    if (!lines.isEmpty() && lines.front() == "sep=;\r")
        lines.removeFirst();
    if (lines.isEmpty())
        return false;
    bool first = true;
    for (QByteArray line : lines) {
        if (!line.endsWith('\r'))
            return false;
        line.chop(1);
        const QString text = QString::fromUtf8(line);
        const bool start = IsStartLine(text);
        if (first && !start)
            return false;
        first = false;
        if (!start && !spaceLine.match(text).hasMatch() && !csvLine.match(text).hasMatch())
            return false;
    }
    return true;
}

bool TRecordFile::MayWrite(const QString& path, QString& reason) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile()) {
        reason =
            QCoreApplication::translate("TRecordFile", "%1 ist keine gewöhnliche Datei.").arg(path);
        return false;
    }
    if (info.size() == 0)
        return true;
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QCoreApplication::translate("TRecordFile", "%1 kann nicht gelesen werden: %2")
                     .arg(path, ReasonOf(file, errno));
        return false;
    }
    QByteArray head = file.read(HeadSize);
    // A line cut by the read's limit says nothing about the file.
    if (head.size() == HeadSize)
        head.truncate(head.lastIndexOf('\n') + 1);
    if (LooksLikeRecording(head))
        return true;
    reason = QCoreApplication::translate("TRecordFile",
                                         "%1 ist keine Aufzeichnung und wird nicht überschrieben.")
                 .arg(path);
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
    QString reason;
    if (!MayWrite(path, reason))
        return Fail(reason);
    File.setFileName(path);
    // Unbuffered: a failed write shows at once, with the system's reason still in errno.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (begin ? QIODevice::Truncate : QIODevice::Append);
    errno = 0;
    if (!File.open(mode))
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geöffnet werden: %2"), errno);
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (::fstat(File.handle(), &status) == 0) {
        Device = static_cast<std::uint64_t>(status.st_dev);
        Inode = static_cast<std::uint64_t>(status.st_ino);
    }
#endif
    GoodSize = File.size();
    if (!begin && !CutToLastLine())
        return false;
    return true;
}

bool TRecordFile::CutToLastLine() {
    // A line cut by an earlier failure goes, so the recording goes on with whole lines.
    QFile reader(File.fileName());
    if (GoodSize == 0 || !reader.open(QIODevice::ReadOnly))
        return true;
    qint64 end = GoodSize;
    qint64 keep = 0;
    while (end > 0) {
        const qint64 block = std::min<qint64>(end, HeadSize);
        if (!reader.seek(end - block))
            break;
        const QByteArray bytes = reader.read(block);
        const qsizetype lineEnd = bytes.lastIndexOf('\n');
        if (lineEnd >= 0) {
            keep = end - block + lineEnd + 1;
            break;
        }
        end -= block;
    }
    if (keep == GoodSize)
        return true;
    errno = 0;
    if (!File.resize(keep))
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geschrieben werden: %2"),
            errno);
    GoodSize = keep;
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
    if (!StillThere())
        return false;
    const auto size = static_cast<qint64>(Pending.size());
    errno = 0;
    const bool written = File.write(Pending.data(), size) == size;
    const int error = errno;
    Pending.clear();
    if (!written)
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geschrieben werden: %2"),
            error);
    GoodSize += size;
    return true;
}

bool TRecordFile::StillThere() {
#if defined(Q_OS_UNIX)
    // Writing on into a deleted or replaced file would lose every line without a word.
    struct stat named {};
    const QString path = File.fileName();
    if (::stat(QFile::encodeName(path).constData(), &named) != 0)
        return Fail(QCoreApplication::translate(
                        "TRecordFile", "%1 wurde während der Aufzeichnung gelöscht oder umbenannt.")
                        .arg(path));
    if (static_cast<std::uint64_t>(named.st_ino) != Inode ||
        static_cast<std::uint64_t>(named.st_dev) != Device)
        return Fail(
            QCoreApplication::translate(
                "TRecordFile", "%1 wurde während der Aufzeichnung durch eine andere Datei ersetzt.")
                .arg(path));
#endif
    return true;
}

bool TRecordFile::Flush() {
    if (!File.isOpen()) {
        Pending.clear();
        return Error.isEmpty();
    }
    if (!WritePending())
        return false;
#if defined(Q_OS_UNIX)
    // On the disk, not only with the system: a power loss then costs one refresh at most.
    if (::fdatasync(File.handle()) != 0)
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geschrieben werden: %2"),
            errno);
#endif
    return true;
}

bool TRecordFile::FailWith(const QString& what, int error) {
    return Fail(what.arg(File.fileName(), ReasonOf(File, error)));
}

bool TRecordFile::Fail(const QString& reason) {
    Error = reason;
    Pending.clear();
    if (File.isOpen()) {
        // Whatever part of a line reached the disk goes again; the file ends with a whole line.
        if (File.size() > GoodSize)
            File.resize(GoodSize);
        File.close();
    }
    return false;
}
