/*
 * Writes recordings as text lines and makes sure that only a missing file, an empty one or an
 * earlier recording is ever overwritten or continued. Open resolves links, checks the existing
 * content through TRecordingCheck, and cuts an incomplete last line before appending. AddLine and
 * AddDataLine collect text in Pending; WritePending and Flush bring it to the file. GoodSize marks
 * the end of the last complete write, and Fail cuts back to it, so the reader functions here must
 * accept exactly what the writer functions produce. Errors stay in Error until the next Open.
 */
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

// TRecordingCheck::Line insists on the "\r" before each "\n", so changing this would make new
// recordings fail their own check.
constexpr std::string_view LineEnd = "\r\n";
// Bytes read per step when looking for the last line end.
constexpr qint64 HeadSize = 4096;

void AppendInteger(std::string& out, std::int64_t value) {
    // The longest 64-bit value, with its sign, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no test.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Seconds with exactly two decimals, rounded to the nearest hundredth.
void AppendSeconds(std::string& out, std::int64_t elapsedMs) {
    // Adding 5 before dividing rounds to the nearest hundredth: 12345 ms gives 12350 / 10 = 1235,
    // written as 12 and 35. Negative times count as 0.
    const std::int64_t hundredths = (std::max<std::int64_t>(elapsedMs, 0) + 5) / 10;
    AppendInteger(out, hundredths / 100);
    out.push_back(DecimalSeparator());
    const auto rest = static_cast<int>(hundredths % 100);
    // The two digits are written singly to keep a leading zero: a rest of 5 becomes "05", which
    // IsTime requires.
    out.push_back(static_cast<char>('0' + rest / 10));
    out.push_back(static_cast<char>('0' + rest % 10));
}

// The system's reason in German where there is one; Qt's own text is English.
QString ReasonOf(const QFile& file, int error) {
    // Callers set errno to 0 before the operation, so 0 here means the system gave no reason and
    // Qt's text is used instead.
    return error != 0 ? SystemErrorMessage(error) : file.errorString();
}

} // namespace

bool TRecordFile::IsStartLine(const QString& line) {
    // Date and time in a numeric short form, as most locales write them ("15.12.26 17:30",
    // "12/15/26 5:30 PM"), or in the short form of the user's locale ("15 Dec 2026 17:30:00").
    static const QRegularExpression numeric(
        QStringLiteral(R"(^\d{1,4}([./-])\d{1,2}\1\d{1,4} )"
                       R"(\d{1,2}[:.]\d\d([:.]\d\d)?([ \x{202F}\x{00A0}]?[AaPp]\.?[Mm]\.?)?$)"));
    // The two markers take 8 characters, so 9 leaves at least one for the stamp. Without the
    // length test "--- ---" would pass, its single blank serving both markers.
    if (!line.startsWith(QLatin1String("--- ")) || !line.endsWith(QLatin1String(" ---")) ||
        line.size() < 9)
        return false;
    const QString stamp = line.mid(4, line.size() - 8);
    if (numeric.match(stamp).hasMatch())
        return true;
    // Stamps the pattern does not cover must parse with the current locale, as date, blank and
    // time, the order StartLine writes them in.
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') +
                           locale.timeFormat(QLocale::ShortFormat);
    return locale.toDateTime(stamp, format).isValid();
}

