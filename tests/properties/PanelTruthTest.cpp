/*
 * Holds the panel to what is really in force: the size of an element after a toggle, the font that
 * is drawn, and captions that are cut. The tests change a value through the row's own widgets and
 * then compare the fields with the element or the sample behind them. Typing back what a row shows
 * must change nothing, although the stored form may differ from the shown one.
 */
#include "PropertyTestSupport.h"
#include "instruments/InstrumentFixture.h"
#include "instruments/controls/QDSwitch.h"
#include "instruments/measuring/QDAnalogDisp.h"
#include "instruments/text/QDStringSend.h"
#include "project/FontConvert.h"
#include "properties/DialogEntries.h"
#include "properties/NumberEntries.h"
#include "properties/PropertyListings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>

#include <functional>
#include <set>

namespace {

// Returns the first row with this caption, or null, so callers assert the result before using it.
TEEEintrag* RowCaptioned(const TEEListing& listing, const std::string& caption) {
    for (TEEEintrag* row : listing.Rows())
        if (row->Row().Caption == caption)
            return row;
    return nullptr;
}

TEST_F(PropertyTest, TheSizeRowShowsTheSizeThatAToggleMadeAtOnce) {
    Activate();
    RegisterPropertyListings();
    TTestSheet sheet;
    sheet.Widget.show();
    // Each case makes its element only when its turn comes, so one element at a time is on the
    // sheet and the two gauge cases do not share a state.
    const struct {
        const char* Name;
        std::function<TQDElement*()> Make;
        const char* Toggled;
    } cases[] = {
        {"gauge value", [&] { return new TQDAnalogDisp(&sheet); }, "Numerischen Wert"},
        {"gauge turned", [&] { return new TQDAnalogDisp(&sheet); }, "Ausrichtung"},
        {"switch bar name", [&] { return new TQDSwitch(&sheet); }, "Name"},
        {"string send name", [&] { return new TQDStringSend(&sheet); }, "Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TQDElement* element = c.Make();
        TPropertyEditor::ShowProperties(element);
        const TEEListing* listing = TPropertyEditor::CurrentListing();
        ASSERT_NE(listing, nullptr);
        // The cast gives null both for a missing row and for one of another type, so the one
        // ASSERT below covers both.
        const auto* size = dynamic_cast<TEEEPaarFeld*>(RowCaptioned(*listing, "Abmaße"));
        TEEEintrag* toggled = RowCaptioned(*listing, c.Toggled);
        ASSERT_NE(size, nullptr);
        ASSERT_NE(toggled, nullptr);
        const QSize before = element->size();
        // Rows with two choices are toggled through their box, where 1 - index swaps 0 and 1. The
        // others have a check box and get a real click.
        if (auto* choice = toggled->findChild<QComboBox*>())
            choice->setCurrentIndex(1 - choice->currentIndex());
        else
            QTest::mouseClick(toggled->findChild<QCheckBox*>(), Qt::LeftButton);
        // Without a change of size the comparison below would hold even for a row that was never
        // refreshed.
        ASSERT_NE(element->size(), before);
        EXPECT_EQ(size->Edit1()->text(), QString::number(element->width()));
        EXPECT_EQ(size->Edit2()->text(), QString::number(element->height()));
        FreeElement(element);
    }
}

TEST_F(PropertyTest, AFontRowShowsTheDrawnFamilyAndPointsAndTakesBackWhatItShows) {
    TSample sample;
    // Fetched once and used for every Show that follows, so showing a sample again has to refill
    // this row and not replace it.
    auto* row = RowAt<TEEEFont>(srFont);
    // Pixel sizes of the kinds, a point size and the platform's choice: what is shown is a size
    // in points, and typing it back changes nothing, neither the size nor the stored name.
    for (const std::int32_t stored : {-15, -13, -16, 9, 0}) {
        // Negative sizes are pixels, positive ones points, and 0 leaves the size to the platform.
        // The stored name "Segoe UI" differs from the drawn family in the field, so confirming
        // that field must not store the drawn name.
        SCOPED_TRACE(stored);
        sample.Font = {"Segoe UI", stored, clBlack, false, false, false, false};
        Show(sample);
        EXPECT_EQ(row->NameEdit()->text(), "DejaVu Sans");
        const QString shown = row->SizeEdit()->text();
        EXPECT_FALSE(shown.contains(QLatin1Char('-'))) << shown.toStdString();
        bool ok = false;
        EXPECT_GT(TextToFloatAny(shown.toStdString(), ok), 0.0);
        EXPECT_TRUE(ok) << shown.toStdString();
        TypeEnter(row->SizeEdit(), shown);
        TypeEnter(row->NameEdit(), row->NameEdit()->text());
        EXPECT_EQ(sample.Font.Size, stored);
        EXPECT_EQ(sample.Font.Name, "Segoe UI");
        EXPECT_EQ(row->SizeEdit()->text(), shown);
    }

    // A new size in points is stored and shown as typed; a size between whole points is kept
    // in the pixels it stands for; what is no size changes nothing.
    const double pixelsPerPoint = row->logicalDpiY() / 72.0;
    // Stored 0 marks input that must be refused. Shown is null where the table gives no expected
    // text; for refused input the loop checks the field against the old size itself.
    const struct {
        const char* Typed;
        std::int32_t Stored;
        const char* Shown;
    } typed[] = {
        {"12", 12, "12"},
        {"10,5", -static_cast<std::int32_t>(std::lround(10.5 * pixelsPerPoint)), nullptr},
        {"-3", 0, nullptr},
        {"zwölf", 0, nullptr},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.Typed);
        // Each case starts from 9, so a refused input is seen by the 9 that remains, both in the
        // sample and in the field.
        sample.Font.Size = 9;
        Show(sample);
        TypeEnter(row->SizeEdit(), QString::fromUtf8(t.Typed));
        EXPECT_EQ(sample.Font.Size, t.Stored == 0 ? 9 : t.Stored);
        if (t.Shown != nullptr) {
            EXPECT_EQ(row->SizeEdit()->text(), t.Shown);
        }
        if (t.Stored == 0) {
            EXPECT_EQ(row->SizeEdit()->text(), "9");
        }
    }
    EXPECT_EQ(QFontInfo(ToQFont(sample.Font)).family(), "DejaVu Sans");
}

TEST_F(PropertyTest, CaptionsShareOneSizeAndACutOneShowsItselfWhole) {
    RegisterPropertyListings();
    struct TLong {
        std::string Text;
    };
    // Static, so the description outlasts the rows created from it. The caption is long enough to
    // need cutting.
    static const TPropertyListing longRows = [] {
        TPropertyListing result;
        result.Name = "TLong";
        TRowBuilder<TLong> rows(result);
        rows.Zeichenfeld(
            "Eine recht lange Beschriftung", [](const TLong& o) { return o.Text; },
            [](TLong& o, const std::string& v) { o.Text = v; });
        return result;
    }();
    TEEListing* cut = TPropertyEditor::CreateListing(longRows);
    ASSERT_NE(cut, nullptr);
    const auto* label = cut->Row(0)->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // 0x2026 is the single ellipsis character, not three dots. The cut text has to end by x = 140,
    // and the tool tip keeps the full caption.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), "Eine recht lange Beschriftung");
    EXPECT_LE(label->x() + QFontMetrics(label->font()).horizontalAdvance(label->text()), 140);

    // Equal sizes collapse to one entry, so a count of 1 means that all captions agree and that at
    // least one was found. Titles are left out, and so are the "=" and "=>" signs, which are no
    // captions. QFontInfo gives the pixel size in use even for a font set in points, where QFont
    // itself would answer -1.
    std::set<int> sizes;
    for (const auto& listing : Form->Listings()) {
        for (const TEEEintrag* row : listing->Rows()) {
            if (row->Row().Kind == TRowKind::Titel)
                continue;
            for (const QLabel* caption : row->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (caption->text() != "=" && caption->text() != "=>")
                    sizes.insert(QFontInfo(caption->font()).pixelSize());
            for (const QCheckBox* check : row->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
                sizes.insert(QFontInfo(check->font()).pixelSize());
        }
    }
    EXPECT_EQ(sizes.size(), 1u);
}

} // namespace
