/*
 * Checks what a numeric display shows: value text, caption, layout, frame colour and property
 * rows. A value arrives either by SetValue followed by UpdateDisplay, or through a formula, which
 * needs Compile, then a decoded command, then RefreshTick. Tests of number texts run under both
 * decimal separators, with LocalText adapting the expected text. The layout tests set ValueText
 * and CaptionText, which give the full texts, against what the child labels hold, because a label
 * may carry a shortened form.
 */
#include "InstrumentFixture.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/measuring/QDNumericDisp.h"

#include <QImage>
#include <QLabel>

#include <cmath>

namespace {

using NumericDispTest = InstrumentTest;
// Number texts follow the decimal separator in force.
using NumericDispTextTest = InstrumentBothSeparatorsTest;

TEST_P(NumericDispTextTest, DecodedValueIsShownAtTheNextRefresh) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetSource("#5+1");
    Compile();
    ASSERT_TRUE(display->Valid);
    EXPECT_EQ(display->ValueText(), "0");

    EXPECT_TRUE(Terminal.DecodeLocked("#5F12,349;", nullptr));
    EXPECT_EQ(display->ValueText(), "0"); // painting waits for the refresh
    Terminal.RefreshTick();
    // 12,349 + 1 is 13,349, and the third place is cut off: rounding would give 13,35.
    EXPECT_EQ(display->ValueText(), LocalText("13,34"));

    // A string command on the channel does not reach a numeric formula.
    Terminal.DecodeLocked("#5SHallo;", nullptr);
    Terminal.RefreshTick();
    EXPECT_EQ(display->ValueText(), LocalText("13,34"));
}

TEST_P(NumericDispTextTest, NumberTextIsCutOrPaddedWithTheUnitBehind) {
    struct Case {
        double value;
        int decimals;
        bool fixed;
        const char* unit; // null: unit not shown
        const char* text;
    };
    // Places are cut, not rounded, so 12.349 at two places gives 12,34 and 12.5 at none gives 12.
    // The fixed flag pads with zeros, 12 becoming 12,00, and a value as large as 1e20 changes to
    // exponent form. A shown unit follows without a blank.
    const Case cases[] = {
        {12.349, 2, false, nullptr, "12,34"}, {12, 2, true, nullptr, "12,00"},
        {12.5, 2, true, nullptr, "12,50"},    {12, 0, true, nullptr, "12"},
        {12.5, 0, false, nullptr, "12"},      {1e20, 2, false, nullptr, "1E+20"},
        {12.349, 2, false, "V", "12,34V"},    {-0.5, 3, true, "mA", "-0,500mA"},
    };
    auto* display = new TQDNumericDisp(Sheet.get());
    for (const auto& c : cases) {
        // One display serves all cases, so each case sets every option; otherwise the unit or the
        // fixed flag of the case before would leak into the next text.
        display->SetDecimals(c.decimals);
        display->SetFixedDecimals(c.fixed);
        display->SetUnit(c.unit ? c.unit : "");
        display->SetShowUnit(c.unit != nullptr);
        display->SetValue(c.value);
        display->UpdateDisplay();
        EXPECT_EQ(display->ValueText(), LocalText(c.text)) << c.value;
    }
    // The last case left the unit mA and three fixed places in force. Hiding the unit is enough to
    // keep it out of the text, and the places add no zeros to NaN.
    display->SetShowUnit(false);
    display->SetValue(std::nan(""));
    display->UpdateDisplay();
    EXPECT_EQ(display->ValueText(), "NaN");
}

TEST_P(NumericDispTextTest, ResetShowsZeroWhateverTheInitialValue) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetInitValue(7);
    display->SetDecimals(2);
    display->SetFixedDecimals(true);
    display->SetValue(3);
    // The numbers tell the outcomes apart: 7 would mean that the initial value was taken, 3 that
    // nothing was reset. No UpdateDisplay follows, so ResetValue has to renew the text itself.
    display->ResetValue();
    EXPECT_EQ(display->ValueText(), LocalText("0,00"));
}

// The TEST_P cases above get their parameter here and so run once for each separator.
INSTANTIATE_FOR_BOTH_SEPARATORS(NumericDispTextTest);

TEST_F(NumericDispTest, CaptionAndLayoutFollowTheFlags) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetDenom("Temp");
    display->SetSource("#5");
    display->SetShowName(true);
    display->SetShowSource(true);
    EXPECT_EQ(display->CaptionText(), "Temp=#5=");
    display->SetShowName(false);
    EXPECT_EQ(display->CaptionText(), "#5=");

    const int f = display->GetFrameWidth();
    // The labels are fetched once and read again after later setters, so a setter has to lay out
    // the existing labels and not replace them.
    const QLabel* caption = display->CaptionLabelWidget();
    const QLabel* value = display->ValueLabelWidget();
    EXPECT_EQ(caption->x(), f + 3);
    EXPECT_EQ(value->x(), caption->x() + caption->width());
    // From left to right the row holds the frame, 3 pixels, the caption, the value directly behind
    // it, 3 pixels and the frame. The value takes whatever width the caption leaves.
    EXPECT_EQ(value->x() + value->width(), display->width() - f - 3);

    // A caption too long for the row is elided and leaves the value its room.
    display->SetDenom(std::string(32, 'W'));
    display->SetShowName(true);
    EXPECT_EQ(display->CaptionText(), QString(32, 'W') + "=#5=");
    // CaptionText stays unshortened, and the tooltip is where the user can still read it once the
    // label is elided.
    EXPECT_EQ(caption->toolTip(), display->CaptionText());
    EXPECT_EQ(value->text(), "0");
    EXPECT_GE(value->width(), MeasureTextWidth("0", value->font()));
}

