/*
 * Buffers the characters and commands of the chosen port and shows them in batches. AddChars and
 * AddCommand store under Lock and then raise Pending; Flush moves the stored data into the Taken
 * buffers under the lock and draws after releasing it, so adding never waits for drawing. Both
 * stores are bounded and count what they lose, and Flush shows those gaps. A change of the shown
 * port goes through ApplyTerminalPort, which pauses collection for one poll interval so that late
 * data of the old port is discarded.
 */
#include "views/Term.h"

#include "core/Terminal.h"
#include "ports/PortList.h"
#include "views/TermBox.h"

#include <QComboBox>
#include <QTableWidget>
#include <QTimer>

#include <vector>

TTerm::TTerm(TTermBox& box, QTableWidget& commandList, TPortList& ports)
    : Box(box), CommandList(commandList), Ports(ports) {
    Chars.reserve(BufferChars);
    TakenChars.reserve(BufferChars);
}

void TTerm::AddChar(char c) {
    AddChars(std::string_view(&c, 1));
}

void TTerm::AddChars(std::string_view chars) {
    {
        std::lock_guard lock(Lock);
        if (IsPaused)
            return;
        // Chars never grows past BufferChars, so this can't wrap below zero. With 3 places free
        // and 10 characters coming, the first 3 are kept and 7 are counted as dropped.
        const std::size_t room = BufferChars - Chars.size();
        const std::size_t taken = std::min(room, chars.size());
        Chars.append(chars.data(), taken);
        CharsDropped += chars.size() - taken;
    }
    // Raised after the data is stored. Raised earlier, it could be cleared by a Flush that finds
    // nothing yet, and the data would wait for the next addition.
    Pending.store(true, std::memory_order_release);
}

void TTerm::AddCommand(std::string_view text, bool processed) {
    if (text.empty())
        return;
    {
        std::lock_guard lock(Lock);
        if (IsPaused)
            return;
        // Counts commands that are later overwritten too, so the numbers shown jump across a gap.
        ++LineNumber;
        TRow* row = nullptr;
        // Rows is a ring. When it is full, the slot at RowStart is reused and the start moves on,
        // which makes the reused slot the newest row.
        if (RowCount == MaxRows) {
            // The oldest row could never be shown: the list keeps only the newest rows.
            row = &Rows[static_cast<std::size_t>(RowStart)];
            RowStart = (RowStart + 1) % MaxRows;
            ++RowsDropped;
        } else {
            row = &Rows[static_cast<std::size_t>((RowStart + RowCount) % MaxRows)];
            ++RowCount;
        }
        row->Number = LineNumber;
        row->Processed = processed;
        row->Length = static_cast<std::uint16_t>(std::min(text.size(), row->Text.size()));
        std::copy_n(text.begin(), row->Length, row->Text.begin());
    }
    Pending.store(true, std::memory_order_release);
}

bool TTerm::Paused() const {
    std::lock_guard lock(Lock);
    return IsPaused;
}

void TTerm::Flush() {
    if (!Pending.exchange(false, std::memory_order_acq_rel))
        return;
    std::uint64_t charsDropped = 0;
    std::uint64_t rowsDropped = 0;
    {
        std::lock_guard lock(Lock);
        // Nothing is lost by leaving with Pending already cleared: Pause emptied the buffers, and
        // additions are refused while it lasts.
        if (IsPaused)
            return;
        // TakenChars was cleared by the previous Flush, so Chars becomes empty and the two
        // reserved buffers just change places.
        TakenChars.swap(Chars);
        TakenCount = RowCount;
        for (int i = 0; i < RowCount; ++i)
            TakenRows[static_cast<std::size_t>(i)] =
                Rows[static_cast<std::size_t>((RowStart + i) % MaxRows)];
        RowStart = RowCount = 0;
        charsDropped = CharsDropped;
        rowsDropped = RowsDropped;
        CharsDropped = RowsDropped = 0;
    }
    Box.BeginUpdate();
    // The cast keeps bytes above 127 positive where char is signed: 0xE4 arrives as 228, not -28.
    // The gap cell follows the characters because AddChars drops the newest ones, whereas the ring
    // loses its oldest rows and has its notice in front.
    for (char c : TakenChars)
        ShowCharacter(static_cast<std::uint8_t>(c));
    if (charsDropped > 0)
        Box.AddGapCell();
    Box.EndUpdate();
    TakenChars.clear();

    // If 5 rows were overwritten, the notice also replaces the oldest row left and reports 6.
    // Together with the MaxRows - 1 rows after it, that is exactly as many as the list holds.
    int first = 0;
    if (rowsDropped > 0 && TakenCount >= MaxRows) {
        first = 1; // makes room for the row that tells of the gap
        ++rowsDropped;
    }
    QStringList texts;
    std::vector<bool> processed;
    if (rowsDropped > 0) {
        texts << tr("… %1 Befehle ausgelassen").arg(rowsDropped);
        processed.push_back(false);
    }
    for (int i = first; i < TakenCount; ++i) {
        const TRow& row = TakenRows[static_cast<std::size_t>(i)];
        // The command text is filled in last, so a "%1" inside it isn't taken for a placeholder.
        texts << QStringLiteral("%1 | %2")
                     .arg(row.Number)
                     .arg(QString::fromLatin1(row.Text.data(), row.Length));
        processed.push_back(row.Processed);
    }
    TakenCount = 0;
    AddRows(texts, processed);
}

