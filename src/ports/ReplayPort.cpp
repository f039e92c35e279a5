/*
 * Replays a capture file through the port's reader, paced by the captured timestamps. HandleInput
 * pulls frames from NextFrame, which filters and parses what NextLine cuts from a chunked buffer,
 * and arms a timer whenever it has to wait. Due times are measured on the port's play clock, which
 * stands still while paused. Reader and port share their figures through relaxed atomics and the
 * pause state through a mutex. ReadSources works apart from playback and lists the interfaces a
 * file names.
 */
#include "ReplayPort.h"

#include "Capture.h"
#include "CaptureFormat.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr qint64 ReplayChunkBytes = 1 << 20;
// A line longer than this is no capture line: skipped.
constexpr std::size_t LongestReplayLine = std::size_t{64} * 1024;
// Frames played per wake-up before sends and Stop get their turn.
constexpr int ReplayFramesPerTurn = 4096;
// The longest sleep: pausing and a stepped clock are noticed within it.
constexpr std::int64_t ReplayPollNs = 10'000'000;
// Lines read between two updates of the share played.
constexpr int ReplayProgressLines = 1024;
constexpr qint64 ReplaySourceScanBytes = 4 << 20;
// LastTime looks no further back than this; with no frame line in that tail the duration is 0.
constexpr qint64 ReplayTailBytes = qint64{64} * 1024;

std::int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString ReplayText(const char* text) {
    return QCoreApplication::translate("TReplayPort", text);
}

} // namespace

