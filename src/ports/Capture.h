#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class QFile;

// Writes every frame that the connected interfaces receive into a capture file (see
// CaptureFormat.h). Reader threads hand over the frames of one read at a time into a bounded
// buffer, after letting the decoder lock go; a writer thread of its own formats and writes
// them. When the buffer overflows (the disk cannot keep up) or a write fails, the capture
// stops with a reason and the readers go on decoding as before.
// At most one capture runs in the program at a time.
class TCapture {
public:
    enum class TState { Idle, Running, Failed };

    // Frames waiting for the writer, in bytes; more means the disk cannot keep up.
    static constexpr std::size_t DefaultBufferLimit = std::size_t{64} * 1024 * 1024;
    // The writer writes at least this often, so a crash loses at most about a second.
    static constexpr std::chrono::milliseconds WriteInterval{200};

    explicit TCapture(std::size_t bufferLimit = DefaultBufferLimit);
    TCapture(const TCapture&) = delete;
    TCapture& operator=(const TCapture&) = delete;
    ~TCapture();

    // Tries this many numbered names before it gives up.
    static constexpr int MaxNumber = 999;

    // Creates the file and starts capturing. An existing file is never written into: the name
    // gets a number, " (2)", " (3)", ..., before its extension; Path() tells the name taken.
    // False, with the reason in FailReason(), when another capture runs (then no file is
    // touched) or the file cannot be created or written.
    bool Start(const QString& path);
    // Writes what is buffered, puts it on the disk and closes the file. A failure's reason is
    // kept.
    void Stop();
    // `path` with " (number)" before its extension; `path` itself for number 1.
    [[nodiscard]] static QString NumberedName(const QString& path, int number);

    [[nodiscard]] TState State() const;
    [[nodiscard]] QString FailReason() const;
    [[nodiscard]] QString Path() const { return FilePath; }
    [[nodiscard]] std::uint64_t FramesWritten() const {
        return Written.load(std::memory_order_relaxed);
    }

    // True while a capture runs anywhere in the program; the readers' cheap test per frame.
    [[nodiscard]] static bool Active() { return GActive.load(std::memory_order_relaxed); }
    // The file the running capture writes, empty when none runs; any thread. A replay must
    // not read it: its frames would be captured into it again without end.
    [[nodiscard]] static QString RunningFile();
    // Hands over the frames of one read of the interface `source`, received at `time`.
    // `packed` holds `count` frames, each as a two-byte length (native order) and its bytes.
    static void Append(std::string_view source, std::chrono::steady_clock::time_point time,
                       std::string_view packed, std::uint32_t count);

private:
    void Push(std::string_view source, std::chrono::steady_clock::time_point time,
              std::string_view packed, std::uint32_t count);
    static std::unique_ptr<QFile> CreateFresh(const QString& path, QString& reason);
    static QString WriteReason(const QFile& file, int error);
    void Run();
    void Finish();
    void Format(const std::string& records, std::string& text) const;
    void Fail(const QString& reason);
    void Detach();

    static std::atomic<bool> GActive;

    const std::size_t BufferLimit;
    QString FilePath;
    std::unique_ptr<QFile> File;
    // The file's size after its last complete write: a failed write is cut back to it.
    qint64 GoodSize = 0;
    std::chrono::steady_clock::time_point Begin;
    std::thread Writer;

    mutable std::mutex Lock;
    std::condition_variable Wake;
    std::string Pending; // records waiting for the writer; under Lock
    bool Stopping = false;
    TState Status = TState::Idle; // under Lock
    QString Reason;               // under Lock
    std::atomic<std::uint64_t> Written{0};
};