// A value is shown whole, in a smaller font or as "###", never cut; the caption is elided before
// the value shrinks, and the two never overlap.
TEST_F(NumericDispTest, AValueIsNeverCutAndNeverDrawnOverTheCaption) {
    Sheet->Widget.show(); // resizes reach a shown instrument at once
    struct Case {
        double value;
        const char* source;
        int width;
    };
    const Case cases[] = {
        {12345, "#1*5/1023", 200}, {1e20, "#1*5/1023", 200}, {-12.349, "#1*5/1023", 200},
        {36.49, "#1*5/1023", 200}, {12345, "#1", 200},       {-12.349, "#1+#2+#3+#4+#5", 120},
        {1e20, "#1", 90},          {12345678, "#1", 60},     {1e20, "#1", 30},
        {1e20, "#1", 20},
    };
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetDenom("Temp");
    display->SetUnit("V");
    display->SetShowName(true);
    display->SetShowSource(true);
    display->SetShowUnit(true);
    const QLabel* caption = display->CaptionLabelWidget();
    const QLabel* label = display->ValueLabelWidget();
    // The font before anything has shrunk; a label font that differs from it later means that the
    // display has reduced the size.
    const QFont set = label->font();
    for (const Case& c : cases) {
        display->SetWidth(c.width);
        display->SetSource(c.source);
        display->SetValue(c.value);
        display->UpdateDisplay();
        const QString whole = display->ValueText();
        SCOPED_TRACE(whole.toStdString() + " beside " + c.source + " in " +
                     std::to_string(c.width));
        EXPECT_LE(caption->x() + caption->width(), label->x());
        EXPECT_LE(label->x() + label->width(), c.width - 6);
        // The mark itself is shortened in a room too small for "###".
        const QString shown = label->text();
        // Accepts "###", "##", "#" and also an empty text, because every string starts with the
        // empty one. That is why the height is checked only when something is shown.
        const bool mark = QString("###").startsWith(shown);
        ASSERT_TRUE(shown == whole || mark) << shown.toStdString();
        EXPECT_LE(MeasureTextWidth(shown, label->font()), label->width());
        if (!shown.isEmpty()) {
            EXPECT_LE(MeasureTextHeight(label->font()), label->height());
        }
        // A mark hides all the digits, so the number has to remain readable in the tooltip.
        if (mark) {
            EXPECT_EQ(label->toolTip(), whole);
        }
        // The caption is elided before the value shrinks.
        if (label->font() != set) {
            EXPECT_NE(caption->text(), display->CaptionText());
        }
    }
    // At the default size the usual values keep their size and all their digits.
    display->SetWidth(200);
    // The display was 20 pixels wide a moment ago, so this also proves that a reduced font or a
    // mark does not stick once there is room again.
    for (double value : {12345.0, -12.349, 36.49}) {
        display->SetValue(value);
        display->UpdateDisplay();
        EXPECT_EQ(label->text(), display->ValueText());
        EXPECT_EQ(label->font(), set);
    }
    // The file keeps the font that was set, not the one drawn.
    display->SetWidth(60);
    display->SetValue(1e20);
    display->UpdateDisplay();
    // A temporary display supplies the default size for the comparison; the first one never had
    // its font set.
    EXPECT_EQ(display->GetFont().Size, TQDNumericDisp(Sheet.get()).GetFont().Size);
}

TEST_F(NumericDispTest, SettersCutTextsAndIgnorePlacementsAbove9000) {
    auto* display = new TQDNumericDisp(Sheet.get());
    display->SetLeft(100);
    // A placement out of range is refused whole, not clamped: 100 stays, where clamping would give
    // 9000. The limit itself is accepted, and so are negative positions.
    display->SetLeft(9001);
    EXPECT_EQ(display->GetLeft(), 100);
    display->SetLeft(9000);
    EXPECT_EQ(display->GetLeft(), 9000);
    display->SetLeft(-5);
    EXPECT_EQ(display->GetLeft(), -5);
    display->SetWidth(9001);
    EXPECT_EQ(display->GetWidth(), 200);

    // Texts are cut to their limit instead of being refused: 40 characters become 32, 300 become
    // 255, and the 14 of the unit become 10.
    display->SetDenom(std::string(40, 'n'));
    EXPECT_EQ(display->GetDenom().size(), 32u);
    display->SetSource(std::string(300, '1'));
    EXPECT_EQ(display->GetSource().size(), 255u);
    display->SetUnit("Kilovoltampere");
    EXPECT_EQ(display->GetUnit(), "Kilovoltam");
}