// Path, speed, looping and chosen sources are copied at construction, so playback does not read
// those port settings again. The clock, the pause state and the figures are reached through Owner,
// which must outlive the reader.
class TReplayReader : public TPortReader {
public:
    TReplayReader(TTerminal& decoder, TReplayPort& port, TTerminalFeed& feed,
                  TPortCounters& counters)
        : TPortReader(decoder, port, feed, counters), Owner(port), Path(port.Path),
          Factor(port.Factor), Looping(port.Looping) {
        for (const QString& source : port.Chosen)
            Chosen.push_back(source.toStdString());
    }
    // Stops here and not only in the base: once this destructor is done, the overrides and members
    // below are gone.
    ~TReplayReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        if (Path.isEmpty()) {
            SetOpenError(ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Keine Datei gewählt")));
            return false;
        }
        File = std::make_unique<QFile>(Path);
        switch (RegularFile::OpenForReading(*File)) {
        case RegularFile::TCheck::Regular:
            break;
        case RegularFile::TCheck::Missing:
            SetOpenError(ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Datei nicht gefunden")));
            return false;
        case RegularFile::TCheck::NotRegular:
            SetOpenError(ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Keine gewöhnliche Datei")));
            return false;
        case RegularFile::TCheck::Unreadable:
            SetOpenError(ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Datei nicht lesbar")));
            return false;
        }
        if (IsBeingCaptured()) {
            SetOpenError(ReplayText(
                QT_TRANSLATE_NOOP("TReplayPort", "In diese Datei schreibt gerade der Mitschnitt")));
            return false;
        }
        const QByteArray head = File->read(64);
        switch (CaptureFormat::CheckHead(std::string_view(head.constData(), head.size()))) {
        case CaptureFormat::THeadCheck::Capture:
            break;
        case CaptureFormat::THeadCheck::Newer:
            SetOpenError(ReplayText(QT_TRANSLATE_NOOP(
                "TReplayPort", "Der Mitschnitt stammt von einer neueren Programmversion")));
            return false;
        case CaptureFormat::THeadCheck::Other:
            SetOpenError(
                ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Die Datei ist kein Mitschnitt")));
            return false;
        }
        // The size is taken once, as the base for Percent. The figures are reset on opening, not
        // on closing, so those of a finished replay stay readable until the next one.
        Owner.FileBytes.store(File->size(), std::memory_order_relaxed);
        Owner.Duration.store(LastTime(), std::memory_order_relaxed);
        Owner.Position.store(0, std::memory_order_relaxed);
        Owner.ReadBytes.store(0, std::memory_order_relaxed);
        Owner.Done.store(false, std::memory_order_relaxed);
        Owner.Skipped.store(0, std::memory_order_relaxed);
        Owner.Sent.store(0, std::memory_order_relaxed);
        // Must follow the head check and LastTime, which both leave the file position elsewhere.
        Rewind();
        Tick = std::make_unique<QTimer>();
        Tick->setSingleShot(true);
        Tick->setTimerType(Qt::PreciseTimer);
        // The slot is empty on purpose: the timer only has to wake the event loop, and the playing
        // is done in HandleInput.
        QObject::connect(Tick.get(), &QTimer::timeout, [] {});
        return true;
    }

    // Plays the frames that are due and returns. Each return arms the timer again, except when the
    // replay is done or a stop was requested.
    void HandleInput() override {
        if (Owner.Done.load(std::memory_order_relaxed))
            return;
        // Read once per turn: a frame falling due during the turn waits for the next one.
        const auto [now, paused] = Owner.PlayTime();
        if (paused) {
            Arm(ReplayPollNs);
            return;
        }
        for (int played = 0; played < ReplayFramesPerTurn; ++played) {
            // A frame that was read but is not due yet stays in Line across wake-ups, so it is
            // neither lost nor read twice.
            if (!HaveLine && !NextFrame())
                return;
            if (Factor > 0) {
                // The first frame of a pass is due at once and anchors the rest: T0 is its capture
                // time, Base the play time at that moment.
                if (!T0) {
                    T0 = Line.Us;
                    Base = now;
                }
                // Microseconds become nanoseconds, divided by the speed: a frame 500,000 us after
                // T0 at speed 2 is due 250,000,000 ns after Base. Counting from the anchor, not
                // from the previous frame, keeps delays from adding up. A timestamp before T0 is
                // due at once.
                const auto due = Base + static_cast<std::int64_t>(
                                            static_cast<double>(Line.Us - *T0) * 1000.0 / Factor);
                if (now < due) {
                    Arm(std::min(due - now, ReplayPollNs));
                    return;
                }
            }
            HaveLine = false;
            PlayedInPass = true;
            CountBytes(Line.Frame.size());
            if (ReadsLines())
                DeliverLine(Line.Frame); // a line captured from a port that reads lines
            else
                Deliver(Line.Frame);
            Owner.Position.store(Line.Us, std::memory_order_relaxed);
            if (StopRequested())
                return;
        }
        // The turn's quota is used up with more perhaps due: come back at once, after the event
        // loop has had its turn.
        Arm(0);
    }

    // Reports success although nothing is sent; the command only shows up in the count.
    bool WriteDevice(std::string_view /*text*/) override {
        Owner.Sent.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    void CloseDevice() override {
        Tick.reset();
        File.reset();
    }

private:
    // Its frames would go into the capture again and again: the file would never end.
    bool IsBeingCaptured() const {
        const QString captured = TCapture::RunningFile();
        if (captured.isEmpty())
            return false;
        // Canonical paths see through symbolic links and relative names. They are empty for a
        // missing file, hence the test: two missing files would otherwise compare equal.
        const QString mine = QFileInfo(Path).canonicalFilePath();
        return !mine.isEmpty() && mine == QFileInfo(captured).canonicalFilePath();
    }

    // Wakes the thread's event loop after `ns` (0: at once).
    void Arm(std::int64_t ns) {
        // Rounded up to whole milliseconds, so 1 ns gives 1 ms and 1,500,000 ns gives 2 ms.
        // Rounding down would wake too early and spin through zero-length sleeps until the frame
        // is due.
        Tick->start(std::chrono::milliseconds((ns + 999'999) / 1'000'000));
    }

    // Starts a pass, the first or a repeated one. Dropping T0 makes the pass anchor its timing
    // anew; the total of skipped lines carries on.
    void Rewind() {
        File->seek(0);
        Buffer.clear();
        At = 0;
        Consumed = 0;
        AtEnd = false;
        HaveLine = false;
        T0.reset();
        std::string_view line;
        NextLine(line); // the header
    }

    // The next complete line; false at the end of the file. A cut last line is skipped and
    // counted.
    bool NextLine(std::string_view& line) {
        // The returned view points into Buffer and holds only until the next call, which may erase
        // or refill it.
        for (;;) {
            const std::size_t end = Buffer.find('\n', At);
            if (end != std::string::npos) {
                line = std::string_view(Buffer).substr(At, end - At);
                // The newline counts too: with At 0 and the newline at 9, the line has 9
                // characters and Consumed grows by 10.
                Consumed += static_cast<std::int64_t>(end + 1 - At);
                At = end + 1;
                return true;
            }
            if (AtEnd) {
                if (At < Buffer.size()) {
                    Consumed += static_cast<std::int64_t>(Buffer.size() - At);
                    Owner.Skipped.fetch_add(1, std::memory_order_relaxed);
                    At = Buffer.size();
                }
                return false;
            }
            // Only the unfinished line is kept, so memory does not grow with the file.
            Buffer.erase(0, At);
            At = 0;
            if (Buffer.size() > LongestReplayLine) {
                // Not a capture line: drop what is there and the rest of it.
                Consumed += static_cast<std::int64_t>(Buffer.size());
                Buffer.clear();
                SkippingLong = true;
            }
            // Reads straight into the string's tail, then trims to what came. A read error (-1)
            // adds nothing and ends the file just as 0 does.
            const std::size_t had = Buffer.size();
            Buffer.resize(had + static_cast<std::size_t>(ReplayChunkBytes));
            const qint64 got = File->read(Buffer.data() + had, ReplayChunkBytes);
            Buffer.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
            if (got <= 0)
                AtEnd = true;
            // The start of an overlong line is gone already; now drop up to its newline. Without
            // one, keep reading, or at the end of the file drop everything. It is counted once
            // here, and the emptied buffer keeps the end branch above from counting it again.
            if (SkippingLong) {
                const std::size_t end = Buffer.find('\n');
                if (end == std::string::npos && !AtEnd)
                    continue;
                Owner.Skipped.fetch_add(1, std::memory_order_relaxed);
                const std::size_t cut = end == std::string::npos ? Buffer.size() : end + 1;
                Consumed += static_cast<std::int64_t>(cut);
                Buffer.erase(0, cut);
                SkippingLong = false;
            }
        }
    }

    bool IsChosen(const std::string& source) {
        if (Chosen.empty())
            return true;
        // Neighbouring lines often share a source, so the last answer is kept and the list
        // searched only on a change.
        if (source != LastSource) {
            LastSource = source;
            LastChosen = std::find(Chosen.begin(), Chosen.end(), source) != Chosen.end();
        }
        return LastChosen;
    }

    // Reads up to the next frame to play; false when there is none (yet).
    bool NextFrame() {
        std::string_view line;
        for (;;) {
            if (!NextLine(line)) {
                Owner.ReadBytes.store(Consumed, std::memory_order_relaxed);
                // Another pass needs at least one frame played in this one; a file without
                // playable frames would otherwise be reread for ever.
                if (Looping && PlayedInPass) {
                    PlayedInPass = false;
                    Rewind();
                    continue;
                }
                Owner.Done.store(true, std::memory_order_relaxed);
                return false;
            }
            if (++LinesSinceProgress == ReplayProgressLines) {
                LinesSinceProgress = 0;
                Owner.ReadBytes.store(Consumed, std::memory_order_relaxed);
            }
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1); // written on another system
            // The column titles are no frame but no damage either: passed over without counting.
            // Frames of sources not chosen are treated alike below.
            if (line == CaptureFormat::Columns)
                continue;
            if (!CaptureFormat::ParseLine(line, Line)) {
                Owner.Skipped.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            if (!IsChosen(Line.Source))
                continue;
            HaveLine = true;
            return true;
        }
    }

    // The time of the file's last complete frame line, from its tail.
    std::int64_t LastTime() {
        // Looks at all sources, so with some left out the position may end short of the duration.
        // Moves the file position.
        const qint64 size = File->size();
        const qint64 from = std::max<qint64>(0, size - ReplayTailBytes);
        File->seek(from);
        const QByteArray tail = File->read(size - from);
        const std::string_view text(tail.constData(), static_cast<std::size_t>(tail.size()));
        CaptureFormat::TLine line;
        std::size_t end = text.rfind('\n');
        // Goes backwards line by line. Text after the last newline is a cut line and is left out:
        // in "a\nb\nc", "b" is tried first, then "a". The test for 0 keeps `end - 1` from
        // wrapping.
        while (end != std::string_view::npos && end > 0) {
            const std::size_t begin = text.rfind('\n', end - 1);
            const std::size_t start = begin == std::string_view::npos ? 0 : begin + 1;
            if (CaptureFormat::ParseLine(text.substr(start, end - start), line))
                return line.Us;
            if (begin == std::string_view::npos)
                break;
            end = begin;
        }
        return 0;
    }

    TReplayPort& Owner;
    const QString Path;
    const double Factor;
    const bool Looping;
    std::vector<std::string> Chosen;
    std::string LastSource;
    bool LastChosen = false;

    std::unique_ptr<QFile> File;
    std::unique_ptr<QTimer> Tick;
    std::string Buffer;
    std::size_t At = 0;
    // Bytes of the file used up in this pass, newlines and skipped lines included; published as
    // ReadBytes.
    std::int64_t Consumed = 0;
    bool AtEnd = false;
    bool SkippingLong = false;
    int LinesSinceProgress = 0;

    // Holds a frame waiting to be played only while HaveLine is set.
    CaptureFormat::TLine Line;
    bool HaveLine = false;
    bool PlayedInPass = false;
    // Capture time in microseconds, whereas Base is play time in nanoseconds.
    std::optional<std::int64_t> T0;
    std::int64_t Base = 0;
};

TReplayPort::TReplayPort(TTerminal& decoder, TTerminalFeed* feed) : TReaderPort(decoder, feed) {}

TReplayPort::~TReplayPort() {
    Disconnect(); // while the reader's port still exists
}

QString TReplayPort::Description() const {
    return ReplayText(QT_TRANSLATE_NOOP("TReplayPort", "Wiedergabe")) + QLatin1Char(' ') +
           QFileInfo(Path).fileName();
}

std::int64_t TReplayPort::Now() const {
    return Clock ? Clock() : SteadyNs();
}

// Paused at 100 and resumed at 400, PausedTotal grows from 0 to 300, so at 450 the play time is
// 150. Repeating the current state is ignored, since a second pause would move PausedAt.
void TReplayPort::SetPaused(bool paused) {
    const std::int64_t now = Now();
    std::lock_guard lock(PauseLock);
    if (paused == IsPaused)
        return;
    IsPaused = paused;
    if (paused)
        PausedAt = now;
    else
        PausedTotal += now - PausedAt;
}

bool TReplayPort::Paused() const {
    std::lock_guard lock(PauseLock);
    return IsPaused;
}

TReplayPort::TPlayTime TReplayPort::PlayTime() const {
    const std::int64_t now = Now();
    std::lock_guard lock(PauseLock);
    return {(IsPaused ? PausedAt : now) - PausedTotal, IsPaused};
}

int TReplayPort::Percent() const {
    const std::int64_t size = FileBytes.load(std::memory_order_relaxed);
    if (size <= 0)
        return 0;
    // 512 of 2048 bytes give 25. Clamped because the file may have grown since its size was taken.
    return static_cast<int>(
        std::clamp<std::int64_t>(ReadBytes.load(std::memory_order_relaxed) * 100 / size, 0, 100));
}

QStringList TReplayPort::ReadSources(const QString& path, bool* more) {
    if (more != nullptr)
        *more = false;
    QFile file(path);
    QStringList sources;
    if (RegularFile::OpenForReading(file) != RegularFile::TCheck::Regular)
        return sources;
    const QByteArray head = file.read(ReplaySourceScanBytes);
    const std::string_view text(head.constData(), static_cast<std::size_t>(head.size()));
    if (!CaptureFormat::IsCaptureHead(text) || text.empty())
        return sources;
    CaptureFormat::TLine line;
    std::string last;
    // Hashed, so a file of many thousand names is listed in one pass.
    std::unordered_set<std::string> seen;
    std::size_t at = 0;
    // Only lines ending in a newline are looked at, so one cut by the scan limit is left out.
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         at = end + 1, end = text.find('\n', at)) {
        if (!CaptureFormat::ParseLine(text.substr(at, end - at), line) || line.Source == last)
            continue;
        last = line.Source;
        if (!seen.insert(line.Source).second)
            continue;
        // Tested only for a name not seen before: exactly MaxListedSources names leave `more`
        // false, the next new one sets it.
        if (sources.size() == MaxListedSources) {
            if (more != nullptr)
                *more = true;
            break;
        }
        sources.append(QString::fromStdString(line.Source));
    }
    return sources;
}

std::unique_ptr<TPortReader> TReplayPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                     TPortCounters& counters) {
    return std::make_unique<TReplayReader>(decoder, *this, feed, counters);
}
