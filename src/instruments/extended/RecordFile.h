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

// Whether a file's text, handed over in pieces of any size, is a recording: an optional
// "sep=;" line, a start line, then start lines and data lines in one of the recorder's
// formats. A last line cut by a failed write is allowed. Bytes only, no regular expression per
// line, so that a file of tens of megabytes is judged in a fraction of a second.
class TRecordingCheck {
public:
    // A line longer than any the recorder writes ends the check.
    static constexpr std::size_t MaxLine = 4096;

    void Add(std::string_view bytes);
    [[nodiscard]] bool Result() const;

    // False as soon as a line is not a recording's; Add then does nothing more.
    bool Good = true;

private:
    void Line(std::string_view line);

    std::string Rest;
    bool Separator = false;
    bool Started = false;
};

// The file a recorder writes: opening with the rules that protect the user's other files,
// data lines gathered in memory and written and flushed in one go, and the reason of a failure.
class TRecordFile {
public:
    // Files larger than this are emptied or appended to only when they are provably the
    // recorder's own (as it left them); reading them through would hold up the window.
    static constexpr qint64 MaxCheckedSize = qint64{64} * 1024 * 1024;

    // Only a file that does not exist, is empty or is wholly a recording may be emptied or
    // appended to; only regular files are written.
    static bool IsRecordingFile(const QString& path, QString& reason);
    // Whether a whole text is a recording (see TRecordingCheck).
    static bool LooksLikeRecording(const QByteArray& head);
    // "--- <date> <time> ---" as StartLine() writes it, in a numeric form or the user's locale.
    static bool IsStartLine(const QString& line);
    // One data line without its line end: ordinal, time in seconds with two decimals, value.
    static void AppendDataLine(std::string& out, const TRecordFormat& format, std::int64_t lineNo,
                               std::int64_t elapsedMs, double value);
    // "--- <date> <time> ---" in the user's short formats.
    static QString StartLine();

    // Begins the file anew (emptying it) or appends to it on a fresh line; false with
    // ErrorText() on failure. A refused file is never opened for writing. A symbolic link is
    // followed to the file it leads to, which Target() then names.
    bool Open(const QString& path, bool begin);
    void Close();
    [[nodiscard]] bool IsOpen() const { return File.isOpen(); }
    // The file the last successful Open writes, with every link resolved; kept after Close.
    [[nodiscard]] const QString& Target() const { return TargetPath; }
    // The name given to the last successful Open was a symbolic link.
    [[nodiscard]] bool ThroughLink() const { return Linked; }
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
    // The file at `path` is the one this recorder closed last, unchanged since.
    [[nodiscard]] bool LeftAsItWas(const QString& path) const;
    void Remember();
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
    // The file as the last close left it.
    struct TStamp {
        bool Valid = false;
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        qint64 Size = 0;
        std::int64_t ModifiedNs = 0;
    };
    TStamp Left;
    QString TargetPath;
    bool Linked = false;
};
