/*
 * Tests the property rows of a sheet background against a real picture file, in both directions:
 * values of the background appear in the rows, and input in the rows reaches the background. The
 * focus is the size row, whose two fields are enabled or derived from the picture depending on the
 * picture mode. One table of expected states serves both for loading a mode and for choosing it in
 * the box, so the two ways must agree.
 */
#include "properties/BackgroundRows.h"
#include "PropertyTestSupport.h"
#include "properties/DialogEntries.h"
#include "properties/NumberEntries.h"
#include "properties/TextEntries.h"
#include "sheets/SheetBckgnd.h"

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// What the size row must show in one mode. A fixed side keeps its set value and the other follows
// the picture's 2:1 shape: width 400 gives 400 * 100 / 200 = 200, and height 300 gives 300 * 200 /
// 100 = 600. Only a side that the mode takes from the settings can be edited.
struct TSizeCase {
    int Mode;
    bool WidthEnabled;
    const char* Width;
    bool HeightEnabled;
    const char* Height;
};

// A 200 x 100 picture with picWidth 400 and picHeight 300.
const TSizeCase SizeCases[] = {
    {pmStretch, true, "400", true, "300"},
    {pmFixWidth, true, "400", false, "200"},
    {pmFixHeight, false, "600", true, "300"},
    {pmOrig, false, "200", false, "100"},
};

class BackgroundRowsTest : public PropertyTest {
protected:
    // The listing is registered after the base set-up. A failed ASSERT here keeps the test body
    // from running, so the tests can use Rows and the picture without checking them again.
    void SetUp() override {
        PropertyTest::SetUp();
        Rows = RegisterBackgroundListing();
        ASSERT_NE(Rows, nullptr);
        ASSERT_TRUE(Dir.isValid());
        const QString file = Dir.filePath(QStringLiteral("bild.png"));
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(file));
        Background.SetPicWidth(400);
        Background.SetPicHeight(300);
        Background.SetPicFile(file);
    }
    void ShowBackground() {
        TPropertyEditor::ShowProperties(Rows, BackgroundRows().Resolve(&Background));
    }
    // Rows are found by position: 5 is the mode, 6 the size. Inserting a row above them means
    // changing these numbers and those in the tests.
    TEEEIntPaar* SizeRow() const { return dynamic_cast<TEEEIntPaar*>(Rows->Row(6)); }
    QComboBox* ModeBox() const { return dynamic_cast<TEEEAuswahlbox*>(Rows->Row(5))->Choice(); }
    void ExpectSizeRow(const TSizeCase& c) const {
        SCOPED_TRACE(c.Mode);
        EXPECT_EQ(SizeRow()->Edit1()->isEnabled(), c.WidthEnabled);
        EXPECT_EQ(SizeRow()->Edit1()->text(), c.Width);
        EXPECT_EQ(SizeRow()->Edit2()->isEnabled(), c.HeightEnabled);
        EXPECT_EQ(SizeRow()->Edit2()->text(), c.Height);
    }

    QTemporaryDir Dir;
    TSheetBckgnd Background{nullptr};
    TEEListing* Rows = nullptr;
};

} // namespace

TEST_F(BackgroundRowsTest, TheRowsAreThoseOfTheBackground) {
    const auto& rows = BackgroundRows().Rows;
    // Stops the test on a wrong count, because the fixed indices below would otherwise read past
    // the end.
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[0].Caption, "Blatthintergrund");
    EXPECT_EQ(rows[5].Items, (std::vector<std::string>{"Strecken", "Feste Breite", "Feste Höhe",
                                                       "Originalgröße"}));
    EXPECT_EQ(rows[9].Height, 80);
    auto* memo = dynamic_cast<TEEEBeschreibung*>(Rows->Row(9))->Memo();
    EXPECT_TRUE(memo->toPlainText().startsWith("Hintergrundfarben und Hintergrundbild.\nDie "));
    EXPECT_FALSE(Rows->Row(9)->isEnabled());
}

TEST_F(BackgroundRowsTest, TheSizeRowFollowsThePictureModeWhenLoaded) {
    for (const TSizeCase& c : SizeCases) {
        Background.SetPicMode(c.Mode);
        ShowBackground();
        ExpectSizeRow(c);
    }
}

TEST_F(BackgroundRowsTest, ChoosingAModeUpdatesTheSizeRowAtOnce) {
    ShowBackground();
    for (const TSizeCase& c : SizeCases) {
        // The mode constants double as indices of the box, so the order of its items must stay
        // that of the modes.
        ModeBox()->setCurrentIndex(c.Mode);
        EXPECT_EQ(Background.GetPicMode(), c.Mode);
        ExpectSizeRow(c);
    }
}

TEST_F(BackgroundRowsTest, AWidthAbove9000IsIgnoredAndAnAcceptedOneResizes) {
    Background.SetPicMode(pmFixWidth);
    ShowBackground();
    TypeEnter(SizeRow()->Edit1(), "9001");
    EXPECT_EQ(Background.GetPicWidth(), 400);
    EXPECT_EQ(SizeRow()->Edit1()->text(), "9001") << "an integer pair does not reload";

    // With the width fixed, the accepted 300 gives a height of 300 * 100 / 200 = 150, and the
    // second field shows it without the rows being loaded again.
    TypeEnter(SizeRow()->Edit1(), "300");
    EXPECT_EQ(Background.ShownHeight(), 150);
    EXPECT_EQ(SizeRow()->Edit2()->text(), "150");
}

TEST_F(BackgroundRowsTest, ColoursAndPictureFileAreWrittenToTheBackground) {
    ShowBackground();
    // The lowest byte of the colour text is red: $000000FF is pure red and $0000FF00 pure green.
    TypeEnter(dynamic_cast<TEEEFarbe*>(Rows->Row(2))->Edit(), "$000000FF");
    EXPECT_EQ(Background.GetBckColor(), RgbToColor(255, 0, 0));
    TypeEnter(dynamic_cast<TEEEFarbe*>(Rows->Row(3))->Edit(), "$0000FF00");
    EXPECT_EQ(Background.GetEditColor(), RgbToColor(0, 255, 0));

    // In this mode both size fields come from the picture itself. The new file differs from the
    // first in both sides, so 320 and 240 can only appear if choosing a file also refreshes the
    // size row.
    Background.SetPicMode(pmOrig);
    QImage bigger(320, 240, QImage::Format_RGB32);
    bigger.fill(Qt::red);
    const QString file = Dir.filePath(QStringLiteral("gross.png"));
    ASSERT_TRUE(bigger.save(file));
    FileAnswer = file;
    dynamic_cast<TEEEBildDatei*>(Rows->Row(7))->Arrow()->click();
    EXPECT_EQ(Background.GetPicFile(), file);
    EXPECT_EQ(SizeRow()->Edit1()->text(), "320");
    EXPECT_EQ(SizeRow()->Edit2()->text(), "240");
}
