#pragma once

#include "ReaderPort.h"

#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class TTerminal;

// Plays a capture file back as if its devices sent it again: the frames go through the
// decoder with this port's filters, in their captured order and, unless the speed is
// "as fast as possible", with their captured spacing. Commands sent to it go nowhere and are
// counted. Malformed and cut lines are skipped and counted.
class TReplayPort : public TReaderPort {
public:
    // The offered speeds; 0 plays as fast as the decoder takes the frames.
    static constexpr std::array<double, 6> Speeds{0.1, 1, 2, 10, 100, 0};
    // Nanoseconds of a steady clock; read on the reader thread.
    using TClock = std::function<std::int64_t()>;

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TReplayPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TReplayPort() override;

    // For example "Wiedergabe flug.qdcap".
    [[nodiscard]] QString Description() const override;

    // Settings; change them only while not connected.
    [[nodiscard]] QString FileName() const { return Path; }
    void SetFileName(const QString& path) { Path = path; }
    [[nodiscard]] double Speed() const { return Factor; }
    void SetSpeed(double factor) { Factor = factor > 0 ? factor : 0; }
    [[nodiscard]] bool Loop() const { return Looping; }
    void SetLoop(bool loop) { Looping = loop; }
    // The captured interfaces replayed; empty replays all.
    [[nodiscard]] QStringList Sources() const { return Chosen; }
    void SetSources(const QStringList& sources) { Chosen = sources; }
    // Replaces the steady clock, so tests step time; takes effect at the next connect.
    void SetClock(TClock clock) { Clock = std::move(clock); }

    // Playback control and figures, for the box; any thread.
    // Pausing stops the replay's clock, so the captured spacing is kept across a pause.
    void SetPaused(bool paused);
    [[nodiscard]] bool Paused() const;
    // Capture time of the last frame played and of the file's last frame, in microseconds.
    [[nodiscard]] std::int64_t PositionUs() const {
        return Position.load(std::memory_order_relaxed);
    }
    [[nodiscard]] std::int64_t DurationUs() const {
        return Duration.load(std::memory_order_relaxed);
    }
    // Share of the file played, 0 to 100.
    [[nodiscard]] int Percent() const;
    [[nodiscard]] bool Finished() const { return Done.load(std::memory_order_relaxed); }
    [[nodiscard]] std::uint64_t SkippedLines() const {
        return Skipped.load(std::memory_order_relaxed);
    }
    [[nodiscard]] std::uint64_t SentCommands() const {
        return Sent.load(std::memory_order_relaxed);
    }

    // Interfaces listed from one file at most; a real capture names a handful.
    static constexpr qsizetype MaxListedSources = 256;
    // The interfaces named in the first part of a capture file, in order of appearance, at
    // most MaxListedSources of them; `more` tells whether the file names others. Reads up to
    // a few megabytes: call it off the GUI thread.
    static QStringList ReadSources(const QString& path, bool* more = nullptr);

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;

private:
    friend class TReplayReader;

    QString Path;
    double Factor = 1;
    bool Looping = false;
    QStringList Chosen;
    TClock Clock;

    // The replay's clock: the given one less the time spent paused, held while paused.
    struct TPlayTime {
        std::int64_t Ns;
        bool Paused;
    };
    TPlayTime PlayTime() const;
    [[nodiscard]] std::int64_t Now() const;

    mutable std::mutex PauseLock;
    bool IsPaused = false;
    std::int64_t PausedAt = 0;
    std::int64_t PausedTotal = 0;
    std::atomic<std::int64_t> Position{0};
    std::atomic<std::int64_t> Duration{0};
    std::atomic<std::int64_t> ReadBytes{0};
    std::atomic<std::int64_t> FileBytes{0};
    std::atomic<bool> Done{false};
    std::atomic<std::uint64_t> Skipped{0};
    std::atomic<std::uint64_t> Sent{0};
};
