/*
 * Checks the TQDAnalogDisp gauge by building one on the fixture's sheet, driving it through its
 * setters and reading geometry, label texts and grabbed pixels back. A reading goes through
 * SetValue and UpdateDisplay to the scale's NeedlePos, while SetSlider places the knob on the
 * scale directly. Expected pixels are counted from the scale's two ends, 23 and 164 at the default
 * size, so a change to border, size or rounding shifts numbers in several tests. The last test
 * listens to the property panel link instead and records which rows a mode asks for.
 */
#include "InstrumentFixture.h"

#include "instruments/base/DrawHelpers.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PanelLink.h"
#include "instruments/base/PropertyRows.h"
#include "instruments/measuring/QDAnalogDisp.h"

#include <QImage>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using AnalogDispTest = InstrumentTest;

// Colours here carry red in the low byte, so 0x0000FF is red. QColor::rgb() gives full alpha,
// which matches the opaque pixels of a grabbed widget.
QRgb RgbOf(TColor colour) {
    return ToQColor(colour).rgb();
}

// The pixel of the painted scale, as the screen would show it.
QRgb ScalePixel(const QImage& image, bool vertical, int along, int across) {
    // QImage::pixel takes x before y, so a vertical scale, whose length runs along y, swaps the
    // two arguments.
    return vertical ? image.pixel(across, along) : image.pixel(along, across);
}

// A border of 6 pixels leaves 200 - 12 = 188 by 40 - 12 = 28 for the scale. An eighth stays free
// at both ends: 188 / 8 = 23.5 and 188 * 7 / 8 = 164.5, with the fraction dropped, which makes 164
// - 23 = 141 pixels of travel.
TEST_F(AnalogDispTest, ScaleSpansTheMiddleThreeQuartersOfItsLength) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    const TAnalogDisp* scale = gauge->Scale();
    EXPECT_EQ(gauge->size(), QSize(200, 40));
    EXPECT_EQ(scale->geometry(), QRect(6, 6, 188, 28));
    EXPECT_EQ(scale->ScaleStart, 23);
    EXPECT_EQ(scale->ScaleEnd, 164);

    // Turning it keeps the scale's size: only the instrument turns around it.
    gauge->SetOrientation(1);
    EXPECT_EQ(gauge->size(), QSize(40, 200));
    EXPECT_EQ(scale->size(), QSize(28, 188));
    // The ends are counted along the scale's length, so they keep their numbers when that length
    // turns from x to y.
    EXPECT_EQ(scale->ScaleStart, 23);
    EXPECT_EQ(scale->ScaleEnd, 164);
    gauge->SetOrientation(0);
    EXPECT_EQ(gauge->size(), QSize(200, 40));

    // A caption row makes the instrument taller and leaves the scale alone.
    gauge->SetShowNumeric(true);
    EXPECT_EQ(scale->size(), QSize(188, 28));
    EXPECT_GT(gauge->height(), 40);
    // The caption row lies between the top border of 6 and a gap of 5 above the scale.
    EXPECT_EQ(scale->y(), 6 + gauge->InLabelWidget()->height() + 5);
    EXPECT_EQ(gauge->height(), scale->y() + 28 + 6);
    gauge->SetShowNumeric(false);
    EXPECT_EQ(gauge->size(), QSize(200, 40));
}

