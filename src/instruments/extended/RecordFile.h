#pragma once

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
    // Only a file that does not exist, is empty or is itself a recording (its first line is
    // "sep=;" or begins with "--- ") may be emptied; only regular files are written.
    static bool MayEmpty(const QString& path, QString& reason);
    // One data line without its line end: ordinal, time in seconds with two decimals, value.
    static void AppendDataLine(std::string& out, const TRecordFormat& format, std::int64_t lineNo,
                               std::int64_t elapsedMs, double value);
    // "--- <date> <time> ---" in the user's short formats.
    static QString StartLine();

    // Begins the file anew (emptying it) or appends to it; false with ErrorText() on failure.
    bool Open(const QString& path, bool begin);
    void Close();
    [[nodiscard]] bool IsOpen() const { return File.isOpen(); }
    [[nodiscard]] const QString& ErrorText() const { return Error; }

    // Adds a line (its CR LF is added here); written at the next Flush or when enough gathered.
    void AddLine(std::string_view line);
    void AddDataLine(const TRecordFormat& format, std::int64_t lineNo, std::int64_t elapsedMs,
                     double value);
    // Writes what is gathered and hands it to the disk; false with ErrorText() on failure, and
    // the file is closed then.
    bool Flush();

private:
    bool WritePending();
    bool Fail(const QString& reason);

    static constexpr std::size_t ChunkSize = 1 << 16;
    QFile File;
    QString Error;
    std::string Pending;
};
