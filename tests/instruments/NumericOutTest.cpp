/*
 * Checks an instrument with which the user types a number and sends it: its layout, the fitting of
 * long numbers, the filter on typed keys, sending without a connection and the picture on the send
 * button. Text put in with setText bypasses the key filter, so filter tests click keys and the
 * others set the text directly. The last test runs the same size checks on the string sender,
 * which also has a send button with a glyph.
 */
#include "InstrumentFixture.h"

#include "instruments/base/GuiColor.h"
#include "instruments/base/SendGlyph.h"
#include "instruments/measuring/QDNumericOut.h"
#include "instruments/text/QDStringSend.h"
#include "monitor/SendAnim.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

using NumericOutTest = InstrumentTest;

TEST_F(NumericOutTest, ButtonIsSquareAtTheRightAndTheBoxFillsTheRest) {
    auto* out = new TQDNumericOut(Sheet.get());
    EXPECT_EQ(out->size(), QSize(200, 40));
    // With an edge of 6 on each side a height of 40 leaves 28 for the square button, which starts
    // at 200 - 6 - 28 = 166. The icon is 4 smaller, 24, and the box gets the 160 pixels from 6 to
    // 166.
    EXPECT_EQ(out->SendButtonWidget()->geometry(), QRect(166, 6, 28, 28));
    EXPECT_EQ(out->SendButtonWidget()->iconSize(), QSize(24, 24));
    EXPECT_FALSE(out->SendButtonWidget()->icon().isNull());
    EXPECT_EQ(out->ValueEditWidget()->geometry(), QRect(6, 6, 160, 28));
    EXPECT_EQ(out->ValueEditWidget()->text(), "0");

    out->SetDenom("<b>x");
    out->SetSource("#5");
    out->SetShowName(true);
    out->SetShowSource(true);
    out->SetUnit("mA");
    out->SetShowUnit(true);
    const QLabel* caption = out->CaptionLabelWidget();
    const QLabel* unit = out->UnitLabelWidget();
    // The tag has to appear literally; a label left to detect rich text would swallow it and print
    // a bold x.
    EXPECT_EQ(caption->text(), "<b>x=#5=");
    EXPECT_EQ(caption->textFormat(), Qt::PlainText);
    EXPECT_EQ(unit->textFormat(), Qt::PlainText);
    // Labels sit 3 pixels inside the edge of 6, hence 9, and the unit ends 3 before the button at
    // 166. A gap of 5 separates the box from the caption and from the unit.
    EXPECT_EQ(caption->geometry().topLeft(), QPoint(9, 9));
    EXPECT_EQ(out->ValueEditWidget()->x(), 9 + caption->width() + 5);
    EXPECT_EQ(unit->x() + unit->width(), 166 - 3);
    EXPECT_EQ(out->ValueEditWidget()->x() + out->ValueEditWidget()->width(), unit->x() - 5);

    // A caption too long for the row is elided and leaves the box room for a number.
    out->SetDenom(std::string(32, 'W'));
    EXPECT_EQ(out->CaptionText(), QString(32, 'W') + "=#5=");
    EXPECT_EQ(caption->toolTip(), out->CaptionText());
    EXPECT_LE(caption->x() + caption->width() + 5, out->ValueEditWidget()->x());
    // However long the caption, the box stays wider than four digits.
    EXPECT_GT(out->ValueEditWidget()->width(),
              QFontMetrics(out->ValueEditWidget()->font()).horizontalAdvance("0000"));
}

TEST_F(NumericOutTest, ALongNumberShrinksInTheBoxAndTheSetFontStays) {
    auto* out = new TQDNumericOut(Sheet.get());
    QLineEdit* edit = out->ValueEditWidget();
    const QFont set = edit->font();
    const TFontDesc font = out->GetFont();
    edit->setText("123456789012345678901234");
    // Setting the text alone has to trigger the fitting. QFontInfo gives the pixel size really
    // used, whereas QFont reports -1 for a font set in points.
    EXPECT_LT(QFontInfo(edit->font()).pixelSize(), QFontInfo(set).pixelSize());
    EXPECT_LT(QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->width());
    EXPECT_TRUE(edit->toolTip().isEmpty());
    // Beyond the floor the number scrolls in the box and is whole in its tooltip.
    edit->setText(QString(60, '9'));
    EXPECT_EQ(edit->toolTip(), QString(60, '9'));
    edit->setText("42");
    // The set font returns as soon as the text fits again, and the font setting itself never takes
    // on the reduced size.
    EXPECT_EQ(edit->font(), set);
    EXPECT_TRUE(edit->toolTip().isEmpty());
    EXPECT_EQ(out->GetFont(), font);
}