// Reads one pixel of the frame, in column 2 at half height, away from the labels. The mask drops
// the alpha byte, so expected colours have to be masked in the same way.
QRgb FramePixel(TQDElement& element) {
    const QImage image = element.grab().toImage();
    return image.pixel(2, image.height() / 2) & 0xFFFFFF;
}

TEST_F(NumericDispTest, CompileStateColoursTheFrame) {
    auto* good = new TQDNumericDisp(Sheet.get());
    good->SetSource("#1*2");
    auto* bad = new TQDNumericDisp(Sheet.get());
    bad->SetSource("#1*");
    auto* empty = new TQDNumericDisp(Sheet.get());
    // Blanks alone count as no formula: the frame turns grey, not the reddish colour of a faulty
    // one.
    empty->SetSource("  ");
    Compile();
    // Marking paints the outcome of the compilation, so it has to follow Compile.
    MarkAllCompileStates({Sheet.get()}, {});

    EXPECT_EQ(FramePixel(*good), qRgb(0xAE, 0xD2, 0xAF) & 0xFFFFFF);
    EXPECT_EQ(FramePixel(*bad), qRgb(0xD3, 0xAD, 0xAD) & 0xFFFFFF);
    EXPECT_EQ(FramePixel(*empty), qRgb(0xC0, 0xC0, 0xC0) & 0xFFFFFF);

    // An invalid formula is never recalculated.
    Terminal.DecodeLocked("#1F4;", nullptr);
    Terminal.RefreshTick();
    // The command sets channel 1 to 4, and #1*2 makes 8 of it. The faulty formula uses the same
    // channel but keeps its 0.
    EXPECT_EQ(good->ValueText(), "8");
    EXPECT_EQ(bad->ValueText(), "0");

    // Colour settings hold red in the lowest byte, so 0x0000FF is red on the screen. It is
    // expected once the compile marks are removed.
    good->SetFrameColor(0x0000FF);
    UnmarkAllCompileStates({Sheet.get()});
    EXPECT_EQ(FramePixel(*good), qRgb(0xFF, 0, 0) & 0xFFFFFF);
}

} // namespace

namespace {

TEST_F(NumericDispTest, PropertyRowsListEverySettingInPanelOrder) {
    // The display is a temporary that is gone after this statement, while the listing is read
    // further on. The listing therefore must not belong to a single instrument.
    const TPropertyListing* listing = TQDNumericDisp(Sheet.get()).GetListing();
    ASSERT_NE(listing, nullptr);
    std::vector<std::pair<TRowKind, std::string>> rows;
    for (const TPropertyRow& row : listing->Rows)
        rows.emplace_back(row.Kind, row.Caption);
    using K = TRowKind;
    // The order is also what the indexes below rely on: row 2 is the name and row 6 the position.
    // A row inserted above them shifts both.
    const std::vector<std::pair<TRowKind, std::string>> expected = {
        {K::Titel, "Numerische Digitalanzeige"},
        {K::Linie, ""},
        {K::ZeichenUAuswahl, "Name"},
        {K::EingangUAuswahl, "Eingang"},
        {K::ZeichenUAuswahl, "Einheit"},
        {K::Linie, ""},
        {K::IntPaar, "Position"},
        {K::IntPaar, "Abmaße"},
        {K::Linie, ""},
        {K::IntFeld, "Nachkommastellen"},
        {K::AuswahlFeld, "Feste Kommastellen"},
        {K::Linie, ""},
        {K::Font, "Schriftart"},
        {K::Farbe, "Hintergrundfarbe"},
        {K::Farbe, "Rahmenfarbe"},
        {K::IntFeld, "Rahmenbreite"},
        {K::Linie, ""},
        {K::Beschreibung, ""},
        {K::Linie, ""},
    };
    EXPECT_EQ(rows, expected);

    // The accessors act on whichever display the panel edits.
    auto* display = new TQDNumericDisp(Sheet.get());
    // Accessors take an untyped pointer, so they have to be given what Resolve returns. For a
    // widget that is no numeric display it returns null, as the last check shows.
    void* object = listing->Resolve(static_cast<TQDElement*>(display));
    ASSERT_NE(object, nullptr);
    const TPropertyRow& position = listing->Rows[6];
    position.Int1.Set(object, 0, 140);
    position.Int2.Set(object, 0, 9001); // refused by the setter
    EXPECT_EQ(display->GetLeft(), 140);
    // Int1 is the left and Int2 the top edge; the refused 9001 leaves the top at its initial 0.
    EXPECT_EQ(position.Int2.Get(object, 0), 0);
    listing->Rows[2].String.Set(object, 0, "Temp");
    // One row carries two settings, the text and the flag that shows it, and the caption needs
    // both.
    listing->Rows[2].Bool.Set(object, 0, true);
    EXPECT_EQ(display->CaptionText(), "Temp=");
    EXPECT_EQ(listing->Resolve(static_cast<QWidget*>(&Sheet->Widget)), nullptr);
}

} // namespace
