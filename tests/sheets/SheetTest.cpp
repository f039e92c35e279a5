/*
 * Checks how sheets are created, ordered, loaded, cleared and shown, how a background picture is
 * sized and drawn, and how the canvas follows the instruments on it. A plain widget takes the
 * place of the run sheet and a fake that of the tab strip; both reach the sheet code through
 * SetSheetEnvironment before the first sheet is made. That environment is shared state, so it is
 * taken back after each test. Drawing is checked by grabbing the sheet and reading single pixels.
 */
#include "sheets/Sheet.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "project/ProjectNames.h"
#include "sheets/EditPanel.h"
#include "support/FakeSheetTabs.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>

namespace {

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunSheet.resize(800, 600);
        SetSheetEnvironment(&RunSheet, &Tabs);
        CreateFirstSheet();
    }
    // Sheets go from the last to the first, and while the environment is still set. It is taken
    // back afterwards, because both members it points to end with the test.
    void TearDown() override {
        while (SheetCount() > 0)
            SheetDelete(SheetCount() - 1);
        SetSheetEnvironment(nullptr, nullptr);
    }
    QWidget RunSheet;
    TFakeSheetTabs Tabs;
};

TEST_F(SheetTest, LoadingFillsSheetOneFirstThenAppends) {
    TSheet* first = CurrentSheet();
    // The first call hands out the sheet that already exists and the later ones append, the last
    // becoming current. Three calls therefore end with three sheets, not four.
    EXPECT_EQ(SheetForLoading(), first);
    TSheet* second = SheetForLoading();
    TSheet* third = SheetForLoading();
    EXPECT_EQ(SheetCount(), 3);
    EXPECT_EQ(SheetAt(1), second);
    EXPECT_EQ(SheetAt(2), third);
    EXPECT_EQ(CurrentSheet(), third);
    EXPECT_FALSE(first->isVisible() && third->isVisible());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 800, 600 - 21));
}

TEST_F(SheetTest, DeletingTheActiveFirstTabShowsTheSecondAsIndexZero) {
    Tabs.AddTab();
    TSheet* second = SheetAt(1);
    auto* display = new TQDNumericDisp(CurrentSheet());
    display->SetSource("#1");
    Tabs.DeleteTab(0);
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(SheetAt(0), second);
    EXPECT_EQ(CurrentSheet(), second);
    EXPECT_EQ(CurrentHost(), second);
}

TEST_F(SheetTest, MovingSwapsNeighboursAndColoursFollowTheMode) {
    Tabs.AddTab();
    TSheet* a = SheetAt(0);
    TSheet* b = SheetAt(1);
    SheetMove(0, 1);
    EXPECT_EQ(SheetAt(0), b);
    EXPECT_EQ(SheetAt(1), a);

    // The edit colour is set first, as entering edit mode is what hands it to the tabs. Leaving
    // hands over the ordinary colour again, which is still the default.
    CurrentSheet()->Background().SetEditColor(0x123456);
    EnterEditMode();
    EXPECT_TRUE(EditModeActive());
    EXPECT_EQ(Tabs.Colour, 0x123456u);
    EXPECT_TRUE(CurrentSheet()->EditPanel()->isVisibleTo(CurrentSheet()));
    LeaveEditMode();
    EXPECT_EQ(Tabs.Colour, TSheetBckgnd::DefaultBckColor);
    EXPECT_FALSE(CurrentSheet()->EditPanel()->isVisibleTo(CurrentSheet()));
}

