/*
 * Checks the terminal sheet in two ways: with bytes sent through a pseudo-terminal or a UDP socket
 * to a port's reader, and with characters, commands or cells handed straight to the view.
 * Characters and commands are collected first and shown at a Flush, so the tests flush, once or in
 * a polling loop, before they look. A change of port starts a pause in which input is discarded,
 * so tests wait for its end before sending what they expect to see.
 */
#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/PortList.h"
#include "ports/PortTestSupport.h"
#include "ports/UdpPort.h"
#include "support/WaitFor.h"
#include "views/Term.h"
#include "views/TermBox.h"
#include "views/TerminalSheet.h"

#include <QScrollBar>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace PortTest;

// The terminal view fed by real ports of a port list.
class TerminalViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sheet.resize(954, 390);
        Sheet.show(); // a hidden widget hears of its size only when shown
        Ports.SetTerminalFeed(&Sheet.Term());
        Sheet.Term().SetActive(true);
        SettlePause();
    }
    // Sheet is the last member and is destroyed first, so the ports that feed its Term are freed
    // before that, while it still exists.
    void TearDown() override { Ports.FreeAllPorts(); }

    TTermBox& Box() { return *Sheet.TermBox; }
    QTableWidget& List() { return *Sheet.CommandList; }
    // The row must exist, because item() returns null for one that does not.
    std::string Row(int row) { return List().item(row, 0)->text().toStdString(); }
    std::string Mark(int row) { return List().item(row, 1)->text().toStdString(); }
    // Flushes as the connected poll does until the display holds `cells` cells.
    bool WaitForCells(int cells) {
        // The condition runs before any waiting, so at least one Flush happens. It accepts more
        // cells than asked for; callers check the exact count afterwards to catch surplus ones.
        return WaitFor([&] {
            Sheet.Term().Flush();
            return Box().CellCount() >= cells;
        });
    }
    // Lets the pause of a port change run out.
    void SettlePause() {
        ASSERT_TRUE(WaitFor([&] { return !Sheet.Term().Paused(); }));
    }

    // Ports are built with Terminal and Sheet with Ports, which fixes this order.
    TTerminal Terminal;
    TPortList Ports;
    TTerminalSheet Sheet{Ports, nullptr};
};

TEST_F(TerminalViewTest, BytesFromAPseudoTerminalBecomeCellsWithCodesAndControlPictures) {
    TPty device;
    ASSERT_TRUE(device.Valid());
    // The list takes ownership; the pointer is borrowed and good until TearDown frees the ports.
    auto* port = static_cast<TComPort*>(Ports.Add(std::make_unique<TComPort>(Terminal)));
    port->SetPortName(QString::fromStdString(device.DevicePath()));
    // Selects the port for the view and starts the pause, which must be over before the device
    // writes, or the first bytes would be lost.
    Sheet.Term().ApplyTerminalPort();
    SettlePause();
    ASSERT_TRUE(port->Connect());
    port->StartReader();
    ASSERT_TRUE(device.Write("#1F10;\r\n"));
    // Six printable characters, CR and LF make eight cells.
    ASSERT_TRUE(WaitForCells(8));
    ASSERT_EQ(Box().CellCount(), 8);
    const std::string text = "#1F10;";
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Box().Cell(i).Code, static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]));
        EXPECT_FALSE(Box().Cell(i).IsControl);
    }
    EXPECT_EQ(Box().Cell(6).Code, 0x0D);
    EXPECT_TRUE(Box().Cell(6).IsControl);
    EXPECT_EQ(Box().Cell(6).Glyph, u'\u240D');
    EXPECT_EQ(Box().Cell(7).Code, 0x0A);
    EXPECT_EQ(Box().Cell(7).Glyph, u'\u240A');
    // The command can reach the list later than the characters reach the display, hence a second
    // wait. Numbering starts at 1 and does not count the empty row.
    ASSERT_TRUE(WaitFor([&] {
        Sheet.Term().Flush();
        return List().rowCount() == 2; // the initial empty row, then the command
    }));
    EXPECT_EQ(Row(1), "1 | '#1F10;'");
    EXPECT_EQ(Mark(1), ""); // no instrument reacted
}

