/*
 * Checks the TQDBargraph instrument: how a value becomes lit segments, how marks and caption
 * change its size, and how the mode decides whether values or the mouse move the bar. A value goes
 * through SetValue and UpdateDisplay to BarPos, a fraction of the scale, and the painted segments
 * are read from a grabbed picture of the bar. The pixel tests rest on the default layout of 38 by
 * 88 pixels with segments 8 pixels apart, so a change to that layout moves their probes.
 */
#include "InstrumentFixture.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/measuring/QDBargraph.h"

#include <QImage>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace {

using BargraphTest = InstrumentTest;

QRgb Rgb(TColor colour) {
    return ToQColor(colour).rgb();
}

// Values beyond the scale stop at its ends: 130 lights 10 segments and -5 none. The pixel layout
// adds up as 5 + 10 * 6 + 9 * 2 + 5 = 88.
TEST_F(BargraphTest, SegmentsLightFromTheMinimumEndUpToTheValue) {
    struct Case {
        bool vertical;
        double value; // on 0..100
        int lit;
    };
    // 10 segments; 45 % rounds to 4 lit (ties to even), 55 % to 6.
    const Case cases[] = {
        {true, 50, 5},   {true, 45, 4},  {true, 55, 6},  {true, 0, 0},
        {true, 130, 10}, {false, 30, 3}, {false, 45, 4}, {false, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " value " << c.value);
        auto* bar = new TQDBargraph(Sheet.get());
        bar->SetOrientation(c.vertical ? 1 : 0);
        bar->SetValue(c.value);
        bar->UpdateDisplay();
        const QImage image = bar->Bar()->grab().toImage();
        // 88 pixels long, 5 clearance at each end, 10 segments of 6 with gaps of 2.
        ASSERT_EQ(c.vertical ? image.size() : image.size().transposed(), QSize(38, 88));
        for (int k = 0; k < 10; ++k) {
            // The middle of segment k: 5 clearance, k steps of 8, then 3 into the 6 pixel segment.
            // Segment 0 is probed at 8 and segment 9 at 80.
            const int along = 5 + k * 8 + 3;
            // k counts from the top or the left. The minimum is at the bottom of a vertical bar,
            // so 4 lit segments are k = 6..9 there, but k = 0..3 on a horizontal one.
            const bool lit = c.vertical ? k >= 10 - c.lit : k < c.lit;
            const QRgb pixel = c.vertical ? image.pixel(19, along) : image.pixel(along, 19);
            EXPECT_EQ(pixel, Rgb(lit ? 0x0080FF : 0xE9E9E9)) << "segment " << k;
        }
        FreeElement(bar);
    }
}

TEST_F(BargraphTest, NoSegmentIsLitBeforeTheFirstValue) {
    for (int mode : {ModeIn, ModeOut, ModeInOut}) {
        auto* bar = new TQDBargraph(Sheet.get());
        bar->SetMode(mode);
        const QImage image = bar->Bar()->grab().toImage();
        // Runs down the middle column over the full height, so a lit segment at either end would
        // be met.
        for (int y = 0; y < image.height(); ++y)
            ASSERT_NE(image.pixel(19, y), Rgb(0x0080FF)) << "mode " << mode << " row " << y;
        FreeElement(bar);
    }
}

// Mode 0 looks at the input formula, mode 1 at the output and mode 2 at both, where one correct
// formula beside an empty one still counts as valid.
TEST_F(BargraphTest, CompileStateFollowsTheFormulasTheModeUses) {
    struct Case {
        int mode;
        const char* input;
        const char* output;
        TColor frame;
    };
    const Case cases[] = {
        {2, "", "#6", TQDElement::ValidColor},      {1, "", "#6", TQDElement::ValidColor},
        {1, "#5+", "#6", TQDElement::ValidColor},   {2, "", "", TQDElement::EmptyColor},
        {2, "#5+", "#6", TQDElement::InvalidColor}, {0, "", "#6", TQDElement::EmptyColor},
        {0, "#5", "", TQDElement::ValidColor},      {1, "#5", "#x", TQDElement::InvalidColor},
    };
    for (const Case& c : cases) {
        auto* bar = new TQDBargraph(Sheet.get());
        bar->SetMode(c.mode);
        bar->SetSource(c.input);
        bar->SetOutSource(c.output);
        Compile();
        // Marks through the call for whole sheets, not on the instrument itself. The marks are
        // taken back before the instrument is freed, so the next case starts from an unmarked
        // sheet.
        MarkAllCompileStates({Sheet.get()}, {});
        EXPECT_EQ(bar->FramePenColor(), c.frame) << c.mode << " " << c.input << " " << c.output;
        EXPECT_EQ(bar->Output()->FramePenColor(), TQDElement::DefaultFrameColor);
        UnmarkAllCompileStates({Sheet.get()});
        FreeElement(bar);
    }
}

