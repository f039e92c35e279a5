/*
 * Collects console text from decoding threads and hands it to a text widget in batches.
 * ConsoleText splits the text into Pieces under Lock and queues one Flush, which swaps the pieces
 * out and inserts them on the GUI thread. Pieces holds at least one string at any time the lock is
 * free, because its last entry is the line still being written. LineChars and LineCut describe
 * that line and outlive a Flush, since later text may continue it.
 */
#include "views/Cons.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The first `count` code points of the text.
std::string_view FirstCodePoints(std::string_view text, std::size_t count) {
    // Breaks at the lead byte of the code point after the last wanted one, so no character is
    // split. With a count of 2, "aéb" ends before the "b" and gives the 3 bytes of "aé".
    std::size_t at = 0;
    for (std::size_t seen = 0; at < text.size(); ++at) {
        if (!IsContinuationByte(text[at]) && seen++ == count)
            break;
    }
    return text.substr(0, at);
}

} // namespace

TCons::TCons(QPlainTextEdit& memo) : Memo(memo) {
    // The widget drops its oldest lines by itself once this count is passed, so Flush can simply
    // append.
    Memo.setMaximumBlockCount(MaxLines);
}

void TCons::ConsoleText(std::string_view text) {
    if (!ConsoleActive() || text.empty())
        return;
    const char type = text.front();
    if (type != 'F' && type != 'S' && type != 'f' && type != 's')
        return;
    const std::string_view rest = text.substr(1);
    bool queue = false;
    {
        std::lock_guard lock(Lock);
        std::size_t at = 0;
        while (at < rest.size()) {
            // The earliest line end counts, whichever kind it is: the escape "\n", CR (with a
            // following LF) or LF (with a following CR).
            const std::size_t escape = rest.find("\\n", at);
            const std::size_t cr = rest.find('\r', at);
            const std::size_t lf = rest.find('\n', at);
            const std::size_t end = std::min({escape, cr, lf});
            if (end == std::string_view::npos) {
                AppendSegment(rest.substr(at));
                break;
            }
            AppendSegment(rest.substr(at, end - at));
            NewLine();
            if (end == escape) {
                at = end + 2;
            } else {
                const char pair = end == cr ? '\n' : '\r';
                at = end + 1;
                if (at < rest.size() && rest[at] == pair)
                    ++at;
            }
        }
        // Read and set under the lock that Flush holds while it clears the flag. New text
        // therefore either joins the batch being waited for or queues another Flush.
        queue = !FlushQueued;
        FlushQueued = true;
    }
    // One hand-over for everything collected until the GUI takes it.
    if (queue)
        QMetaObject::invokeMethod(this, &TCons::Flush, Qt::QueuedConnection);
}

void TCons::AppendSegment(std::string_view segment) {
    if (segment.empty() || LineCut)
        return;
    const std::size_t count = CodePoints(segment);
    // With 4090 characters in the line and 10 more coming, 6 are kept and "…" follows. A line of
    // exactly 4096 gets no mark, and LineCut discards the rest up to the next line end.
    if (LineChars + count <= MaxLineChars) {
        Pieces.back().append(segment);
        LineChars += count;
        return;
    }
    Pieces.back().append(FirstCodePoints(segment, MaxLineChars - LineChars));
    Pieces.back().append("…");
    LineChars = MaxLineChars;
    LineCut = true;
}

void TCons::NewLine() {
    Pieces.emplace_back();
    LineChars = 0;
    LineCut = false;
    if (Pieces.size() > static_cast<std::size_t>(MaxLines)) {
        // These lines would scroll out of the console before it is drawn again.
        Pieces.pop_front();
        Replace = true;
    }
}

void TCons::ClearConsole() {
    {
        std::lock_guard lock(Lock);
        Pieces.assign(1, std::string());
        Replace = false;
        LineChars = 0;
        LineCut = false;
    }
    Memo.clear(); // one empty line remains
}

void TCons::Flush() {
    std::deque<std::string> parts;
    bool replace = false;
    {
        std::lock_guard lock(Lock);
        FlushQueued = false;
        parts.swap(Pieces);
        // AppendSegment writes to the last piece, so one must exist. LineChars and LineCut stay as
        // they are, because this empty piece continues the line now being shown.
        Pieces.emplace_back();
        replace = Replace;
        Replace = false;
    }
    if (parts.size() == 1 && parts.front().empty())
        return;
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += parts[i];
    }
    QScrollBar* bar = Memo.verticalScrollBar();
    // Asked before the insertion moves the maximum, so that a reader who has scrolled up isn't
    // pulled back to the end.
    const bool atEnd = bar->value() == bar->maximum();
    if (replace)
        Memo.clear();
    QTextCursor cursor(Memo.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if (atEnd)
        bar->setValue(bar->maximum());
}
