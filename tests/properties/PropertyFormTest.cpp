/*
 * Drives the property panel through the static calls of TPropertyEditor and the signals of
 * PropertyPanelLink, and checks the row layout, which scroll box is visible and when a half-typed
 * field reaches its object. The fixture has already made the form and the sample listing; a test
 * shows an object, types or switches, then reads the object and the widgets. The write counter in
 * TSample tells a real write from a mere reload. Tests that leave a field half typed call Activate
 * first, so that focus changes take place.
 */
#include "PropertyTestSupport.h"
#include "instruments/InstrumentFixture.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/PanelLink.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "properties/NumberEntries.h"
#include "properties/PropertyListings.h"
#include "properties/TextEntries.h"

#include <QImage>
#include <QScrollArea>

namespace {

// A second class with a listing of its own, so the form has two scroll boxes.
struct TOther {
    int Value = 5;
};

// One static listing, so its address is the same at each call and can serve as the key that
// CreateListing and FindListing work with.
const TPropertyListing& OtherRows() {
    static const TPropertyListing listing = [] {
        TPropertyListing result;
        TRowBuilder<TOther> rows(result);
        rows.Titel("Andere");
        rows.IntFeld(
            "Wert", [](const TOther& o) { return o.Value; }, [](TOther& o, int v) { o.Value = v; });
        return result;
    }();
    return listing;
}

} // namespace

TEST_F(PropertyTest, RowsStackWithoutGapsAndLinesTakeOnePixel) {
    TSample sample;
    Show(sample);
    const auto& rows = Listing->Rows();
    int top = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->y(), top);
        EXPECT_EQ(rows[i]->width(), TEEListing::RowWidth);
        // The tops therefore run 0, 40, 41, 81, 121 and so on. The 80 is the height that
        // SampleRows passes to Beschreibung, so the two have to change together.
        const int expected = i == srLinie ? 1 : i == srBeschreibung ? 80 : 40;
        EXPECT_EQ(rows[i]->height(), expected);
        top += rows[i]->height();
    }
    EXPECT_EQ(Listing->ScrollBox()->widget()->height(), top);

    // Hiding rows and arranging again closes the gap they leave.
    Listing->SetRowVisible(srText, false);
    // With both 40-pixel rows hidden, srEingang moves up from 121 to 41, right below the line, and
    // the content gets 80 pixels shorter.
    Listing->SetRowVisible(srTextFlag, false);
    TPropertyEditor::ArrangeRows();
    EXPECT_EQ(rows[srEingang]->y(), rows[srLinie]->y() + 1);
    EXPECT_EQ(Listing->ScrollBox()->widget()->height(), top - 80);
    // Only srText comes back; srTextFlag stays hidden, so srEingang lands at 41 + 40 = 81 and not
    // at 121.
    Listing->SetRowVisible(srText, true);
    TPropertyEditor::ArrangeRows();
    EXPECT_EQ(rows[srText]->y(), 41);
    EXPECT_EQ(rows[srEingang]->y(), 81);
}

TEST_F(PropertyTest, InstrumentsReachTheRowsThroughTheLink) {
    TSample sample;
    Show(sample);
    // The expectations follow with no event loop in between, so the form has to handle these
    // signals directly and not through a queued connection.
    emit PropertyPanelLink().RowVisibilityRequested(SampleRows(), srIntPaar, false);
    emit PropertyPanelLink().ArrangeRequested();
    EXPECT_TRUE(Listing->Row(srIntPaar)->isHidden());
    EXPECT_EQ(Listing->Row(srRealPaar)->y(), Listing->Row(srEingang)->y() + 40);

    // Assigned past the setter, so the field can learn of the 77 only through the refresh.
    sample.X = 77;
    emit PropertyPanelLink().RefreshRequested();
    EXPECT_EQ(RowAt<TEEEIntFeld>(srIntFeld)->Edit()->text(), "77");
    // Refreshing a hidden panel changes nothing.
    TPropertyEditor::HideProperties();
    sample.X = 78;
    emit PropertyPanelLink().RefreshRequested();
    EXPECT_EQ(RowAt<TEEEIntFeld>(srIntFeld)->Edit()->text(), "77");
}

TEST_F(PropertyTest, SwitchingClassesSwapsScrollBoxesAndTheSameClassOnlyReloads) {
    TEEListing* other = TPropertyEditor::CreateListing(OtherRows());
    EXPECT_TRUE(Panel.isHidden()) << "the panel stays hidden until something is shown";
    EXPECT_TRUE(Listing->ScrollBox()->isHidden());
    EXPECT_TRUE(other->ScrollBox()->isHidden());

    TSample first;
    TSample second;
    second.X = 9;
    TOther third;
    Show(first);
    EXPECT_FALSE(Panel.isHidden());
    EXPECT_FALSE(Listing->ScrollBox()->isHidden());
    QWidget* row = Listing->Row(srIntFeld);

    Show(second);
    EXPECT_FALSE(Listing->ScrollBox()->isHidden());
    // The pointer comparison proves that a second object of the same class reuses the widgets;
    // only their contents are loaded again.
    EXPECT_EQ(Listing->Row(srIntFeld), row) << "rows are built once";
    EXPECT_EQ(RowAt<TEEEIntFeld>(srIntFeld)->Edit()->text(), "9");
    EXPECT_EQ(TPropertyEditor::EditedInstance(), &second);

    TPropertyEditor::ShowProperties(other, OtherRows().Resolve(&third));
    EXPECT_TRUE(Listing->ScrollBox()->isHidden());
    EXPECT_FALSE(other->ScrollBox()->isHidden());
    EXPECT_EQ(TPropertyEditor::CurrentListing(), other);
    // The 9 in second.X was assigned directly and is not counted, so a write here could only come
    // from loading the rows.
    EXPECT_EQ(first.Writes + second.Writes, 0) << "showing writes nothing";

    // The form and the shown scroll box fill the panel whatever its size.
    Panel.resize(420, 500);
    // The form may follow the panel's new size only after events have run, hence the wait before
    // the scroll box is compared.
    EXPECT_TRUE(WaitFor([&] { return Form->geometry() == Panel.rect(); }));
    EXPECT_EQ(other->ScrollBox()->geometry(), Form->rect());
}

