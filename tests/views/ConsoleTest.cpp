/*
 * Feeds channel-0 frames through the decoder into a console on a plain text memo and compares the
 * memo's lines with the expected ones. Receive decodes one frame and then runs the event loop,
 * because the text reaches the memo in a queued hand-over. Tests that want several frames in one
 * hand-over call the decoder directly and process events once. Each test runs once per decimal
 * separator.
 */
#include "core/Terminal.h"
#include "support/BothSeparators.h"
#include "views/Cons.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A Qt text document has at least one block, so a cleared memo gives one empty line, and a text
// that ends in a line end gives a trailing "".
std::vector<std::string> Lines(const QPlainTextEdit& memo) {
    std::vector<std::string> lines;
    for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
        lines.push_back(block.text().toStdString());
    return lines;
}

// The console as the decoder feeds it: channel-0 frames decoded by a channel table.
class ConsoleTest : public TBothSeparatorsTest {
protected:
    // The base part must run: it saves the separator that TearDown puts back and sets the one
    // Local inserts.
    void SetUp() override {
        TBothSeparatorsTest::SetUp();
        Terminal.SetConsole(&Cons);
        Cons.SetActive(true);
        Cons.ClearConsole();
    }
    bool Receive(const std::string& frame) {
        const bool processed = Terminal.DecodeLocked(frame, nullptr);
        QCoreApplication::processEvents(); // the queued hand-over
        return processed;
    }

    // Cons is built on Memo and Terminal gets a pointer to Cons, so this order destroys the users
    // before what they use.
    QPlainTextEdit Memo;
    TCons Cons{Memo};
    TTerminal Terminal;
};

TEST_P(ConsoleTest, SplitsLinesAtEveryKindOfLineEnd) {
    struct TCase {
        std::vector<std::string> Frames;
        std::vector<std::string> Shown;
    };
    // "\\n" is a backslash and an n in the frame, "\n" a real line feed; both end a line. CR LF
    // and LF CR count as one end, LF LF as two. A frame without an end leaves its line open for
    // the next frame.
    const TCase cases[] = {
        {{"#0SHello;", "#0S world\\n;"}, {"Hello world", ""}},
        {{"#0SA\\nB\\nC;"}, {"A", "B", "C"}},
        {{"#0F42;"}, {"42"}},
        {{Local("#0F12,3;")}, {Local("12,3")}},
        {{"#0F12.3;"}, {"12.3"}}, // shown as received, whatever the user's separator
        {{"#0SA\r\nB;"}, {"A", "B"}},
        {{"#0SA\n\rB;"}, {"A", "B"}},
        {{"#0SA\rB\nC;"}, {"A", "B", "C"}},
        {{"#0SA\n\nB;"}, {"A", "", "B"}},
        // The earliest line end counts, whatever its kind.
        {{"#0SA\nB\\nC;"}, {"A", "B", "C"}},
        {{"#0SA\\nB\rC;"}, {"A", "B", "C"}},
        {{"#0S\\n;", "#0SX;"}, {"", "X"}},
    };
    for (const TCase& c : cases) {
        Cons.ClearConsole();
        for (const std::string& frame : c.Frames)
            EXPECT_TRUE(Receive(frame)) << frame;
        EXPECT_EQ(Lines(Memo), c.Shown) << c.Frames.front();
    }
}

TEST_P(ConsoleTest, InactiveConsoleChangesNothingAndReportsNotProcessed) {
    Receive("#0SBefore;");
    Cons.SetActive(false);
    EXPECT_FALSE(Receive("#0SIgnored\\n;"));
    EXPECT_FALSE(Receive("#0F1;"));
    EXPECT_EQ(Lines(Memo), (std::vector<std::string>{"Before"}));
}

TEST_P(ConsoleTest, KeepsTheNewest201LinesInOneOrManyHandOvers) {
    // One hand-over per frame, then all frames before one hand-over.
    for (const bool batched : {false, true}) {
        Cons.ClearConsole();
        for (int i = 1; i <= 250; ++i) {
            const std::string frame = "#0SL" + std::to_string(i) + "\\n;";
            if (batched)
                Terminal.DecodeLocked(frame, nullptr);
            else
                Receive(frame);
        }
        // In the batched round this is where all 250 frames reach the memo. They make 251 lines
        // with the empty last one; the oldest 50 go, so L51 is first and L250 is at index 199.
        QCoreApplication::processEvents();
        const auto lines = Lines(Memo);
        ASSERT_EQ(lines.size(), 201u) << batched;
        EXPECT_EQ(lines[0], "L51") << batched;
        EXPECT_EQ(lines[199], "L250") << batched;
        EXPECT_EQ(lines[200], "") << batched;
    }
}

TEST_P(ConsoleTest, AReaderScrolledUpKeepsThePlaceAndAReaderAtTheEndFollows) {
    Memo.resize(300, 120);
    Memo.show();
    for (int i = 0; i < 60; ++i)
        Receive("#0SZeile " + std::to_string(i) + "\\n;");
    QScrollBar* bar = Memo.verticalScrollBar();
    // Makes sure that position 5 below is far from the end.
    ASSERT_GT(bar->maximum(), 20);
    EXPECT_EQ(bar->value(), bar->maximum());

    bar->setValue(5); // the user scrolled up to read
    Receive("#0SA\\nB\\nC\\n;");
    // About 64 lines stay below the limit of 201, so no dropped line shifts the text under the
    // reader.
    EXPECT_EQ(bar->value(), 5);

    bar->setValue(bar->maximum());
    const int before = bar->maximum();
    Receive("#0SD\\nE\\nF\\n;");
    // Without growth the next check would hold even if the view had not followed.
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_P(ConsoleTest, AnOverlongLineIsCutBetweenCharactersAndMarked) {
    std::string umlauts;
    for (std::size_t i = 0; i < TCons::MaxLineChars / 2 + 10; ++i)
        umlauts += "ä"; // two bytes each
    // Neither frame alone exceeds the limit in characters, only both together, so the length is
    // counted across frames.
    Receive("#0S" + umlauts + ";");
    Receive("#0S" + umlauts + "\\nnext;");
    const auto lines = Lines(Memo);
    ASSERT_EQ(lines.size(), 2u);
    const QString cut = QString::fromStdString(lines[0]);
    // The limit counts characters, not bytes; the one extra is the ellipsis.
    EXPECT_EQ(cut.size(), static_cast<qsizetype>(TCons::MaxLineChars + 1));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("ä…")));
    EXPECT_EQ(lines[1], "next");
}

INSTANTIATE_FOR_BOTH_SEPARATORS(ConsoleTest);

} // namespace