namespace {

// Empty text is refused, and the callers rely on it: ",5" and "5," fail in IsValue because one
// side of the mark is empty.
bool IsDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsDecimalMark(char c) {
    return c == '.' || c == ',';
}

// Seconds with two decimals: "12,34".
bool IsTime(std::string_view text) {
    // Four characters are the minimum, as in "0,00"; testing the size first also keeps the
    // subtractions from wrapping below zero.
    return text.size() >= 4 && IsDecimalMark(text[text.size() - 3]) &&
           IsDigits(text.substr(0, text.size() - 3)) && IsDigits(text.substr(text.size() - 2));
}

// A value as the recorder writes it: "-12,5", "1E-20", "+Inf", "NaN".
bool IsValue(std::string_view text) {
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text == "Inf" || text == "NaN")
        return true;
    std::string_view exponent;
    if (const auto e = text.find('E'); e != std::string_view::npos) {
        exponent = text.substr(e + 1);
        text = text.substr(0, e);
        // The exponent needs an explicit sign and at least one digit. "1E-20" splits into "1" and
        // "-20" and passes, while "1E20" does not.
        if (exponent.empty() || (exponent.front() != '+' && exponent.front() != '-') ||
            !IsDigits(exponent.substr(1)))
            return false;
    }
    const auto mark = std::find_if(text.begin(), text.end(), IsDecimalMark);
    if (mark == text.end())
        return IsDigits(text);
    const auto at = static_cast<std::size_t>(mark - text.begin());
    return IsDigits(text.substr(0, at)) && IsDigits(text.substr(at + 1));
}

// Ordinal, time and value, each optional but the value, separated by blanks or each followed
// by ";".
bool IsDataLine(std::string_view line) {
    // Only CSV lines end with ";", so the last character decides how to split. "7;1,23;5;" loses
    // its final ";" and gives three fields, just as "7 1,23 5" does with blanks.
    char separator = ' ';
    if (!line.empty() && line.back() == ';') {
        separator = ';';
        line.remove_suffix(1);
    }
    std::string_view fields[3];
    std::size_t count = 0;
    for (;;) {
        const std::size_t at = line.find(separator);
        // Tested before storing, so a fourth field ends the check instead of running past the
        // array.
        if (count == 3)
            return false;
        fields[count++] = line.substr(0, at);
        if (at == std::string_view::npos)
            break;
        line.remove_prefix(at + 1);
    }
    if (!IsValue(fields[count - 1]))
        return false;
    if (count == 3)
        return IsDigits(fields[0]) && IsTime(fields[1]);
    // With two fields the first may be either the ordinal or the time, depending on the format the
    // recording was made with.
    return count == 1 || IsDigits(fields[0]) || IsTime(fields[0]);
}

// What a write cut short may leave of a start line or a data line.
bool IsCutLine(std::string_view rest) {
    // Tests only the characters, not their order, since a line may break off anywhere. An empty
    // rest passes, which is the normal case of a file ending with a whole line.
    static constexpr std::string_view Allowed = "-0123456789 .,;:/+EInfaNAPMm";
    return rest.find_first_not_of(Allowed) == std::string_view::npos;
}

} // namespace

// Blocks may end anywhere, even inside a line: the unfinished part waits in Rest and is joined
// with the start of the next block. Lines lying wholly within one block are checked in place
// without copying. After the first bad line the remaining input is ignored.
void TRecordingCheck::Add(std::string_view bytes) {
    while (Good && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) {
            Rest.append(bytes);
            // No line of a recording comes near this; whatever it is, it is not one.
            if (Rest.size() > MaxLine)
                Good = false;
            return;
        }
        if (Rest.empty()) {
            Line(bytes.substr(0, end));
        } else {
            Rest.append(bytes.substr(0, end));
            Line(Rest);
            Rest.clear();
        }
        bytes.remove_prefix(end + 1);
    }
}

void TRecordingCheck::Line(std::string_view line) {
    // The separator line is accepted once and only at the very top. It does not set Started, so a
    // file holding nothing else is not a recording.
    if (!Started && !Separator && line == "sep=;\r") {
        Separator = true;
        return;
    }
    if (line.empty() || line.back() != '\r') {
        Good = false;
        return;
    }
    line.remove_suffix(1);
    // The prefix is compared first so that ordinary data lines skip the conversion to QString and
    // the pattern match.
    const bool start = line.substr(0, 4) == "--- " &&
                       TRecordFile::IsStartLine(QString::fromUtf8(line.data(), line.size()));
    // Uses Started as the previous lines left it: the first line must be a start line, and data
    // lines count only after one. Further start lines are fine, as an appended recording has
    // several.
    Good = start || (Started && IsDataLine(line));
    Started = true;
}

