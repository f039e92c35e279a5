/*
 * Checks an instrument that shows one of up to ten pictures, chosen by its value. The tests write
 * small images into a temporary directory that stands in for the project's, hand their bare names
 * to SetPicFile and then read the picture boxes or grab pixels. They cover the choice of the
 * picture, the sizing by view mode, files that are not accepted, and saving and loading. The
 * project name, current host and edit mode are global, so the fixture sets up the first two and
 * resets all three.
 */
#include "InstrumentFixture.h"

#include "instruments/base/GuiColor.h"
#include "instruments/optical/QDPicture.h"
#include "project/ProjectNames.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

namespace {

// Gives each test its own directory as the project directory. A fatal failure in SetUp keeps the
// test body from running, so tests may use Set and Dir without checking them.
class PictureTest : public InstrumentTest {
protected:
    void SetUp() override {
        InstrumentTest::SetUp();
        Set = InstrumentLoadSets().Find("QDPICTURE");
        ASSERT_NE(Set, nullptr);
        ASSERT_TRUE(Dir.isValid());
        SetCurrentHost(Sheet.get());
        // Bare picture names lie beside the project file.
        SetProjectFileName(Dir.filePath(QStringLiteral("anlage.qdra")));
    }
    void TearDown() override {
        // A test can end in edit mode, as the one on value selection does, and the next test would
        // inherit it.
        SetElementsInEditMode(false);
        // Cleared while the directory still exists; Dir deletes it when the fixture is destroyed,
        // after TearDown.
        SetProjectFileName({});
        SetCurrentHost(nullptr);
        InstrumentTest::TearDown();
    }
    // A one-coloured picture in the project's directory; returns its bare name.
    std::string Picture(const QString& name, int width, int height, QRgb colour = qRgb(200, 0, 0),
                        const char* format = "PNG") {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        // Not an ASSERT, since that returns without a value and cannot be used in a function that
        // returns a string.
        EXPECT_TRUE(image.save(Dir.filePath(name), format));
        return name.toStdString();
    }
    void Write(const QString& name, const QByteArray& bytes) {
        // The local file object closes when the function returns, so the bytes are on disk before
        // a test loads the picture.
        QFile file(Dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TFLSet* Set = nullptr;
    QTemporaryDir Dir;
};

TEST_F(PictureTest, CreationLooksAsDescribed) {
    auto* picture = new TQDPicture(Sheet.get());
    // The panel keeps 6 pixels free on each side, so 200 leaves 188. The other size checks build
    // on this 12 pixel difference.
    EXPECT_EQ(picture->size(), QSize(200, 200));
    EXPECT_EQ(picture->PicPanelWidget()->geometry(), QRect(6, 6, 188, 188));
    EXPECT_EQ(picture->GetViewMode(), TQDPicture::vmFixWidth);
    EXPECT_EQ(picture->GetPicQty(), 1);
    EXPECT_EQ(picture->GetInitValue(), 1.0);
    EXPECT_EQ(picture->CurrentPicture(), 1);
    EXPECT_EQ(picture->NameLabelWidget()->pos(), QPoint(4, 2));
    EXPECT_EQ(picture->NameLabelWidget()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(picture->InDisplayList);
    // An empty picture leaves the grey panel.
    EXPECT_EQ(FromQColor(picture->grab().toImage().pixelColor(100, 100)), TQDPicture::PanelColor);
}

TEST_F(PictureTest, TheValueSelectsAPictureRoundedUpAndZeroHidesInRunMode) {
    auto* picture = new TQDPicture(Sheet.get());
    picture->SetPicQty(3);
    for (int i = 1; i <= 3; ++i)
        picture->SetPicFile(i, Picture(QStringLiteral("p%1.png").arg(i), 40, 30));
    struct Case {
        double value;
        bool editMode;
        int current; // picture shown
        bool hidden; // instrument hidden
    };
    // The order counts. Values are rounded up, 1.2 to picture 2, and limited to the count, 7 to
    // picture 3. Zero then hides the instrument but leaves picture 3 selected from the case
    // before. In edit mode even -1 stays visible and shows picture 1.
    const Case cases[] = {
        {0.5, false, 1, false}, {1, false, 1, false}, {1.2, false, 2, false}, {7, false, 3, false},
        {0, false, 3, true},    {2, false, 2, false}, {-1, true, 1, false},   {3, true, 3, false},
    };
    for (const Case& k : cases) {
        SetElementsInEditMode(k.editMode);
        picture->SetValue(k.value);
        picture->UpdateDisplay();
        EXPECT_EQ(picture->CurrentPicture(), k.current) << k.value;
        EXPECT_EQ(picture->isHidden(), k.hidden) << k.value;
        // EditOnly depends on the value alone, so it is also set for -1 in edit mode, where the
        // instrument is not hidden.
        EXPECT_EQ(picture->EditOnly, k.value <= 0) << k.value;
        // Just one box may be unhidden. isHidden reports a widget's own state, so the check works
        // although the sheet is not on the screen.
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(picture->PictureBox(i).isHidden(), i != k.current) << k.value;
    }
}

TEST_F(PictureTest, WithoutFormulaTheInitialValueChoosesThePicture) {
    auto* picture = new TQDPicture(Sheet.get());
    picture->SetPicQty(3);
    picture->SetInitValue(2);
    EXPECT_EQ(picture->CurrentPicture(), 2);
    picture->SetValue(3);
    // Resetting returns to the initial value, here 2, and not to zero, which would hide the
    // instrument.
    picture->ResetValue(); // "Werte löschen"
    EXPECT_EQ(picture->CurrentPicture(), 2);
    Compile();
    EXPECT_FALSE(picture->Valid);
    // The second tick makes sure that the refresh goes on and was not a single effect of
    // compiling.
    for (int tick = 0; tick < 2; ++tick) {
        Terminal.RefreshTick();
        EXPECT_EQ(picture->CurrentPicture(), 2);
        EXPECT_TRUE(picture->Changed()); // shown again at every refresh
    }
}

TEST_F(PictureTest, ViewModesSizeThePictureAndTheInstrument) {
    struct Case {
        int mode;
        int picW, picH;
        QSize instrument; // after loading the picture
        QSize box;        // the picture's box in the panel
        QRect drawn;      // where the picture is drawn in its box
        bool widthEditable, heightEditable;
    };
    // The panel is 188 wide and high. Fixed width scales 400 x 300 to 188 x 141 and the instrument
    // becomes 141 + 12 = 153 high; fixed height scales 400 x 200 to 376 x 188 and it becomes 388
    // wide. Original size adds 12 to 64 x 48. Fit and stretch leave the instrument at 200 x 200,
    // and fit lets the box grow beyond the panel.
    const Case cases[] = {
        {TQDPicture::vmFixWidth, 400, 300, {200, 153}, {188, 141}, {0, 0, 188, 141}, true, false},
        {TQDPicture::vmFixHeight, 400, 200, {388, 200}, {376, 188}, {0, 0, 376, 188}, false, true},
        {TQDPicture::vmOrig, 64, 48, {76, 60}, {64, 48}, {0, 0, 64, 48}, false, false},
        {TQDPicture::vmFit, 400, 200, {200, 200}, {376, 188}, {0, 0, 376, 188}, true, true},
        {TQDPicture::vmStretch, 400, 200, {200, 200}, {188, 188}, {0, 0, 188, 188}, true, true},
        // Proportional drawing shrinks a large picture but does not enlarge a small one.
        {TQDPicture::vmFixWidth, 47, 47, {200, 200}, {188, 188}, {0, 0, 47, 47}, true, false},
    };
    for (const Case& k : cases) {
        auto* picture = new TQDPicture(Sheet.get());
        picture->SetViewMode(k.mode);
        // Each case overwrites m.png under the same name, so the picture has to be read from disk
        // anew.
        picture->SetPicFile(1, Picture(QStringLiteral("m.png"), k.picW, k.picH));
        EXPECT_EQ(picture->size(), k.instrument) << k.mode;
        EXPECT_EQ(picture->PictureBox(1).geometry(), QRect(QPoint(0, 0), k.box)) << k.mode;
        EXPECT_EQ(picture->PictureBox(1).PictureRect(), k.drawn) << k.mode;
        EXPECT_EQ(picture->WidthEditable(), k.widthEditable) << k.mode;
        EXPECT_EQ(picture->HeightEditable(), k.heightEditable) << k.mode;
        FreeElement(picture);
    }
}

TEST_F(PictureTest, TheFitModeFillsThePanelAndCutsTheRest) {
    auto* picture = new TQDPicture(Sheet.get());
    picture->SetViewMode(TQDPicture::vmFit);
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0)); // left half red
    ASSERT_TRUE(image.save(Dir.filePath(QStringLiteral("halves.png"))));
    picture->SetPicFile(1, "halves.png");
    // The image is scaled to 376 x 188, so the panel shows just its red left half. Scaled to the
    // panel's width instead, it would be 188 x 94: blue at x = 190 and not reaching down to y =
    // 190.
    const QImage shot = picture->grab().toImage();
    EXPECT_EQ(shot.pixelColor(10, 100), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(190, 100), QColor(255, 0, 0)); // the right half is cut off
    EXPECT_EQ(shot.pixelColor(100, 190), QColor(255, 0, 0));
}

TEST_F(PictureTest, AMissingOrRefusedPictureShowsAPlaceholderWithItsName) {
    Write(QStringLiteral("notes.png"), "not a picture at all");
    Write(QStringLiteral("vector.png"),
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>");
    Picture(QStringLiteral("target.png"), 10, 10);
    // The target is a valid picture and is shown under its full path in the last case, so the
    // refusal of link.png comes from the link alone.
    ASSERT_TRUE(QFile::link(Dir.filePath(QStringLiteral("target.png")),
                            Dir.filePath(QStringLiteral("link.png"))));
    ASSERT_TRUE(QDir(Dir.path()).mkdir(QStringLiteral("folder.png")));
    Picture(QStringLiteral("photo.jpg"), 10, 10, qRgb(0, 200, 0), "JPEG");
    Picture(QStringLiteral("plain.bmp"), 10, 10, qRgb(0, 200, 0), "BMP");
    Picture(QStringLiteral("png-named.jpg"), 10, 10, qRgb(0, 200, 0), "PNG");

    struct Case {
        std::string name;
        bool shown;
    };
    const Case cases[] = {
        {"fehlt.png", false},
        {"notes.png", false},  // not an image
        {"vector.png", false}, // an image format that is not accepted
        {"link.png", false},   // links are not followed
        {"folder.png", false},
        {QUINDRA_TEST_DATA_DIR "/huge_declared.png", false}, // 20000 x 20000 declared
        {"photo.jpg", true},
        {"plain.bmp", true},
        {"png-named.jpg", true}, // read by its content, not its name
        {(Dir.path() + QStringLiteral("/target.png")).toStdString(), true},
    };
    // One instrument goes through all the names, so the accepted pictures at the end also have to
    // replace the placeholder of the refused ones.
    auto* picture = new TQDPicture(Sheet.get());
    for (const Case& k : cases) {
        picture->SetPicFile(1, k.name);
        const TPictureBox& box = picture->PictureBox(1);
        EXPECT_EQ(!box.Picture().isNull(), k.shown) << k.name;
        EXPECT_EQ(box.ShowsPlaceholder(), !k.shown) << k.name;
        EXPECT_EQ(picture->GetPicFile(1), k.name); // the name is kept as entered
        if (!k.shown) {
            // Without a picture there is no size to scale from, and the box takes up the whole
            // panel.
            EXPECT_EQ(box.geometry(), QRect(QPoint(0, 0), picture->PicPanelWidget()->size()));
            // A dark box instead of the plain grey panel.
            EXPECT_NE(FromQColor(picture->grab().toImage().pixelColor(20, 100)),
                      TQDPicture::PanelColor)
                << k.name;
        }
    }
    // An empty name means that no picture is wanted, so it gets no placeholder.
    picture->SetPicFile(1, "");
    EXPECT_FALSE(picture->PictureBox(1).ShowsPlaceholder());
}

TEST_F(PictureTest, FileKeysFollowThePictureCountAndRecomputeTheSize) {
    auto* picture = new TQDPicture(Sheet.get());
    EXPECT_EQ(picture->QDFileLoadSet, Set);
    picture->SetPicQty(2);
    picture->SetPicFile(1, Picture(QStringLiteral("a.png"), 400, 300));
    picture->SetPicFile(2, Picture(QStringLiteral("b.png"), 400, 100));
    picture->SetPicFile(3, "c.png"); // beyond the count: kept, not written
    picture->SetInitValue(2);
    // The initial value 2 makes b.png current, and fixed width, the default mode, takes the height
    // from it: 400 x 100 becomes 188 x 47. The first picture would give 153.
    ASSERT_EQ(picture->size(), QSize(200, 59)); // 12 + round(188 / 4)
    const auto keys = SavedKeys(*Set, *picture);
    std::vector<std::string> names;
    std::vector<std::string> lines;
    for (const auto& [name, value] : keys) {
        names.push_back(name);
        lines.push_back(name + " " + value);
    }
    // picFile keys are written up to the count, so the third name set above does not appear
    // although the instrument holds it.
    EXPECT_EQ(names,
              (std::vector<std::string>{"denom", "source", "showDenom", "showSource", "viewMode",
                                        "position", "size", "picQty", "picFile1", "picFile2",
                                        "init", "font", "frameColor", "framewidth"}));

    auto* loaded = new TQDPicture(Sheet.get());
    ASSERT_TRUE(LoadKeys(*Set, *loaded, lines));
    // The first comparison covers each written key; the two below show that the choice and the
    // size were applied as well.
    EXPECT_EQ(SavedKeys(*Set, *loaded), keys);
    EXPECT_EQ(loaded->CurrentPicture(), 2);
    EXPECT_EQ(loaded->size(), QSize(200, 59));

    // The count is clamped to 1 ... 10.
    for (const auto& [line, count] : {std::pair{"picQty 12", 10}, std::pair{"picQty 0", 1}}) {
        ASSERT_TRUE(LoadKeys(*Set, *loaded, {line}));
        // A count out of range does not make loading fail; the line is accepted and the value
        // limited, 12 to 10 and 0 to 1.
        EXPECT_EQ(loaded->GetPicQty(), count) << line;
    }
}

} // namespace