TEST_F(TerminalViewTest, EveryByteIsACellAndOnlyCodesBelowSpaceAndDelArePictures) {
    struct TCase {
        std::uint8_t Code;
        bool Control;
        char16_t Glyph;
    };
    // Pairs on both sides of each border: 0x1F and 0x20, then 0x7E, 0x7F and 0x80. Codes from 0x80
    // up count as ordinary characters, and those carry glyph 0.
    const TCase cases[] = {
        {0x00, true, u'\u2400'}, {0x1F, true, u'\u241F'}, {0x20, false, 0},
        {0x7E, false, 0},        {0x7F, true, u'\u2421'}, {0x80, false, 0},
        {0xA0, false, 0},        {0xE4, false, 0},        {0xFF, false, 0},
    };
    // Appended one char at a time, so the zero byte stays in the string instead of ending it.
    std::string bytes;
    for (const TCase& c : cases)
        bytes += static_cast<char>(c.Code);
    Sheet.Term().AddChars(bytes); // as a reader thread hands them over
    ASSERT_TRUE(WaitForCells(static_cast<int>(bytes.size())));
    ASSERT_EQ(Box().CellCount(), static_cast<int>(bytes.size()));
    for (int i = 0; i < Box().CellCount(); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.Code));
        EXPECT_EQ(Box().Cell(i).Code, c.Code);
        EXPECT_EQ(Box().Cell(i).IsControl, c.Control);
        EXPECT_EQ(Box().Cell(i).Glyph, c.Glyph);
    }
}

TEST_F(TerminalViewTest, AUdpDatagramEndsWithABackslashCell) {
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());
    auto* port = static_cast<TUDPPort*>(Ports.Add(std::make_unique<TUDPPort>(Terminal)));
    port->SetLocalIp(QStringLiteral("127.0.0.1"));
    // Port 0 lets the system pick a free one; BoundPort tells which after Connect.
    port->SetLocalPort(QStringLiteral("0"));
    port->SetClientIp(QStringLiteral("127.0.0.1"));
    port->SetClientPort(QString::number(device.Port()));
    Sheet.Term().ApplyTerminalPort();
    SettlePause();
    ASSERT_TRUE(port->Connect());
    port->StartReader();
    ASSERT_TRUE(device.SendTo(port->BoundPort(), "#2F1;"));
    // "#2F1;" fills cells 0 to 4, and the end mark is the sixth cell.
    ASSERT_TRUE(WaitForCells(6));
    ASSERT_EQ(Box().CellCount(), 6);
    EXPECT_EQ(Box().Cell(4).Code, ';');
    EXPECT_EQ(Box().Cell(5).Code, '\\');
}

TEST_F(TerminalViewTest, WithTheTerminalInactiveNothingIsFed) {
    TPty device;
    ASSERT_TRUE(device.Valid());
    auto* port = static_cast<TComPort*>(Ports.Add(std::make_unique<TComPort>(Terminal)));
    port->SetPortName(QString::fromStdString(device.DevicePath()));
    Sheet.Term().SetActive(false);
    EXPECT_FALSE(port->ShowInTerminal.load());
    ASSERT_TRUE(port->Connect());
    port->StartReader();
    ASSERT_TRUE(device.Write("#3F5;"));
    // The decoded value proves that the frame arrived, so an empty display means it was withheld
    // and not merely late.
    ASSERT_TRUE(WaitUntil([&] { return Terminal.ChannelValue(3) == 5; }));
    Sheet.Term().Flush();
    EXPECT_EQ(Box().CellCount(), 0);
    EXPECT_EQ(List().rowCount(), 1);
}

TEST_F(TerminalViewTest, The52ndCommandPushesTheFirstOutAndDropsAreCounted) {
    TTerm& term = Sheet.Term();
    // Removes the initial empty row, so that the row counts below cover commands only.
    term.ClearTerminal();
    for (int i = 1; i <= 52; ++i) {
        term.AddCommand("'#" + std::to_string(i) + "F1;'", i % 2 == 0);
        term.Flush();
    }
    ASSERT_EQ(List().rowCount(), TTerm::MaxRows);
    // The list holds 51 rows, so commands 2 to 52 remain. Even numbers were added with the flag
    // set, which shows as "x".
    EXPECT_EQ(Row(0), "2 | '#2F1;'");
    EXPECT_EQ(Mark(0), "x");
    EXPECT_EQ(Row(50), "52 | '#52F1;'");

    // Between two flushes more commands arrive than the list can show.
    for (int i = 53; i <= 152; ++i)
        term.AddCommand("'#1F1;'", true);
    // Of the 100 commands 53 to 152, one row goes to the notice and 50 to the newest, 103 to 152.
    // The 50 left out are 53 to 102.
    term.Flush();
    ASSERT_EQ(List().rowCount(), TTerm::MaxRows);
    EXPECT_EQ(Row(0), "… 50 Befehle ausgelassen");
    EXPECT_EQ(Row(1), "103 | '#1F1;'");
    EXPECT_EQ(Row(50), "152 | '#1F1;'");

    // Characters beyond one flush cycle's buffer leave a marked cell.
    term.AddChars(std::string(TTerm::BufferChars + 500, 'a'));
    term.Flush();
    // The 500 surplus characters are dropped and stand as a single gap cell after the full buffer.
    ASSERT_EQ(Box().CellCount(), static_cast<int>(TTerm::BufferChars) + 1);
    EXPECT_TRUE(Box().Cell(Box().CellCount() - 1).IsGap);

    term.ClearTerminal();
    EXPECT_EQ(Box().CellCount(), 0);
    EXPECT_EQ(List().rowCount(), 0);
    term.AddCommand("'#1F1;'", false);
    term.Flush();
    // Clearing also restarts the numbering, which had reached 152.
    EXPECT_EQ(Row(0), "1 | '#1F1;'");
}

