#pragma once

#include "instruments/base/KindOf.h"
#include "instruments/base/SampleQueue.h"
#include "instruments/extended/RecordFile.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class QLabel;

// Writes every value of its formula to a text file while the interfaces are connected. A
// second connection appends; a new instrument, a loaded project or "Werte löschen" make the
// next one begin the file anew. Shown in edit mode only.
class TQDFileRec : public TKindOf<TQDFileRec> {
    Q_OBJECT

public:
    static constexpr int IconWidth = 24;

    // Nanoseconds of a steady clock; values and recording time are taken from it.
    using TClock = std::function<std::int64_t()>;

    explicit TQDFileRec(TElementHost* host);
    ~TQDFileRec() override;

    // Replaces the steady clock, for tests that step time; set before values arrive.
    void SetClock(TClock clock);

    // On a reader thread: stores the value and queues it for the file.
    void SetValue(double value) override;
    // Writes the waiting values; leaves Changed set, so the refresh keeps calling it.
    void UpdateDisplay() override;
    void ResetValue() override;
    void StreamStart() override;
    void StreamStop() override;
    void UpdateLabels() override;
    void SourceChanged() override { UpdateLabels(); }
    void PanelResize() override;

    static const TKindInfo Info;
    static void AddKeys(TKeys& keys);
    static void AddRows(TRows& rows);

    [[nodiscard]] bool GetShowDenom() const { return ShowDenom; }
    void SetShowDenom(bool value);
    [[nodiscard]] bool GetShowSource() const { return ShowSource; }
    void SetShowSource(bool value);
    [[nodiscard]] std::string GetFileName() const { return FileName; }
    void SetFileName(const std::string& value);
    [[nodiscard]] bool GetOrdinal() const { return Format.Ordinal; }
    void SetOrdinal(bool value) { Format.Ordinal = value; }
    [[nodiscard]] bool GetTimestamp() const { return Format.Timestamp; }
    void SetTimestamp(bool value) { Format.Timestamp = value; }
    [[nodiscard]] bool GetCsvFile() const { return Format.Csv; }
    void SetCsvFile(bool value) { Format.Csv = value; }

    // The file the next start writes to.
    [[nodiscard]] QString RecordPath() const;
    [[nodiscard]] bool Started() const { return IsStarted; }
    [[nodiscard]] bool Recording() const { return File.IsOpen(); }
    // A file could not be opened or written (until the next start succeeds).
    [[nodiscard]] bool HasError() const { return !ErrorText.isEmpty(); }
    [[nodiscard]] const QString& Error() const { return ErrorText; }
    [[nodiscard]] std::uint64_t DroppedValues() const { return Values.Dropped(); }
    [[nodiscard]] const QLabel* NameLabelWidget() const { return NameLabel; }
    [[nodiscard]] const QLabel* FileLabelWidget() const { return FileLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TEntry {
        std::int64_t TickNs = 0;
        double Value = 0;
    };

    void Fail(const QString& reason);
    void ShowFileState();

    QLabel* NameLabel;
    QLabel* FileLabel;
    QLabel* Icon;
    std::string FileName;
    bool ShowSource = true;
    bool ShowDenom = true;
    TRecordFormat Format;
    bool IsStarted = false;
    // The recording's time runs (from its start, connected): set by a start, also when the
    // file failed, so that the next one continues the time column instead of going back.
    bool TimeRunning = false;
    // The file the started recording writes; another name begins a new recording.
    QString RecordingPath;
    TClock Clock;
    std::int64_t LineNo = 0;
    std::int64_t ElapsedMs = 0;
    // Time of the last data line, which no later line goes below.
    std::int64_t LastMs = 0;
    std::int64_t StartTickNs = 0;
    QString ErrorText;
    std::uint64_t ReportedDrops = 0;
    TRecordFile File;
    // Values are taken while recording, and while connected (readers start just before the
    // streams do).
    std::atomic<bool> Accepting{false};
    TSampleQueue<TEntry> Values;
};