void TTerm::ShowCharacter(std::uint8_t c) {
    // Codes below 32 map to the Unicode control pictures, which follow the same order: 10 becomes
    // U+240A. Code 127 stands apart at U+2421.
    if (c >= 32 && c != 127)
        Box.AddCell(c);
    else
        Box.AddControlCell(c, c == 127 ? u'\u2421' : static_cast<char16_t>(0x2400 + c));
}

void TTerm::AddRows(const QStringList& texts, const std::vector<bool>& processed) {
    if (texts.isEmpty())
        return;
    // The list keeps MaxRows rows: the oldest go in one step, the new ones come in one step.
    const int count = static_cast<int>(texts.size());
    const int overflow = CommandList.rowCount() + count - MaxRows;
    if (overflow > 0)
        CommandList.model()->removeRows(0, std::min(overflow, CommandList.rowCount()));
    // Taken after the removal, as the remaining rows have moved up. The table takes ownership of
    // the items set below.
    const int first = CommandList.rowCount();
    CommandList.model()->insertRows(first, count);
    for (int i = 0; i < count; ++i) {
        auto* item = new QTableWidgetItem(texts[i]);
        item->setFlags(Qt::ItemIsEnabled);
        CommandList.setItem(first + i, 0, item);
        auto* mark = new QTableWidgetItem(
            processed[static_cast<std::size_t>(i)] ? QStringLiteral("x") : QString());
        mark->setFlags(Qt::ItemIsEnabled);
        mark->setTextAlignment(Qt::AlignCenter);
        CommandList.setItem(first + i, 1, mark);
    }
    CommandList.scrollToBottom();
}

void TTerm::ClearTerminal() {
    {
        // What the readers collected so far belongs to the old display.
        std::lock_guard lock(Lock);
        Chars.clear();
        RowStart = RowCount = 0;
        CharsDropped = RowsDropped = 0;
        // Numbering starts again at 1 here, while Pause leaves it running.
        LineNumber = 0;
    }
    Box.Clear();
    CommandList.setRowCount(0);
}

void TTerm::Pause() {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(Lock);
        IsPaused = true;
        generation = ++Generation;
        Chars.clear();
        RowStart = RowCount = 0;
        CharsDropped = RowsDropped = 0;
    }
    // A reader that saw its port chosen just before the change may still be adding; by the
    // next poll round it has finished. Only the newest pause ends.
    QTimer::singleShot(TTerminal::PollIntervalMs, this, [this, generation] {
        std::lock_guard lock(Lock);
        // If a second pause begins before the first timer fires, that timer holds 1 against a
        // Generation of 2 and does nothing; the second one resumes collection.
        if (Generation == generation)
            IsPaused = false;
    });
}

void TTerm::SetActive(bool active) {
    IsActive = active;
    ApplyTerminalPort();
}

void TTerm::ApplyTerminalPort() {
    emit IndicatorChanged();
    // Ports are counted from 1 here and 0 means none: the choice at index 2 gives port 3, or 0
    // while the terminal is inactive. An unchanged port causes no pause, so its data keeps
    // flowing.
    const int shown = IsActive ? Selected + 1 : 0;
    if (shown != ShownPort)
        Pause();
    ShownPort = shown;
    Ports.SetTerminalPort(shown);
}

void TTerm::FillPortChoice(QComboBox& choice) {
    choice.hide();
    {
        // Clearing and refilling the box would otherwise emit index changes. The selection is kept
        // by position and falls back to 0 when the list has become too short.
        const QSignalBlocker block(&choice);
        choice.clear();
        for (int i = 0; i < Ports.Count(); ++i) {
            const QString text =
                QStringLiteral("%1: %2").arg(i + 1).arg(Ports.At(i)->Description());
            choice.addItem(text);
            choice.setItemData(i, text, Qt::ToolTipRole);
        }
        if (Selected >= Ports.Count())
            Selected = 0;
        choice.setCurrentIndex(Selected);
    }
    choice.setToolTip(choice.currentText());
    choice.show();
    ApplyTerminalPort();
}

void TTerm::PortChoiceChanged(int index) {
    if (index < 0 || index == Selected)
        return;
    Selected = index;
    // Applied before clearing: if the terminal is active, the pause is already in force, and no
    // late data of the old port can enter the emptied display.
    ApplyTerminalPort();
    ClearTerminal();
}
