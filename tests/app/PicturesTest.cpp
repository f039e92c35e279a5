/*
 * Checks the pictures by name and size: that they are found, have the asked dimensions, are clear
 * where they should be and show the expected colours. One list of button names is run through
 * several sizes, a second table samples single pixels at size 24, and the last test asks for
 * pictures that must come back as null images. The tests keep no state between them.
 */
#include "app/Pictures.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char* const ButtonPictures[] = {
    "neu",         "oeffnen",         "speichernunter", "speichern",   "info",
    "verbinden",   "trennen",         "werteloeschen",  "vollfenster", "vollbild",
    "zurueck",     "beenden",         "entfernen",      "analog",      "diagramme",
    "text",        "schalter",        "optisch",        "erweitert",   "kanalliste",
    "hintergrund", "anzeigeloeschen", "seriell",        "udp",         "verbindungstest",
    "mqtt",
};

// Only a fully opaque pixel counts, so a picture made up of nothing but faint edges fails just
// like an empty one.
bool HasInk(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return true;
    return false;
}

// Every button finds its picture at the sizes the window asks for, drawn on a clear ground.
TEST(Pictures, EveryButtonPictureIsFoundAtEverySize) {
    for (const char* name : ButtonPictures)
        for (const int size : {24, 26, 27, 100}) {
            const QImage image = Picture(QString::fromLatin1(name), size);
            ASSERT_FALSE(image.isNull()) << name << " at " << size;
            EXPECT_EQ(image.size(), QSize(size, size)) << name;
            // The corner stands for the clear ground. Pictures with an opaque ground, such as
            // "eingang", are therefore not in this list.
            EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name << " at " << size;
            EXPECT_TRUE(HasInk(image)) << name << " at " << size;
        }
}

// Spots inside filled areas show the palette colours exactly, at the small size where a
// rendering fault would show first.
TEST(Pictures, FilledAreasShowTheirColours) {
    const struct {
        const char* Name;
        int X, Y;
        QColor Colour;
    } cases[] = {
        {"info", 6, 12, QColor(38, 110, 200)},
        {"beenden", 6, 18, QColor(205, 55, 50)},
        {"schalter", 5, 12, QColor(40, 150, 70)},
        {"hintergrund", 6, 8, QColor(170, 210, 240)},
        {"speichern", 12, 17, QColor(210, 220, 232)},
        // The simulate pictures stand on the opaque ground that their buttons key out.
        {"eingang", 0, 0, QColor(0xDD, 0xDD, 0xDD)},
        {"eingang", 18, 6, QColor(210, 220, 232)},
        {"ausgang4", 23, 23, QColor(0xDD, 0xDD, 0xDD)},
        {"ausgang4", 4, 8, QColor(210, 220, 232)},
    };
    for (const auto& c : cases) {
        const QImage image = Picture(QString::fromLatin1(c.Name), 24);
        ASSERT_FALSE(image.isNull()) << c.Name;
        // Coordinates run from 0 to 23 here, so (23, 23) is the far corner. The comparison is
        // exact and includes opacity, so a spot must lie clear of blended edges.
        EXPECT_EQ(image.pixelColor(c.X, c.Y), c.Colour) << c.Name << " at " << c.X << "," << c.Y;
    }
}

TEST(Pictures, UnknownNamesAndEmptySizesGiveNoPicture) {
    EXPECT_TRUE(Picture(QStringLiteral("gibtesnicht"), 24).isNull());
    EXPECT_TRUE(Picture(QString(), 24).isNull());
    // A name must not lead out of the place where the pictures are kept.
    EXPECT_TRUE(Picture(QStringLiteral("../quindra"), 24).isNull());
    EXPECT_TRUE(Picture(QStringLiteral("info"), 0).isNull());
    EXPECT_TRUE(Picture(QStringLiteral("info"), -5).isNull());
}

} // namespace
