#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

// How a recorder writes its data lines.
struct TRecordFormat {
    bool Ordinal = true;
    bool Timestamp = false;
    bool Csv = false;
};

// The file a recorder writes: opening with the rules that protect the user's other files,
// data lines gathered in memory and written and flushed in one go, and the reason of a failure.
class TRecordFile {
public:
    // Only a file that does not exist, is empty or is itself a recording may be emptied or
    // appended to; only regular files are written.
    static bool MayWrite(const QString& path, QString& reason);
    // Whether the beginning of a file is that of a recording: an optional "sep=;" line, a
    // start line, then start lines and data lines in one of the recorder's formats. A last line
    // cut by a failed write is allowed.
    static bool LooksLikeRecording(const QByteArray& head);
    // "--- <date> <time> ---" as StartLine() writes it, in a numeric form or the user's locale.
    static bool IsStartLine(const QString& line);
    // One data line without its line end: ordinal, time in seconds with two decimals, value.
    static void AppendDataLine(std::string& out, const TRecordFormat& format, std::int64_t lineNo,
                               std::int64_t elapsedMs, double value);
    // "--- <date> <time> ---" in the user's short formats.
    static QString StartLine();

    // Begins the file anew (emptying it) or appends to it on a fresh line; false with
    // ErrorText() on failure. A refused file is never opened for writing.
    bool Open(const QString& path, bool begin);
    void Close();
    [[nodiscard]] bool IsOpen() const { return File.isOpen(); }
    [[nodiscard]] const QString& ErrorText() const { return Error; }

    // Adds a line (its CR LF is added here); written at the next Flush or when enough gathered.
    void AddLine(std::string_view line);
    void AddDataLine(const TRecordFormat& format, std::int64_t lineNo, std::int64_t elapsedMs,
                     double value);
    // Writes what is gathered and hands it to the disk; false with ErrorText() on failure, and
    // the file is closed then, cut back to its last complete write. A file deleted or replaced
    // under the recorder is a failure too.
    bool Flush();

private:
    bool WritePending();
    bool StillThere();
    bool CutToLastLine();
    bool Fail(const QString& reason);
    bool FailWith(const QString& what, int error);

    static constexpr std::size_t ChunkSize = 1 << 16;
    QFile File;
    QString Error;
    std::string Pending;
    // Size after the last complete write: what a failed write is cut back to.
    qint64 GoodSize = 0;
    // The open file's identity, compared with the path's at each flush.
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
};
