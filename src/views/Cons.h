#pragma once

#include "core/TerminalView.h"

#include <QObject>

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

class QPlainTextEdit;

// The console of channel 0. Decoding threads split each text into lines at once (under a
// short lock of its own) and keep only what the console can still show: the newest 201 lines,
// each cut to a bounded length and marked with "…" where cut. The GUI takes all of it in one
// piece, one queued hand-over however many commands arrived in between.
class TCons : public QObject, public TConsoleSink {
    Q_OBJECT

public:
    // Lines the console keeps.
    static constexpr int MaxLines = 201;
    // Characters (code points) per line; the rest of a longer line is left out.
    static constexpr std::size_t MaxLineChars = 4096;

    explicit TCons(QPlainTextEdit& memo);

    // Decoding threads.
    [[nodiscard]] bool ConsoleActive() const override {
        return IsActive.load(std::memory_order_acquire);
    }
    void ConsoleText(std::string_view text) override;

    // GUI thread.
    void SetActive(bool active) { IsActive.store(active, std::memory_order_release); }
    // Removes every line; one empty line remains.
    void ClearConsole();
    // Shows what the decoding threads collected.
    void Flush();

private:
    void AppendSegment(std::string_view segment);
    void NewLine();

    QPlainTextEdit& Memo;
    std::atomic<bool> IsActive{false};

    // Under Lock. Pieces[0] continues the console's last line, each further part is a new line.
    std::mutex Lock;
    std::deque<std::string> Pieces{std::string()};
    bool Replace = false; // so many new lines that none of the shown ones stays
    bool FlushQueued = false;
    std::size_t LineChars = 0; // of the last line, shown or pending
    bool LineCut = false;
};