TEST_F(NumericOutTest, TypingTakesOnlyWhatANumberNeeds) {
    struct Case {
        bool intOnly;
        const char* typed;
        const char* shown;
    };
    // With intOnly just digits and the minus sign get through, so 1,5 becomes 15. Otherwise
    // separators and the exponent letter pass as well. The filter looks at characters and not at
    // the number as a whole, which is why 1-2 stays in the box.
    const Case cases[] = {
        {true, "1,5", "15"},   {true, "-12.e4", "-124"},
        {false, "1,5", "1,5"}, {false, "-1.5e3x;#", "-1.5e3"},
        {false, "1-2", "1-2"}, {false, "abc 7", "7"},
    };
    auto* out = new TQDNumericOut(Sheet.get());
    QLineEdit* edit = out->ValueEditWidget();
    for (const Case& c : cases) {
        out->SetIntOnly(c.intOnly);
        edit->clear();
        QTest::keyClicks(edit, c.typed);
        EXPECT_EQ(edit->text(), c.shown) << c.typed;
    }
    // The last case left a single 7. Deleting it shows that the filter lets editing keys through.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "");
}

// Reads the result of the latest send from the colour of its animation bar. Returns 0 if there is
// no animation and -1 if the colour belongs to none of the three results.
int LastNumericSend(QObject& instrument) {
    const auto anims = instrument.findChildren<TAnim*>();
    if (anims.isEmpty())
        return 0;
    const QColor colour = anims.back()->Bar()->palette().color(QPalette::Window);
    for (TSendResult kind : {TSendResult::Sent, TSendResult::NotSent, TSendResult::Invalid})
        if (colour == ToQColor(SendResultColor(kind)))
            return static_cast<int>(kind);
    return -1;
}

TEST_F(NumericOutTest, WhileDisconnectedEverySendIsRefusedAsNotConnected) {
    auto* out = new TQDNumericOut(Sheet.get());
    out->SetSource("#5");
    Compile();
    ASSERT_TRUE(out->Valid);
    // A valid number, a malformed one and an empty box give the same answer, so the connection
    // takes precedence over the judgement of the text.
    for (const char* text : {"12,3", "1-2", ""}) {
        out->ValueEditWidget()->setText(text);
        EXPECT_EQ(out->SendValue(), TSendResult::NotSent) << text;
    }
    // Enter sends too, and shows the result over the instrument.
    QTest::keyClick(out->ValueEditWidget(), Qt::Key_Return);
    EXPECT_EQ(LastNumericSend(*out), 2);
    // The three sends of the loop and the one by Enter account for the four animations.
    EXPECT_EQ(out->findChildren<TAnim*>().size(), 4);
}

// A project may make a sending instrument 9000 pixels high. Its button's picture is drawn
// at most TSendGlyph::LargestDrawn a side, however large it is shown and however often a
// setter lays the instrument out again; a button of a usual size keeps its exact icon.
TEST_F(NumericOutTest, TheSendPictureOfAnyButtonSizeIsDrawnBounded) {
    // Ties one kind to the functions that create it and fetch its button and glyph. Button and
    // Glyph cast without a check, so they may only be given an element made by the same row.
    struct TKind {
        const char* Name;
        std::function<TQDElement*()> Make;
        std::function<QPushButton*(TQDElement*)> Button;
        std::function<const TSendGlyph*(TQDElement*)> Glyph;
    };
    const TKind kinds[] = {
        {"numeric output", [this] { return new TQDNumericOut(Sheet.get()); },
         [](TQDElement* e) { return static_cast<TQDNumericOut*>(e)->SendButtonWidget(); },
         [](TQDElement* e) { return static_cast<TQDNumericOut*>(e)->SendGlyph(); }},
        {"string send", [this] { return new TQDStringSend(Sheet.get()); },
         [](TQDElement* e) { return static_cast<TQDStringSend*>(e)->SendButtonWidget(); },
         [](TQDElement* e) { return static_cast<TQDStringSend*>(e)->SendGlyph(); }},
    };
    Sheet->Widget.show(); // hidden widgets get their resize events only when shown
    for (const TKind& kind : kinds) {
        SCOPED_TRACE(kind.Name);
        TQDElement* element = kind.Make();
        element->show();
        element->SetWidth(9000);
        element->SetHeight(9000);
        QPushButton* button = kind.Button(element);
        const TSendGlyph* glyph = kind.Glyph(element);
        ASSERT_GT(button->width(), 8000);
        // Side is the size at which the picture is shown and Drawn the pixmap behind it. For the
        // numeric output the button measures 9000 - 12 = 8988 and the side 8984, while the pixmap
        // stays within its limit.
        EXPECT_EQ(glyph->Side(), button->width() - 4);
        EXPECT_LE(glyph->Drawn().width(), TSendGlyph::LargestDrawn);
        EXPECT_LE(glyph->Drawn().height(), TSendGlyph::LargestDrawn);
        EXPECT_TRUE(button->icon().isNull()); // an icon would be drawn whole at every paint
        EXPECT_TRUE(glyph->isVisibleTo(button));
        EXPECT_EQ(glyph->geometry().center(), button->rect().center());

        // The same element goes back to a usual size, because the change between glyph and icon
        // has to work in both directions. Here the pixmap is exactly as large as it is shown.
        element->SetHeight(40);
        element->SetWidth(200);
        EXPECT_FALSE(glyph->isVisibleTo(button));
        EXPECT_FALSE(button->icon().isNull());
        EXPECT_EQ(button->iconSize(), QSize(glyph->Side(), glyph->Side()));
        EXPECT_EQ(glyph->Drawn().size(), QSize(glyph->Side(), glyph->Side()));
        delete element;
    }
}

} // namespace
