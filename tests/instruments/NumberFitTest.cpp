/*
 * Checks how a number is fitted into a given space: it keeps its font, shrinks down to a readable
 * floor or gives way to an overflow mark. A caption beside it gives up width first, but not its
 * first character. The expected sizes are measured with the same font metrics at run time, so the
 * tests do not depend on fixed pixel widths.
 */
#include "instruments/base/NumberFit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// A size in pixels instead of points keeps the results independent of the screen resolution.
QFont PixelFont(int size) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    return font;
}

int WidthAt(const QString& text, int size) {
    return QFontMetrics(PixelFont(size)).horizontalAdvance(text);
}

int HeightAt(int size) {
    return QFontMetrics(PixelFont(size)).height();
}

TEST(NumberFit, TheReadableFloorIsSixtyPercentButNeverBelowSevenPixels) {
    // 60 percent of 20 is 12 and of 100 is 60. For 11 it is 6.6 and for 10 it is 6, so both end at
    // 7. A font of 6 pixels is already below that limit and keeps its size, since the floor never
    // enlarges a font.
    const std::pair<int, int> cases[] = {{20, 12}, {100, 60}, {11, 7}, {10, 7}, {6, 6}};
    for (const auto& [size, floor] : cases)
        EXPECT_EQ(ReadableFloor(PixelFont(size)), floor) << size;
}

TEST(NumberFit, ANumberKeepsItsFontShrinksToTheFloorOrOverflows) {
    const QString text = QStringLiteral("-12345,67V");
    constexpr int Set = 20;
    const int floor = ReadableFloor(PixelFont(Set));
    const int fullWidth = WidthAt(text, Set);
    const int fullHeight = HeightAt(Set);
    struct Case {
        const char* what;
        QString text;
        QSize room;
        // A positive size is expected exactly, and -1 accepts any size from the floor up to just
        // below the set one.
        int size; // 0: overflow
    };
    const Case cases[] = {
        {"fits exactly", text, {fullWidth, fullHeight}, Set},
        {"one pixel too narrow", text, {fullWidth - 1, fullHeight}, -1},
        {"one pixel too low", text, {fullWidth, fullHeight - 1}, -1},
        {"fits at the floor", text, {WidthAt(text, floor), fullHeight}, -1},
        {"narrower than at the floor", text, {WidthAt(text, floor) - 1, fullHeight}, 0},
        {"lower than at the floor", text, {fullWidth, HeightAt(floor) - 1}, 0},
        {"no room", QStringLiteral("1"), {0, 0}, 0},
        {"nothing to show", QString(), {0, 0}, Set},
    };
    for (const Case& c : cases) {
        const std::optional<QFont> fitted = FitNumberFont(c.text, c.room, PixelFont(Set));
        if (c.size == 0) {
            EXPECT_FALSE(fitted) << c.what;
            continue;
        }
        ASSERT_TRUE(fitted) << c.what;
        // QFontInfo reports the font that is really used, not just the one requested.
        const int size = QFontInfo(*fitted).pixelSize();
        if (c.size > 0)
            EXPECT_EQ(size, c.size) << c.what;
        else
            EXPECT_TRUE(size < Set && size >= floor) << c.what << ": " << size;
        // An empty text keeps the set font even without any room, so the measurements below would
        // fail for it.
        if (c.text.isEmpty())
            continue;
        const QFontMetrics metrics(*fitted);
        EXPECT_LE(metrics.horizontalAdvance(c.text), c.room.width()) << c.what;
        EXPECT_LE(metrics.height(), c.room.height()) << c.what;
    }
}

TEST(NumberFit, ALabelShowsTheNumberWholeOrTheMarkWithTheNumberAsTooltip) {
    QLabel label;
    const QFont font = PixelFont(20);
    const QString text = QStringLiteral("1E+20");
    label.resize(WidthAt(text, 20), HeightAt(20));
    ShowNumber(label, text, font);
    EXPECT_EQ(label.text(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());

    // 12 is the floor for a font of 20 pixels. One pixel less than the width needed there leaves
    // no readable size, so the mark appears.
    label.resize(WidthAt(text, 12) - 1, HeightAt(20));
    ShowNumber(label, text, font);
    EXPECT_EQ(label.text(), OverflowMark);
    EXPECT_EQ(label.toolTip(), text);
    // The tooltip needs the mouse; without one the label lets it through to the instrument.
    EXPECT_FALSE(label.testAttribute(Qt::WA_TransparentForMouseEvents));

    // The same label is used again: a number that fits must also remove the tooltip and let the
    // mouse through again.
    label.resize(1000, 100);
    ShowNumber(label, text, font);
    EXPECT_EQ(label.text(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
    EXPECT_TRUE(label.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(NumberFit, ACaptionYieldsToTheNumberButKeepsItsFirstCharacter) {
    const QFont font = PixelFont(20);
    const QString caption = QStringLiteral("Temp=#1*5/1023=");
    const int own = QFontMetrics(font).horizontalAdvance(caption);
    // The least caption is its first character followed by the ellipsis.
    const int least = QFontMetrics(font).horizontalAdvance(QStringLiteral("T\u2026"));
    struct Case {
        int room;
        int number;
        int share;
    };
    // The caption gets what the number leaves over, but at least the shortened form and at most
    // its own width. With own + 50 pixels and a number of 60, own - 10 remain. If the number needs
    // the whole row, the caption still keeps its least width. A negative number width does not
    // make the share larger than the caption.
    const Case cases[] =
        {
            {own + 50, 50, own},       {own + 50, 0, own},      {own + 50, 60, own - 10},
            {own, own, least},         {least + 5, 200, least}, {own + 50, -5, own},
            {least - 5, 0, least - 5}, // not even the first character fits: the row is the limit
        };
    for (const Case& c : cases)
        EXPECT_EQ(CaptionShare(caption, font, c.room, c.number), c.share)
            << c.room << " " << c.number;
    EXPECT_EQ(CaptionShare(QString(), font, 100, 10), 0);

    QLabel label;
    label.setFont(font);
    // Ten pixels too few force a shortened text, and the tooltip then holds the full caption.
    ShowCaption(label, caption, own - 10);
    EXPECT_TRUE(label.text().endsWith(QChar(0x2026))) << label.text().toStdString();
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(label.text()), own - 10);
    EXPECT_EQ(label.toolTip(), caption);
    // At exactly its own width the caption is shown whole, and the tooltip from the call before
    // must go.
    ShowCaption(label, caption, own);
    EXPECT_EQ(label.text(), caption);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

} // namespace
