#pragma once

#include "ports/Framing.h"
#include "ports/TerminalFeed.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QTableWidget;
class TPortList;
class TTermBox;

// Carries the raw traffic of the terminal's port from its reader thread to the terminal view.
// Readers append to bounded buffers under a short lock and never wait for drawing; the GUI
// takes both buffers whole at each flush (every 10 ms while connected). Only the newest
// command rows can be shown, so older ones are dropped on the reader side; whatever is dropped
// is marked in the view (a "…" cell, a row that counts the left-out commands).
class TTerm : public QObject, public TTerminalFeed {
    Q_OBJECT

public:
    // Characters per flush cycle; more are dropped until the next flush.
    static constexpr std::size_t BufferChars = 1000;
    // Rows the command list keeps.
    static constexpr int MaxRows = 51;

    TTerm(TTermBox& box, QTableWidget& commandList, TPortList& ports);

    // Reader threads.
    void AddChar(char c) override;
    void AddChars(std::string_view chars) override;
    void AddCommand(std::string_view text, bool processed) override;

    // GUI thread.
    // Hands what the readers collected to the display and the command list.
    void Flush();
    // Empties the display and the list and restarts the numbering.
    void ClearTerminal();
    // Follows "Terminal aktiv" and the chosen port: only that port feeds, and only while active.
    void ApplyTerminalPort();
    void SetActive(bool active);
    [[nodiscard]] bool Active() const { return IsActive; }
    // Fills the main window's port choice with every port and applies the choice.
    void FillPortChoice(QComboBox& choice);
    // The choice's change: another port clears the view.
    void PortChoiceChanged(int index);
    [[nodiscard]] int SelectedPort() const { return Selected; }
    // Paused while the chosen port changes: what a reader still adds is discarded.
    [[nodiscard]] bool Paused() const;

signals:
    // The main window recolours the indicator around "Terminal aktiv".
    void IndicatorChanged();

private:
    // A listed command, held by value: readers fill rows without allocating.
    struct TRow {
        int Number = 0;
        bool Processed = false;
        std::uint16_t Length = 0;
        std::array<char, Framing::MaxLength + 2> Text{}; // the frame in apostrophes
    };

    void ShowCharacter(std::uint8_t c);
    void AddRows(const QStringList& texts, const std::vector<bool>& processed);
    void Pause();

    TTermBox& Box;
    QTableWidget& CommandList;
    TPortList& Ports;
    bool IsActive = false;
    int Selected = 0;
    int ShownPort = 0; // as SetTerminalPort counts: from 1, 0 for none

    // Reader side, under Lock.
    mutable std::mutex Lock;
    bool IsPaused = false;
    std::uint64_t Generation = 0;
    std::string Chars;
    std::uint64_t CharsDropped = 0;
    // The newest MaxRows rows, oldest first from RowStart.
    std::array<TRow, MaxRows> Rows;
    int RowStart = 0;
    int RowCount = 0;
    std::uint64_t RowsDropped = 0;
    int LineNumber = 0;
    std::atomic<bool> Pending{false};

    // GUI side: the buffers taken at a flush.
    std::string TakenChars;
    std::array<TRow, MaxRows> TakenRows;
    int TakenCount = 0;
};