TEST_F(BargraphTest, AMarkTooWideForTheInstrumentIsNeverCut) {
    Sheet->Widget.show();
    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetOrientation(0);
    bar->SetShowMarks(true);
    bar->SetWidth(60);
    const QLabel* mark = bar->MinLabelWidget();
    bar->SetMinScale(-98765432109876.5);
    const QString whole = "-98765432109876,5";
    const QString shown = mark->text();
    // The mark shows either the whole number or a beginning of "###", which includes an empty
    // text.
    ASSERT_TRUE(shown == whole || QString("###").startsWith(shown)) << shown.toStdString();
    // Measures the text and not the label, since a label that fits could still cut its text. It
    // must end by 60 - 6 = 54.
    EXPECT_LE(mark->x() + MeasureTextWidth(shown, mark->font()), 60 - 6);
    if (shown != whole) {
        EXPECT_EQ(mark->toolTip(), whole);
    }
}

// Value 50 lights the lower five segments. Beside them columns 4 and 3 glow and column 2 is
// background again; row 8 lies in segment 0, which is unlit.
TEST_F(BargraphTest, TheDefaultBarGlowsAroundItsLitHalfOnly) {
    auto* bar = new TQDBargraph(Sheet.get());
    EXPECT_EQ(bar->size(), QSize(50, 100));
    EXPECT_EQ(bar->Bar()->geometry(), QRect(6, 6, 38, 88));
    bar->SetValue(50);
    bar->UpdateDisplay();
    const QImage image = bar->Bar()->grab().toImage();
    const QRgb background = Rgb(0x707070);
    // Lit segments 5..9 span rows 45..84; the unlit ones have no glow.
    EXPECT_NE(image.pixel(4, 48), background);
    EXPECT_NE(image.pixel(33, 48), background);
    EXPECT_NE(image.pixel(3, 48), background);
    EXPECT_EQ(image.pixel(2, 48), background);
    EXPECT_EQ(image.pixel(4, 8), background);
    // The row above the group is blended twice: once for the group, once for its segment.
    const TColor once = BlendColor(0x0080FF, 0x707070, 0.5);
    // Row 44 is directly above segment 5, which starts at 5 + 5 * 8 = 45. The second blend takes
    // the result of the first as its base, so the order of the two matters.
    EXPECT_EQ(image.pixel(19, 44), Rgb(BlendColor(0x0080FF, once, 0.5)));
    EXPECT_EQ(image.pixel(19, 0), background);
}

// With both ends at 20 the span is zero, and dividing by it would give NaN or infinity. BarPos
// stays 0 instead, and a fraction maps back to 20.
TEST_F(BargraphTest, AnEmptyRangeLightsNothing) {
    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetMinScale(20);
    bar->SetMaxScale(20);
    for (double value : {20.0, 50.0, std::nan(""), HUGE_VAL}) {
        bar->SetValue(value);
        bar->UpdateDisplay();
        EXPECT_EQ(bar->Bar()->BarPos, 0) << value;
    }
    EXPECT_EQ(bar->FractionToValue(0.7), 20);
    const QImage image = bar->Bar()->grab().toImage();
    // Row 80 is the middle of segment 9, the one at the minimum end that lights first. If it is
    // dark, so are the others.
    EXPECT_EQ(image.pixel(19, 80), Rgb(0xE9E9E9));
}