TEST_F(SheetTest, PictureModesComputeTheShownSize) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pic.png");
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));

    TSheetBckgnd& bg = CurrentSheet()->Background();
    bg.SetPicWidth(400);
    bg.SetPicHeight(300);
    bg.SetPicFile(file);
    struct Case {
        int mode, shownW, shownH, rowW, rowH;
        bool widthEnabled, heightEnabled;
    };
    // The picture is 2 to 1 and the set size 400 by 300. A fixed width of 400 gives a height of
    // 200, a fixed height of 300 gives a width of 600, stretching takes both values and the
    // original mode neither. A size row is enabled only where its value counts.
    for (const Case& c : {Case{pmFixWidth, 400, 200, 400, 200, true, false},
                          Case{pmStretch, 400, 300, 400, 300, true, true},
                          Case{pmFixHeight, 600, 300, 600, 300, false, true},
                          Case{pmOrig, 200, 100, 200, 100, false, false}}) {
        bg.SetPicMode(c.mode);
        EXPECT_EQ(bg.ShownWidth(), c.shownW) << c.mode;
        EXPECT_EQ(bg.ShownHeight(), c.shownH) << c.mode;
        EXPECT_EQ(bg.ScaledBitmap().size(), QSize(c.shownW, c.shownH)) << c.mode;
        EXPECT_EQ(bg.SizeRowWidth(), c.rowW) << c.mode;
        EXPECT_EQ(bg.SizeRowHeight(), c.rowH) << c.mode;
        EXPECT_EQ(bg.SizeRowWidthEnabled(), c.widthEnabled) << c.mode;
        EXPECT_EQ(bg.SizeRowHeightEnabled(), c.heightEnabled) << c.mode;
    }
    // 9001 is refused, not cut to 9000. That 400 is still there also shows that the modes above,
    // which showed 600 and 200 wide, left the set width alone.
    bg.SetPicWidth(9001);
    EXPECT_EQ(bg.GetPicWidth(), 400);
}

TEST_F(SheetTest, AMissingOrRefusedPictureShowsOnlyTheColourAndKeepsTheName) {
    // A project may name anything: a missing file, a picture declaring 20000 x 20000 pixels,
    // a folder, a drawing that is not one of the picture formats, a pipe that would block.
    QTemporaryDir dir;
    const QString drawing = dir.filePath("drawing.svg");
    QFile svg(drawing);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    // A well-formed drawing, so that its refusal comes from the format and not from broken
    // content.
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
              "<rect width='20' height='20' fill='red'/></svg>");
    svg.close();
    const QString pipe = dir.filePath("pipe.png");
    // Opening a pipe for reading waits until somebody opens it for writing, so a loader that
    // simply opened this name would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    TSheet* sheet = CurrentSheet();
    sheet->show();
    TSheetBckgnd& bg = sheet->Background();
    bg.SetBckColor(0x00FF00); // green in the stored byte order
    for (const QString& name : {QStringLiteral("/nonexistent/picture.png"),
                                QStringLiteral(QUINDRA_TEST_DATA_DIR "/huge_declared.png"),
                                QStringLiteral(QUINDRA_TEST_DATA_DIR), drawing, pipe}) {
        bg.SetPicFile(name);
        EXPECT_EQ(bg.GetPicFile(), name);
        EXPECT_TRUE(bg.Picture().isNull()) << name.toStdString();
        const QImage shot = sheet->grab().toImage();
        EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, qRgb(0, 255, 0) & 0xFFFFFF);
    }
}

TEST_F(SheetTest, APictureLargerThanTheSheetIsClippedNotScaled) {
    QTemporaryDir dir;
    const QString file = dir.filePath("big.png");
    QImage picture(2000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // One red pixel in the blue marks the scale: shrunk to the 800 pixels of the sheet it would
    // land near (4, 4), while drawn at original size from the top left corner it stays at (10,
    // 10).
    picture.setPixel(10, 10, qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(file));
    TSheet* sheet = CurrentSheet();
    sheet->Background().SetPicMode(pmOrig);
    sheet->Background().SetPicFile(file);
    const QImage shot = sheet->grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(11, 11) & 0xFFFFFF, qRgb(0, 0, 255) & 0xFFFFFF);
}