bool TRecordingCheck::Result() const {
    return Good && Started && IsCutLine(Rest);
}

bool TRecordFile::LooksLikeRecording(const QByteArray& head) {
    TRecordingCheck check;
    check.Add(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
    return check.Result();
}

// Returns true when the file may be written to, which includes a missing or empty one; reason is
// filled in only on false. A link whose target is missing does not count as a missing file and is
// refused as not regular.
bool TRecordFile::IsRecordingFile(const QString& path, QString& reason) {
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
    // Limits how much is read here. Open skips this function for a file unchanged since this
    // object closed it, so a recording that has grown beyond the limit can still be continued.
    if (info.size() > MaxCheckedSize) {
        reason = QCoreApplication::translate(
                     "TRecordFile",
                     "%1 ist größer als %2 MB und keine Aufzeichnung dieses Rekorders; sie wird "
                     "nicht überschrieben.")
                     .arg(path)
                     .arg(MaxCheckedSize / (qint64{1024} * 1024));
        return false;
    }
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = QCoreApplication::translate("TRecordFile", "%1 kann nicht gelesen werden: %2")
                     .arg(path, ReasonOf(file, errno));
        return false;
    }
    // Every byte: a file that only begins like a recording is someone else's.
    TRecordingCheck check;
    std::string block(std::size_t{1} << 20, '\0');
    for (;;) {
        errno = 0;
        const qint64 got = file.read(block.data(), static_cast<qint64>(block.size()));
        if (got < 0) {
            reason = QCoreApplication::translate("TRecordFile", "%1 kann nicht gelesen werden: %2")
                         .arg(path, ReasonOf(file, errno));
            return false;
        }
        // Stops at the end of the file or at the first bad line, so a large foreign file is
        // usually not read to its end.
        if (got == 0 || !check.Good)
            break;
        check.Add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    if (check.Result())
        return true;
    reason = QCoreApplication::translate("TRecordFile",
                                         "%1 ist keine Aufzeichnung und wird nicht überschrieben.")
                 .arg(path);
    return false;
}

// Compares device, inode, size and modification time with what Remember noted at closing. If all
// match, Open can skip reading the whole file again. On systems without these calls the answer is
// false and the full check runs.
bool TRecordFile::LeftAsItWas(const QString& path) const {
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (!Left.Valid || ::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return static_cast<std::uint64_t>(status.st_dev) == Left.Device &&
           static_cast<std::uint64_t>(status.st_ino) == Left.Inode &&
           static_cast<qint64>(status.st_size) == Left.Size &&
           static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                   status.st_mtim.tv_nsec ==
               Left.ModifiedNs &&
           S_ISREG(status.st_mode);
#else
    Q_UNUSED(path);
    return false;
#endif
}

void TRecordFile::Remember() {
    // Cleared first, so that a failed fstat leaves no outdated note behind for LeftAsItWas to
    // match.
    Left.Valid = false;
#if defined(Q_OS_UNIX)
    struct stat status {};
    if (!File.isOpen() || ::fstat(File.handle(), &status) != 0)
        return;
    Left = {true, static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino), static_cast<qint64>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 +
                status.st_mtim.tv_nsec};
#endif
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
    // Read once, so that date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("--- ") + locale.toString(now.date(), QLocale::ShortFormat) +
           QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat) +
           QStringLiteral(" ---");
}