// A position is the fraction times 141, rounded, then added to 23 or taken from 164. Value 80
// gives 112.8, so 23 + 113 = 136. Values outside 0..100 stop at the ends: -20 puts the needle on
// 23, and 150 on a vertical scale on 164 - 141 = 23.
TEST_F(AnalogDispTest, NeedleAndKnobStandWhereModeAndValueSay) {
    struct Case {
        int mode;
        bool vertical;
        double value;  // input value on 0..100
        double slider; // knob fraction
        int needle;    // pixel along the scale, -1: no needle
        int knob;      // pixel along the scale, -1: no knob
    };
    // Horizontal positions count from 23 to the right, vertical ones from 164 upward; a half
    // pixel rounds to even (70.5 to 70).
    const Case cases[] = {
        {0, false, 50, 0.25, 23 + 70, -1},  {1, false, 50, 0.25, -1, 23 + 35},
        {2, false, 80, 0.25, 23 + 113, 58}, {2, false, -20, 1.0, 23, 164},
        {0, true, 50, 0.25, 164 - 70, -1},  {1, true, 50, 0.75, -1, 164 - 106},
        {2, true, 150, 0.5, 23, 164 - 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " vertical " << c.vertical << " value " << c.value);
        auto* gauge = new TQDAnalogDisp(Sheet.get());
        gauge->SetOrientation(c.vertical ? 1 : 0);
        gauge->SetMode(c.mode);
        gauge->SetValue(c.value);
        gauge->UpdateDisplay();
        // The knob takes a fraction of the scale, not a value on 0..100: 0.25 * 141 = 35.25 puts
        // it on 23 + 35 = 58.
        gauge->Scale()->SetSlider(c.slider);
        const QImage image = gauge->Scale()->grab().toImage();
        const int across = c.vertical ? image.width() : image.height();
        ASSERT_EQ(across, 28);

        // Outside the ticks (row 2) only the needle and the knob paint.
        const QRgb needle = RgbOf(0x0000FF);
        const QRgb knobFace = RgbOf(0xA4A4A4);
        const QRgb centre = RgbOf(0x606060);
        // A position of -1 has no pixel to probe; that the part is absent is left to the counts
        // below.
        if (c.needle >= 0) {
            // The probes straddle the expected position and lie near both edges, so a needle that
            // stops short of the last row fails too.
            EXPECT_EQ(ScalePixel(image, c.vertical, c.needle - 1, 2), needle);
            EXPECT_EQ(ScalePixel(image, c.vertical, c.needle + 2, across - 1), needle);
            EXPECT_EQ(ScalePixel(image, c.vertical, c.needle, 1), needle);
        }
        if (c.knob >= 0) {
            // The knob shows two colours: its face two pixels off the position, and a darker
            // centre line on the position itself, probed at half the width.
            EXPECT_EQ(ScalePixel(image, c.vertical, c.knob - 2, 2), knobFace);
            EXPECT_EQ(ScalePixel(image, c.vertical, c.knob, across / 2), centre);
        }
        // Only the needle is red, only the knob's centre line is dark grey.
        int needles = 0, knobs = 0;
        // The scan covers the whole length, on row 0 for the needle and on the middle row for the
        // knob's centre line, so a part drawn at a wrong place in a mode without it is found.
        for (int a = 0; a < (c.vertical ? image.height() : image.width()); ++a) {
            needles += ScalePixel(image, c.vertical, a, 0) == needle;
            knobs += ScalePixel(image, c.vertical, a, across / 2) == centre;
        }
        // Comparing two truth values tests both directions: the part is there when expected and
        // missing when not.
        EXPECT_EQ(needles > 0, c.needle >= 0);
        EXPECT_EQ(knobs > 0, c.knob >= 0);
        FreeElement(gauge);
    }
}

// A main interval is 141 / 4 = 35.25 pixels and a sub interval 35.25 / 5 = 7.05. With fractions
// dropped, the main ticks stand at 23, 58, 93, 128 and 164, and the first sub tick at 30.
TEST_F(AnalogDispTest, TicksAreSpacedFromTheMinimum) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(1); // no needle; the knob stands between two ticks
    // 0.12 * 141 = 16.92 puts the knob on 23 + 17 = 40, between the sub ticks at 37 and 44 and
    // away from the probed columns.
    gauge->Scale()->SetSlider(0.12);
    const QImage image = gauge->Scale()->grab().toImage();
    const QRgb tick = RgbOf(0x000000);
    // 4 main intervals over 141 pixels, 5 sub intervals each; main ticks are 3 wide.
    for (int x : {23, 23 + 35, 23 + 70, 23 + 105, 164}) {
        EXPECT_EQ(image.pixel(x, 5), tick) << x;
        EXPECT_EQ(image.pixel(x - 1, 5), tick) << x;
    }
    // Sub ticks are shorter and 2 wide; square line ends add half the width at each end.
    EXPECT_EQ(image.pixel(23 + 7, 6), tick);
    EXPECT_EQ(image.pixel(23 + 7 - 1, 6), tick);
    // Row 3 tells the two kinds of tick apart: the main tick at 23 reaches it, while at 30 the
    // white background still shows.
    EXPECT_EQ(image.pixel(23 + 7, 3), RgbOf(0xFFFFFF));
    EXPECT_EQ(image.pixel(23, 3), tick);
}

