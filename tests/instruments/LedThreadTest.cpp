/*
 * Checks that values decoded on another thread reach the lamp only through the refresh on the GUI
 * thread. DecodeLocked runs on a std::thread and chooses a colour, and RefreshTick on the test's
 * own thread then applies it to the widget. The sheet must be compiled first, so that channel 5 is
 * linked to the lamp.
 */
#include "InstrumentFixture.h"

#include "instruments/base/GuiColor.h"
#include "instruments/optical/QDled.h"

#include <QImage>
#include <QPixmap>

#include <atomic>
#include <string>
#include <thread>

namespace {

using LedThreadTest = InstrumentTest;

// Renders the widget into an image and reads one pixel, so it tests what is painted and not just
// what is stored. Widgets may be painted only on the GUI thread.
TColor PixelAt(QWidget& widget, int x, int y) {
    const QImage shot = widget.grab().toImage();
    return FromQColor(shot.pixelColor(x, y));
}

TEST_F(LedThreadTest, AColourChosenOnAReaderThreadIsPaintedAtTheNextRefresh) {
    const auto& c = TQDled::DefaultColors;
    auto* led = new TQDled(Sheet.get());
    led->SetColorQty(3);
    led->SetSource("#5");
    Sheet->Widget.show();
    Compile();
    ASSERT_TRUE(led->Valid);

    struct Case {
        const char* value;
        TColor colour;
    };
    // A new lamp shows the night colour, so this is the expected colour before the first refresh.
    TColor before = c[0];
    for (const Case& k : {Case{"0,5", c[1]}, Case{"1,2", c[2]}, Case{"2,7", c[3]},
                          Case{"100", c[3]}, Case{"-5", c[0]}, Case{"1", c[1]}}) {
        std::thread reader(
            [&] { Terminal.DecodeLocked("#5F" + std::string(k.value) + ";", nullptr); });
        // Joining before the check rules out a race: the value has surely been decoded, and only
        // the refresh is still to come.
        reader.join();
        // The reader thread only chose the colour; the lamp still shows the old one.
        EXPECT_EQ(led->LampColor(), before) << k.value;
        Terminal.RefreshTick();
        EXPECT_EQ(led->LampColor(), k.colour) << k.value;
        // The lamp measures 50 by 50, so (25, 25) is its centre, while (1, 1) lies on the frame,
        // which must keep its colour.
        EXPECT_EQ(PixelAt(*led, 25, 25), k.colour) << k.value;
        EXPECT_EQ(PixelAt(*led, 1, 1), TQDElement::DefaultFrameColor) << k.value;
        before = k.colour;
    }
}

TEST_F(LedThreadTest, ValuesFromAReaderThreadRaceWithRefreshesWithoutHarm) {
    auto* led = new TQDled(Sheet.get());
    led->SetColorQty(2);
    led->SetSource("#5");
    Sheet->Widget.show();
    Compile();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        for (int i = 0; i < 3000; ++i)
            Terminal.DecodeLocked(i % 2 ? "#5F1;" : "#5F2;", nullptr);
        // The final 0 selects the night colour, which the loop below never edits, so the end
        // result does not depend on how the threads interleaved.
        Terminal.DecodeLocked("#5F0;", nullptr);
        done = true;
    });
    while (!done.load()) {
        Terminal.RefreshTick();
        led->SetLightColor(1, 0x000001); // the GUI edits colours meanwhile
        led->grab();
    }
    reader.join();
    // The loop may have ended before the last value was applied; this refresh makes sure that it
    // is.
    Terminal.RefreshTick();
    EXPECT_EQ(PixelAt(*led, 25, 25), TQDled::DefaultColors[0]);
}

} // namespace