TEST_F(PropertyTest, AMissingListingShowsTheMessageAndNoRows) {
    TSample sample;
    Show(sample);
    TOther unregistered;
    // No listing is created for OtherRows() in this test, so the lookup has nothing to find and
    // ShowProperties has to cope with the missing listing.
    TPropertyEditor::ShowProperties(TPropertyEditor::FindListing(&OtherRows()), &unregistered);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "EEList nicht initialisiert! Fehlender Aufruf von EEInit in uInit?");
    // The box of the object shown before has to go too, or its rows would seem to belong to the
    // new object.
    EXPECT_TRUE(Listing->ScrollBox()->isHidden());
    EXPECT_EQ(sample.Writes, 0);
}

TEST_F(PropertyTest, HidingThePanelWritesTheFieldBeingEdited) {
    Activate();
    TSample sample;
    Show(sample);
    auto* edit = RowAt<TEEEZeichenfeld>(srText)->Edit();
    Type(edit, "getippt");
    // Type sends no Return, so the new text is only in the field at this point and the object
    // still holds the old one.
    EXPECT_EQ(sample.Text, "alt");
    TPropertyEditor::HideProperties();
    EXPECT_EQ(sample.Text, "getippt");
    EXPECT_TRUE(Panel.isHidden());
}

TEST_F(PropertyTest, AFieldTypedForOneObjectIsNotWrittenToTheNext) {
    Activate();
    TSample first;
    TSample second;
    Show(first);
    Type(RowAt<TEEEIntFeld>(srIntFeld)->Edit(), "33");
    // The pending 33 has to go to the first object before the rows are loaded from the second; in
    // the other order it would be lost or land in the wrong object.
    Show(second);
    EXPECT_EQ(first.X, 33);
    EXPECT_EQ(second.Writes, 0);
    EXPECT_EQ(RowAt<TEEEIntFeld>(srIntFeld)->Edit()->text(), "1");
}

TEST_F(PropertyTest, AnObjectThatGoesAwayIsForgottenWithoutAWrite) {
    Activate();
    TSample sample;
    auto lifetime = std::make_unique<QObject>();
    // The third argument is the object whose destruction ends the display. It is separate from the
    // sample, which lives on so that its write counter can still be read afterwards.
    TPropertyEditor::ShowProperties(Listing, SampleRows().Resolve(&sample), lifetime.get());
    Type(RowAt<TEEEZeichenfeld>(srText)->Edit(), "zu spät");
    lifetime.reset();
    EXPECT_EQ(TPropertyEditor::EditedInstance(), nullptr);
    EXPECT_TRUE(Panel.isHidden());
    EXPECT_EQ(sample.Writes, 0);
    TPropertyEditor::RefreshProperties(); // nothing left to read from
}

TEST_F(PropertyTest, TheRowsShowTheirColours) {
    TSample sample;
    Show(sample);
    Panel.show();
    const QImage picture = Listing->ScrollBox()->grab().toImage();
    // Takes y relative to the row and adds the row's top, which matches the picture as long as the
    // box is not scrolled.
    auto at = [&](TSampleRow row, int x, int y) {
        return FromQColor(picture.pixelColor(x, Listing->Row(row)->y() + y));
    };
    EXPECT_EQ(at(srTitel, 370, 5), TEEListing::ScrollBoxColor);
    // The line is drawn inset: x = 10 and x = 359 lie on it, while x = 5 still shows the
    // background.
    EXPECT_EQ(at(srLinie, 10, 0), TEEELinie::LineColor);
    EXPECT_EQ(at(srLinie, 359, 0), TEEELinie::LineColor);
    EXPECT_EQ(at(srLinie, 5, 0), TEEListing::ScrollBoxColor);
    EXPECT_EQ(at(srEingang, 370, 5), InputRowColor);
    EXPECT_EQ(at(srIntFeld, 370, 5), TEEListing::ScrollBoxColor);
}

TEST_F(PropertyTest, AnInstrumentShowsItsClassRowsUntilItIsFreed) {
    Activate();
    // Has to come before ShowProperties, which is given only the instrument here and must find the
    // listing of its class.
    RegisterPropertyListings();
    TTestSheet sheet;
    auto* display = new TQDNumericDisp(&sheet);
    TPropertyEditor::ShowProperties(display);
    TEEListing* rows = TPropertyEditor::FindListing(&TQDNumericDisp::EEList());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(TPropertyEditor::CurrentListing(), rows);
    EXPECT_FALSE(rows->ScrollBox()->isHidden());

    // Rows are addressed by their position in the listing of TQDNumericDisp, here 6 and below 4,
    // so a change of order there has to be followed here.
    TypeEnter(dynamic_cast<TEEEIntPaar*>(rows->Row(6))->Edit1(), "30");
    EXPECT_EQ(display->GetLeft(), 30);

    // Freed while a field is being edited: the panel lets go of it and writes nothing.
    Type(dynamic_cast<TEEEZeichenUAuswahl*>(rows->Row(4))->Edit(), "mV");
    // The display is gone after this call, so only the panel's state can be checked from here on.
    FreeElement(display);
    EXPECT_EQ(TPropertyEditor::EditedInstance(), nullptr);
    EXPECT_TRUE(Panel.isHidden());
}