bool TRecordFile::Open(const QString& path, bool begin) {
    // Closing first also makes Remember note the current file, so reopening the same path can pass
    // LeftAsItWas below.
    Close();
    Error.clear();
    TargetPath.clear();
    Linked = false;
    const QFileInfo named(path);
    QString target = named.absoluteFilePath();
    if (named.isSymLink()) {
        // Written where the link leads, and said so: the user named another file.
        target = named.canonicalFilePath();
        if (target.isEmpty())
            return Fail(QCoreApplication::translate(
                            "TRecordFile", "%1 ist eine Verknüpfung auf %2, das es nicht gibt.")
                            .arg(path, named.symLinkTarget()));
    }
    QString reason;
    // The content is checked before the file is opened for writing, because opening with Truncate
    // would already have emptied it.
    if (!LeftAsItWas(target) && !IsRecordingFile(target, reason))
        return Fail(reason);
    File.setFileName(target);
    // Unbuffered: a failed write shows at once, with the system's reason still in errno.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                     (begin ? QIODevice::Truncate : QIODevice::Append);
    errno = 0;
    if (!File.open(mode))
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geöffnet werden: %2"), errno);
    TargetPath = target;
    Linked = named.isSymLink();
#if defined(Q_OS_UNIX)
    // Taken from the open handle, not from the path, so StillThere can later tell whether the name
    // still leads to this very file.
    struct stat status {};
    if (::fstat(File.handle(), &status) == 0) {
        Device = static_cast<std::uint64_t>(status.st_dev);
        Inode = static_cast<std::uint64_t>(status.st_ino);
    }
#endif
    // Has to be set before CutToLastLine, which searches backwards from it.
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
            // The position just behind the line end. With 5000 bytes the first block covers 904 to
            // 5000; a line end at offset 4090 in it gives 904 + 4090 + 1 = 4995, and 5 bytes are
            // cut.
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

// Lines still waiting in Pending are dropped, not written; call Flush first to keep them. Remember
// needs the open handle, so it comes before the close.
void TRecordFile::Close() {
    Pending.clear();
    if (File.isOpen()) {
        Remember();
        File.close(); // a failure to close is of no further use to anyone
    }
}

// Takes the line without its line end. A failed write is not reported here; it stays in Error and
// shows in the result of the next Flush.
void TRecordFile::AddLine(std::string_view line) {
    Pending.append(line);
    Pending.append(LineEnd);
    if (Pending.size() >= ChunkSize)
        WritePending();
}

void TRecordFile::AddDataLine(const TRecordFormat& format, std::int64_t lineNo,
                              std::int64_t elapsedMs, double value) {
    // Formats directly into Pending, which spares a temporary string for each value.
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
    // Checked before the write, even when nothing is waiting, so a deleted file is also noticed
    // while no values arrive.
    if (!StillThere())
        return false;
    const auto size = static_cast<qint64>(Pending.size());
    errno = 0;
    const bool written = File.write(Pending.data(), size) == size;
    // Saved at once, since later calls may change errno.
    const int error = errno;
    Pending.clear();
    if (!written)
        return FailWith(
            QCoreApplication::translate("TRecordFile", "%1 kann nicht geschrieben werden: %2"),
            error);
    // Raised only after a complete write; until then Fail treats the new bytes as not belonging to
    // the file.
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
        // The file may have been closed by a failure inside AddLine or AddDataLine; that failure
        // is reported here. With no file and no error there is nothing to do and the result is
        // true.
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
    // Both texts go into a single arg call, so a "%2" within the file name is not replaced by the
    // reason.
    return Fail(what.arg(File.fileName(), ReasonOf(File, error)));
}

// Always returns false, so callers can return its result directly. Afterwards the file is closed
// and nothing is waiting.
bool TRecordFile::Fail(const QString& reason) {
    Error = reason;
    Pending.clear();
    if (File.isOpen()) {
        // Whatever part of a line reached the disk goes again; the file ends with a whole line.
        if (File.size() > GoodSize)
            File.resize(GoodSize);
        // Comes after the cut, so the noted size is the final one.
        Remember();
        File.close();
    }
    return false;
}