TEST_F(TerminalViewTest, ChoosingAnotherPortClearsAndRestartsNumbering) {
    Ports.Add(std::make_unique<TComPort>(Terminal));
    Ports.Add(std::make_unique<TComPort>(Terminal));
    TTerm& term = Sheet.Term();
    term.ApplyTerminalPort();
    SettlePause();
    EXPECT_TRUE(Ports.At(0)->ShowInTerminal.load());
    term.AddChars("abc");
    term.AddCommand("'#1F1;'", false);
    term.Flush();
    ASSERT_EQ(Box().CellCount(), 3);

    // Both displays are empty at once, without a Flush.
    term.PortChoiceChanged(1);
    EXPECT_FALSE(Ports.At(0)->ShowInTerminal.load());
    EXPECT_TRUE(Ports.At(1)->ShowInTerminal.load());
    EXPECT_EQ(Box().CellCount(), 0);
    EXPECT_EQ(List().rowCount(), 0);
    // What the old port's reader still adds while the choice changes is discarded.
    term.AddChars("old");
    term.Flush();
    EXPECT_EQ(Box().CellCount(), 0);
    SettlePause();
    term.AddCommand("'#2F2;'", false);
    term.Flush();
    // Number 1 shows that the count started again with the new port.
    EXPECT_EQ(Row(0), "1 | '#2F2;'");
}

TEST_F(TerminalViewTest, ResizingRewrapsAllCells) {
    TTermBox& box = Box();
    box.resize(10 * TTermBox::CellWidth + TTermBox::ScrollBarWidth, 300);
    for (int i = 0; i < 95; ++i)
        box.AddCell('x');
    EXPECT_EQ(box.CellsPerLine(), 10);
    EXPECT_EQ(box.LineCount(), 10);
    // The 13 spare pixels are less than a cell and add none: 95 cells at 20 per line make 5 lines.
    box.resize(20 * TTermBox::CellWidth + 13 + TTermBox::ScrollBarWidth, 300);
    EXPECT_EQ(box.CellsPerLine(), 20);
    EXPECT_EQ(box.LineCount(), 5);
    // Ten 30-pixel lines are visible, so five need no scrolling; ten at the old width did.
    EXPECT_FALSE(box.ScrollBar()->isEnabled());
    box.resize(5 * TTermBox::CellWidth + TTermBox::ScrollBarWidth, 300);
    EXPECT_EQ(box.LineCount(), 19);
    EXPECT_TRUE(box.ScrollBar()->isEnabled());
    // One step more than the 9 that would bring the last line into view. By the same sum ten lines
    // give a maximum of 1, so they already scroll.
    EXPECT_EQ(box.ScrollBar()->maximum(), 19 - 10 + 1);
}

TEST_F(TerminalViewTest, TheDisplayKeeps200LinesAtMost) {
    TTermBox& box = Box();
    box.resize(10 * TTermBox::CellWidth + TTermBox::ScrollBarWidth, 300);
    // 2500 cells make 250 lines of ten, 50 too many. Each line starts with '0', so a cut inside a
    // line would leave another digit in front.
    for (int i = 0; i < 2500; ++i)
        box.AddCell(static_cast<std::uint8_t>('0' + i % 10));
    EXPECT_EQ(box.LineCount(), TTermBox::MaxLines);
    // Whole lines went: the first cell shown is still the start of a line.
    EXPECT_EQ(box.Cell(0).Code, '0');
    EXPECT_LE(box.CellCount(), TTermBox::MaxLines * 10);
}

} // namespace