TEST_F(BargraphTest, MarksCaptionAndTurningResizeTheInstrument) {
    Sheet->Widget.show(); // resizes from the panel reach a shown instrument at once
    auto* bar = new TQDBargraph(Sheet.get());
    bar->SetUnit("V");
    bar->SetShowUnit(true);
    bar->SetShowMarks(true);
    const QLabel* minMark = bar->MinLabelWidget();
    const QLabel* maxMark = bar->MaxLabelWidget();
    EXPECT_EQ(minMark->text(), "0V");
    EXPECT_EQ(maxMark->text(), "100V");
    // The wider of the two marks sets the extra width, plus 6; the bar itself keeps its 38 pixels.
    const int markSpace = std::max(minMark->width(), maxMark->width()) + 6;
    EXPECT_EQ(bar->width(), 50 + markSpace);
    EXPECT_EQ(bar->Bar()->width(), 38);
    EXPECT_FALSE(minMark->isHidden());
    EXPECT_FALSE(maxMark->isHidden());
    // The bar ends at 6 + 38 = 44, and the mark starts after a gap of 2.
    EXPECT_EQ(minMark->x(), 38 + 6 + 2);

    // Too short for both marks: only the minimum stays.
    bar->SetHeight(2 * 6 + 2 * 5 + 2 * minMark->height());
    EXPECT_FALSE(minMark->isHidden());
    EXPECT_TRUE(maxMark->isHidden());
    bar->SetHeight(100);
    bar->SetShowMarks(false);
    EXPECT_EQ(bar->width(), 50);
    EXPECT_TRUE(minMark->isHidden());

    // The caption grows the instrument once, whichever of name and formula is shown.
    bar->SetDenom("<i>Pegel");
    bar->SetSource("#3");
    bar->SetShowName(true);
    const int captionHeight = bar->CaptionLabelWidget()->height();
    // Name and formula share one label, so the second flag adds no further height.
    EXPECT_EQ(bar->height(), 100 + captionHeight);
    bar->SetShowSource(true);
    EXPECT_EQ(bar->height(), 100 + captionHeight);
    EXPECT_EQ(bar->CaptionLabelWidget()->text(), "<i>Pegel =#3");
    EXPECT_EQ(bar->CaptionLabelWidget()->textFormat(), Qt::PlainText);
    EXPECT_EQ(bar->Bar()->y(), 6 + captionHeight + 5);
    bar->SetShowName(false);
    bar->SetShowSource(false);
    EXPECT_EQ(bar->height(), 100);

    bar->SetOrientation(0);
    EXPECT_EQ(bar->size(), QSize(100, 50));
    EXPECT_EQ(bar->Bar()->size(), QSize(88, 38));
}

// Covers the three modes in the order 1, 0, 2 on one instrument, so BarPos must still be 0 when
// mode 0 is tried.
TEST_F(BargraphTest, ModeDecidesWhetherValuesOrTheMouseMoveTheBar) {
    auto* bar = new TQDBargraph(Sheet.get());
    Sheet->Widget.show();
    bar->SetMode(1);
    bar->SetValue(90);
    bar->UpdateDisplay();
    EXPECT_EQ(bar->Value(), 0) << "incoming values are ignored in mode 1";
    EXPECT_EQ(bar->Bar()->BarPos, 0);

    bar->SetMode(0);
    QTest::mouseClick(bar->Bar(), Qt::LeftButton, {}, QPoint(19, 10));
    EXPECT_EQ(bar->Bar()->BarPos, 0) << "the mouse does nothing in mode 0";

    // Released far beside the bar: back to the value, nothing sent.
    bar->SetMode(2);
    bar->SetValue(20);
    bar->UpdateDisplay();
    QTest::mousePress(bar->Bar(), Qt::LeftButton, {}, QPoint(19, 10));
    // Row 10 is close to the maximum end, and the bar follows at the press, before the button is
    // released.
    EXPECT_EQ(bar->Bar()->BarPos, 0.9);
    QTest::mouseRelease(bar->Bar(), Qt::LeftButton, {}, QPoint(300, 10));
    // The bar is 38 wide, so x = 300 is far outside. The position returns to 20 / 100 = 0.2.
    EXPECT_EQ(bar->Bar()->BarPos, 0.2);
    EXPECT_EQ(bar->Value(), 20);
}

} // namespace