// With both ends at 50 the span is zero. Dividing by it would give NaN for 50 and an infinity for
// 10 and 1e300, and neither can become a pixel position. The fraction is therefore 0 whatever the
// value, and a fraction maps back to 50.
TEST_F(AnalogDispTest, AnEmptyRangePutsEverythingAtTheMinimum) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(2);
    gauge->SetMinScale(50);
    gauge->SetMaxScale(50);
    for (double value : {50.0, 10.0, 1e300, std::nan("")}) {
        gauge->SetValue(value);
        gauge->UpdateDisplay();
        // NaN is unequal to everything, itself included, so this also fails if the NaN input gets
        // through to NeedlePos.
        EXPECT_EQ(gauge->Scale()->NeedlePos, 0) << value;
    }
    EXPECT_EQ(gauge->ValueToFraction(70), 0);
    EXPECT_EQ(gauge->FractionToValue(0.6), 50);
    const QImage image = gauge->Scale()->grab().toImage();
    EXPECT_EQ(image.pixel(23 - 1, 0), RgbOf(0x0000FF));

    // Infinite ends are refused; a huge range still gives finite positions and values.
    gauge->SetMinScale(-std::numeric_limits<double>::infinity());
    // NaN is turned down like infinity, and a refused end keeps what it had, here 50.
    gauge->SetMaxScale(std::nan(""));
    EXPECT_EQ(gauge->GetMinScale(), 50);
    EXPECT_EQ(gauge->GetMaxScale(), 50);
    gauge->SetMinScale(-1.7e308);
    gauge->SetMaxScale(1.7e308);
    // The span is 3.4e308, beyond the largest double of about 1.8e308, so max - min overflows to
    // infinity. Worked out that way, the fraction of 0 would be 1.7e308 / infinity = 0 instead of
    // 0.5, and fraction 0 would map to 0 * infinity, which is NaN.
    EXPECT_DOUBLE_EQ(gauge->ValueToFraction(0), 0.5);
    EXPECT_TRUE(std::isfinite(gauge->FractionToValue(0)));
    EXPECT_TRUE(std::isfinite(gauge->FractionToValue(1)));
}

// The visible scale labels: their texts, and whether they overlap.
struct TShownLabels {
    std::vector<std::string> Texts;
    std::vector<QRect> Rects;
};

// Uses isHidden rather than isVisible, because a child of a sheet that is not on screen is not
// visible even when nobody has hidden it. Texts and Rects are filled together, so an index means
// the same label in both.
TShownLabels ShownLabels(const TQDAnalogDisp& gauge) {
    TShownLabels shown;
    for (const QLabel* label : gauge.ScaleLabelWidgets())
        if (!label->isHidden()) {
            shown.Texts.push_back(label->text().toStdString());
            shown.Rects.push_back(label->geometry());
        }
    return shown;
}