// A project may show a tiny picture at 9000 x 6750 pixels: it is scaled while painting, only
// the part seen, and no bitmap of the shown size is ever made.
TEST_F(SheetTest, ATinyPictureShownHugeIsScaledOnlyWhereItIsSeen) {
    QTemporaryDir dir;
    const QString file = dir.filePath("tiny.png");
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));
    TSheet* sheet = CurrentSheet();
    sheet->show();
    TSheetBckgnd& bg = sheet->Background();
    bg.SetPicFile(file);
    bg.SetPicWidth(9000);
    // The picture is 4 to 3, so a width of 9000 gives a height of 9000 * 3 / 4 = 6750. The set
    // height has no say in the mode in force here.
    bg.SetPicHeight(9000);
    EXPECT_EQ(bg.ShownWidth(), 9000);
    EXPECT_EQ(bg.ShownHeight(), 6750);
    const QImage shot = sheet->grab().toImage();
    EXPECT_EQ(shot.pixel(10, 10) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(shot.width() - 5, shot.height() - 5) & 0xFFFFFF,
              qRgb(255, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(bg.Picture().size(), QSize(4, 3));
    EXPECT_TRUE(bg.ScaledBitmap().isNull());
}

TEST_F(SheetTest, InstrumentsPlacedOnAShownSheetAreShownTheirSubElementsNot) {
    RunSheet.show();
    auto* display = new TQDNumericDisp(CurrentSheet());
    auto* sub = new TQDElement(display, ikOutput);
    EXPECT_TRUE(display->isVisible());
    EXPECT_TRUE(display->ValueLabelWidget()->isVisible()); // its own controls too
    EXPECT_FALSE(sub->isVisible());
    Tabs.AddTab();
    auto* hidden = new TQDNumericDisp(SheetAt(1)); // on a sheet not shown yet
    EXPECT_FALSE(hidden->isVisible());
    Tabs.SelectTab(1);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(SheetTest, ClearingASheetFreesEveryInstrument) {
    auto* display = new TQDNumericDisp(CurrentSheet());
    new TQDElement(display, ikOutput); // a sub-element goes with its owner
    new TQDNumericDisp(CurrentSheet());
    // The list counts the sub-element as well: two displays and one sub-element. Freeing the first
    // display takes two entries with it.
    ASSERT_EQ(CurrentSheet()->Elements.size(), 3u);
    ClearSheet(*CurrentSheet());
    EXPECT_TRUE(CurrentSheet()->Elements.empty());
}

TEST_F(SheetTest, TheCanvasGrowsAtOnceToReachAnInstrumentAndShrinksOnceTheLoopTurns) {
    RunSheet.show();
    QWidget* canvas = CurrentSheet()->ElementParent();
    const QSize viewport = CurrentSheet()->viewport()->size();
    auto* display = new TQDNumericDisp(CurrentSheet());
    display->SetLeft(2000);
    display->SetTop(1500);
    // With room for the marking frame around it.
    constexpr int ring = TMarkFrame::Ring;
    EXPECT_EQ(canvas->size(),
              QSize(2000 + display->width() + ring, 1500 + display->height() + ring));
    EXPECT_EQ(CurrentSheet()->EditPanel()->geometry(), canvas->rect());

    display->SetLeft(10);
    display->SetTop(10);
    EXPECT_EQ(canvas->width(), 2000 + display->width() + ring); // still reachable where it was
    // Shrinking waits for this turn of the event loop and stops at the viewport's size, however
    // little the instrument at (10, 10) needs.
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->size(), viewport);

    display->SetTop(3000);
    // Freed while it still holds the canvas open beyond 3000: the later shrinking must not count
    // it any more.
    FreeElement(display);
    QCoreApplication::processEvents();
    EXPECT_EQ(canvas->size(), viewport);
}

TEST_F(SheetTest, ASheetStaysOutOfSightWhileAProjectLoadsIntoIt) {
    RunSheet.show();
    ASSERT_TRUE(CurrentSheet()->isVisible());
    SetLoading(true);
    EXPECT_FALSE(RunSheet.isVisible());
    auto* display = new TQDNumericDisp(SheetForLoading());
    EXPECT_FALSE(display->isVisible());
    // The end of loading restores what was visible when it began, and the display appears together
    // with the run sheet.
    SetLoading(false);
    EXPECT_TRUE(RunSheet.isVisible());
    EXPECT_TRUE(display->isVisible());

    // A run sheet that was hidden stays so.
    RunSheet.hide();
    SetLoading(true);
    SetLoading(false);
    EXPECT_FALSE(RunSheet.isVisible());
}

} // namespace