TEST_F(AnalogDispTest, LabelsThatWouldCollideAreLeftOutButTheMaximumIsAlwaysLabelled) {
    struct Case {
        bool vertical;
        int divisions;
        double max;
        bool thinned; // some labels must be left out
    };
    // At the default 141 pixels, 4 divisions leave about 35 pixels between labels, 50 leave under
    // 3, and 20 on a vertical scale about 7.
    const Case cases[] = {
        {false, 4, 100, false}, {false, 10, 1000, true}, {false, 50, 5000, true},
        {true, 4, 100, false},  {true, 20, 2000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical " << c.vertical << " " << c.divisions);
        auto* gauge = new TQDAnalogDisp(Sheet.get());
        gauge->SetOrientation(c.vertical ? 1 : 0);
        gauge->SetDecimals(0);
        gauge->SetMaxScale(c.max);
        gauge->SetDivisions(c.divisions);
        gauge->SetScaleLabeling(true);
        // Both ends carry a label, so 4 divisions need 5. Thinning hides widgets but keeps them in
        // the list, which is why the count holds for the thinned cases too.
        ASSERT_EQ(gauge->ScaleLabelWidgets().size(), static_cast<std::size_t>(c.divisions + 1));

        const TShownLabels shown = ShownLabels(*gauge);
        ASSERT_GE(shown.Texts.size(), 2u);
        EXPECT_EQ(shown.Texts.front(), "0");
        EXPECT_EQ(shown.Texts.back(), QString::number(c.max, 'f', 0).toStdString());
        EXPECT_EQ(shown.Texts.size() < static_cast<std::size_t>(c.divisions + 1), c.thinned);
        // Comparing neighbours is enough, since the labels follow the scale in one direction.
        for (std::size_t i = 1; i < shown.Rects.size(); ++i)
            EXPECT_FALSE(shown.Rects[i].intersects(shown.Rects[i - 1])) << shown.Texts[i];

        // The maximum's label is centred on the last tick.
        const QRect top = shown.Rects.back();
        const TAnalogDisp* scale = gauge->Scale();
        if (c.vertical) {
            // Values grow upward on a vertical scale, so the maximum sits at ScaleStart, the
            // smaller y, and not at ScaleEnd.
            EXPECT_EQ(top.y() + top.height() / 2, scale->y() + scale->ScaleStart)
                << "label " << top.height();
            EXPECT_EQ(top.x(), scale->width() + 6 + 2);
        } else {
            // A label of odd width has its centre on a half pixel, hence the division by 2.0 and
            // the tolerance of 1.
            EXPECT_NEAR(top.x() + top.width() / 2.0, scale->x() + scale->ScaleEnd, 1);
            EXPECT_EQ(top.y(), scale->y() + scale->height());
        }
        FreeElement(gauge);
    }
}

TEST_F(AnalogDispTest, CaptionsFollowModeAndFlags) {
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetDenom("<b>Temp");
    gauge->SetSource("#5");
    gauge->SetOutDenom("Soll");
    gauge->SetOutSource("#6");
    gauge->SetUnit("°C");
    gauge->SetShowName(true);
    gauge->SetShowSource(true);
    gauge->SetShowUnit(true);
    EXPECT_EQ(gauge->InLabelWidget()->text(), "<b>Temp in °C=#5");
    // Names are typed by the user. Plain text keeps "<b>" visible as typed, where QLabel's
    // automatic format could take it for markup.
    EXPECT_EQ(gauge->InLabelWidget()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(gauge->OutLabelWidget()->isHidden());

    gauge->SetShowNumeric(true);
    gauge->SetValue(21.456);
    gauge->UpdateDisplay();
    EXPECT_EQ(gauge->InLabelWidget()->text(), "<b>Temp=#5=");
    // With the number shown, the unit moves from the caption to the number. Digits past the second
    // decimal are cut, not rounded: 21.456 reads 21,45, with a decimal comma.
    EXPECT_EQ(gauge->InValueLabelWidget()->text(), "21,45°C");
    // The number fills its own background, which must stay the instrument's colour.
    gauge->SetBckGndColor(0x00FFFF);
    const QLabel* number = gauge->InValueLabelWidget();
    const QImage picture = gauge->grab().toImage();
    EXPECT_EQ(picture.pixel(number->geometry().left() + 1, number->geometry().center().y()),
              RgbOf(0x00FFFF));

    gauge->SetMode(2);
    gauge->SetShowOutName(true);
    gauge->SetShowOutSource(true);
    EXPECT_EQ(gauge->OutLabelWidget()->text(), "Soll->#6=");
    EXPECT_FALSE(gauge->OutLabelWidget()->isHidden());
    EXPECT_FALSE(gauge->OutValueLabelWidget()->isHidden());
    // The output row of mode 2 adds to the instrument and takes nothing from the scale.
    EXPECT_EQ(gauge->Scale()->size(), QSize(188, 28));

    // A reading above the range pins the needle; the number still tells the truth.
    gauge->SetValue(250);
    gauge->UpdateDisplay();
    EXPECT_EQ(gauge->Scale()->NeedlePos, 1);
    EXPECT_EQ(gauge->InValueLabelWidget()->text(), "250°C");
    // Reset goes to 0, not the initial value.
    gauge->SetInitValue(40);
    // Going back to the initial value would give 40 / 100 = 0.4, so a NeedlePos of 0 tells the two
    // apart.
    gauge->ResetValue();
    EXPECT_EQ(gauge->Scale()->NeedlePos, 0);
}

// In both rows the caption is elided before the number shrinks; the number is whole or "###".
TEST_F(AnalogDispTest, TheNumbersInTheCaptionRowsAreNeverCut) {
    Sheet->Widget.show(); // resizes reach a shown instrument at once
    auto* gauge = new TQDAnalogDisp(Sheet.get());
    gauge->SetMode(2);
    gauge->SetDenom("Temperatur");
    gauge->SetSource("#1*5/1023+#2*5/1023");
    gauge->SetOutDenom("Sollwert");
    gauge->SetOutSource("#3");
    gauge->SetUnit("°C");
    for (auto set : {&TQDAnalogDisp::SetShowName, &TQDAnalogDisp::SetShowSource,
                     &TQDAnalogDisp::SetShowOutName, &TQDAnalogDisp::SetShowOutSource,
                     &TQDAnalogDisp::SetShowUnit, &TQDAnalogDisp::SetShowNumeric})
        (gauge->*set)(true);
    struct Row {
        const QLabel* caption;
        const QLabel* number;
    };
    // The label pointers are fetched once and used across the width changes, so the instrument
    // must keep the same label widgets when it is resized.
    const Row rows[] = {{gauge->InLabelWidget(), gauge->InValueLabelWidget()},
                        {gauge->OutLabelWidget(), gauge->OutValueLabelWidget()}};
    for (int width : {200, 120, 60}) {
        gauge->SetWidth(width);
        for (double value : {12345.678, -1e20}) {
            gauge->SetValue(value);
            gauge->UpdateDisplay();
            // The qualified name calls TElementCore's own SetValue and bypasses an override in the
            // output's class. The value is stored that way, and the SetDecimals call after it
            // brings it to the label.
            gauge->Output()->TElementCore::SetValue(value);
            gauge->SetDecimals(2); // shows the output value anew
            const std::string whole = value > 0 ? "12345,67°C" : "-1E+20°C";
            for (const Row& row : rows) {
                SCOPED_TRACE(whole + " in " + std::to_string(width));
                const QString shown = row.number->text();
                // Asking whether "###" starts with the shown text accepts one, two or three
                // hashes, and also an empty text, for a label too narrow for more.
                ASSERT_TRUE(shown.toStdString() == whole || QString("###").startsWith(shown))
                    << shown.toStdString();
                EXPECT_LE(row.caption->x() + row.caption->width(), row.number->x());
                EXPECT_LE(MeasureTextWidth(shown, row.number->font()), row.number->width());
                // The right border of 6 must stay free: at width 60 the number has to end by pixel
                // 54.
                EXPECT_LE(row.number->x() + row.number->width(), width - 6);
                if (shown.toStdString() != whole) {
                    // Once hashes replace the number, the tooltip is where the full reading can
                    // still be found.
                    EXPECT_EQ(row.number->toolTip().toStdString(), whole);
                }
            }
        }
    }
    // At the default width the numbers keep their size; the long input caption is elided.
    gauge->SetWidth(200);
    EXPECT_EQ(rows[0].number->font(), rows[0].caption->font());
    EXPECT_EQ(rows[0].caption->toolTip().toStdString(), "Temperatur=#1*5/1023+#2*5/1023=");
}

// Mode 0 judges the input formula, mode 1 the output, mode 2 both. A broken formula the mode does
// not use is ignored, as with "#5" and "#" in mode 0. In mode 2 one filled, correct formula is
// enough for valid, and empty needs both to be empty. The output takes a bare channel, so "#6+1"
// is invalid.
TEST_F(AnalogDispTest, CompileStateFollowsTheFormulasTheModeUses) {
    struct Case {
        int mode;
        const char* input;
        const char* output;
        TColor frame;
    };
    const Case cases[] = {
        {0, "#5", "#", TQDElement::ValidColor},      {0, "", "#6", TQDElement::EmptyColor},
        {0, "#5+", "#6", TQDElement::InvalidColor},  {1, "#5+", "#6", TQDElement::ValidColor},
        {1, "#5", "#6+1", TQDElement::InvalidColor}, {2, "", "", TQDElement::EmptyColor},
        {2, "#5", "", TQDElement::ValidColor},       {2, "", "#6", TQDElement::ValidColor},
        {2, "#5", "#x", TQDElement::InvalidColor},
    };
    for (const Case& c : cases) {
        auto* gauge = new TQDAnalogDisp(Sheet.get());
        gauge->SetMode(c.mode);
        gauge->SetSource(c.input);
        gauge->SetOutSource(c.output);
        // The frame colour is derived from the compile result, so Compile has to run before
        // MarkCompileState.
        Compile();
        gauge->MarkCompileState();
        EXPECT_EQ(gauge->FramePenColor(), c.frame) << c.mode << " " << c.input << " " << c.output;
        // The state is shown on the gauge as a whole; its output element keeps the default frame.
        EXPECT_EQ(gauge->Output()->FramePenColor(), TQDElement::DefaultFrameColor);
        FreeElement(gauge);
    }
}

} // namespace

namespace {

TEST_F(AnalogDispTest, ThePanelsModeRowShowsTheRowsOfThatMode) {
    std::map<std::string, bool> visible;
    std::map<std::string, bool> enabled;
    const TPropertyListing& listing = TQDAnalogDisp::EEList();
    // The listeners live as long as this context object, so the test leaves the link as it was.
    QObject listener;
    TPropertyPanelLink& link = PropertyPanelLink();
    QObject::connect(&link, &TPropertyPanelLink::RowVisibilityRequested, &listener,
                     [&](const TPropertyListing& data, std::size_t row, bool on) {
                         // Compares addresses, so the link must pass on the very listing that
                         // EEList returns. Inside the lambda a failed ASSERT leaves the lambda and
                         // not the test.
                         ASSERT_EQ(&data, &listing);
                         visible[data.Rows.at(row).Caption] = on;
                     });
    QObject::connect(&link, &TPropertyPanelLink::RowEnablingRequested, &listener,
                     [&](const TPropertyListing& data, std::size_t row, bool on) {
                         enabled[data.Rows.at(row).Caption] = on;
                     });

    auto* gauge = new TQDAnalogDisp(Sheet.get());
    // The rows' Set and Get work on the untyped pointer that Resolve returns, not on the gauge
    // pointer itself.
    void* object = listing.Resolve(static_cast<TQDElement*>(gauge));
    ASSERT_NE(object, nullptr);
    const auto modeRow =
        std::find_if(listing.Rows.begin(), listing.Rows.end(),
                     [](const TPropertyRow& row) { return row.Caption == "Modus"; });
    ASSERT_NE(modeRow, listing.Rows.end());
    struct Case {
        int mode;
        bool input;
        bool output;
    };
    // The order 1, 2, 0 makes a flag change at each step: the input rows come on with mode 2, and
    // the output rows go off with mode 0.
    for (const Case& c : {Case{1, false, true}, Case{2, true, true}, Case{0, true, false}}) {
        modeRow->Int1.Set(object, 0, c.mode);
        EXPECT_EQ(gauge->GetMode(), c.mode);
        EXPECT_EQ(visible["Eingang"], c.input) << c.mode;
        EXPECT_EQ(visible["Name"], c.input) << c.mode;
        EXPECT_EQ(visible["Signalausgang"], c.output) << c.mode;
        EXPECT_EQ(visible["Name Ausgang"], c.output) << c.mode;
        EXPECT_EQ(enabled["Schritte Schieber"], c.output) << c.mode;
    }
    // Reading the mode into the panel does the same.
    gauge->SetMode(1);
    EXPECT_EQ(modeRow->Int1.Get(object, 0), 1);
    // Mode 0 left this entry true, so false here takes a new visibility request.
    EXPECT_FALSE(visible["Eingang"]);
}

} // namespace
