/*
 * Checks that the German source texts reach the user in English, at three places: the property
 * panel of an LED, the menu captions of the instrument kinds, and messages translated outside the
 * widgets. The fixture holds the translator for the whole test and skips when it could not be set
 * up. The panel test gathers the visible strings of a listing and looks for English ones and for
 * German leftovers.
 */
#include "PropertyTestSupport.h"
#include "instruments/InstrumentFixture.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/CoreMessage.h"
#include "instruments/optical/QDled.h"
#include "properties/PropertyListings.h"
#include "support/EnglishTranslator.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

// What the listing shows: captions (whole, also where a label is cut), check boxes, texts.
QStringList ShownTexts(const TEEListing& listing) {
    // Searches all descendants of each row, so texts in nested widgets count too. Empty tool tips
    // add empty strings, which do not disturb a search for a given text.
    QStringList texts;
    for (const TEEEintrag* row : listing.Rows()) {
        for (const QLabel* label : row->findChildren<QLabel*>())
            texts << label->text() << label->toolTip();
        for (const QCheckBox* check : row->findChildren<QCheckBox*>())
            texts << check->text();
        for (const QPlainTextEdit* memo : row->findChildren<QPlainTextEdit*>())
            texts << memo->toPlainText();
        texts << row->toolTip();
    }
    return texts;
}

// Built before the listings, as the program installs it before its windows.
class EnglishTextsTest : public PropertyTest {
protected:
    // Skipping comes before the base set-up, since no test here means anything without the
    // translations.
    void SetUp() override {
        if (!English->Ok())
            GTEST_SKIP() << English->Reason.toStdString();
        PropertyTest::SetUp();
    }
    // The initialiser runs during construction, so the translator exists before SetUp asks for its
    // state.
    std::unique_ptr<TEnglishTranslator> English = std::make_unique<TEnglishTranslator>();
};

TEST_F(EnglishTextsTest, ThePanelOfAKindShowsItsTitleRowsAndDescriptionInEnglish) {
    RegisterPropertyListings();
    TTestSheet sheet;
    auto* led = new TQDled(&sheet);
    TPropertyEditor::ShowProperties(led);
    const TEEListing* listing = TPropertyEditor::CurrentListing();
    ASSERT_NE(listing, nullptr);
    // A copy of the strings, so the checks below do not depend on the widgets.
    const QStringList shown = ShownTexts(*listing);
    // The title comes from the kind registry, the captions from the kind, the colour rows
    // through their numbered pattern, the hint from the panel itself.
    for (const char* text : {"LED display", "Frame colour", "Input", "Light colour (=1)",
                             "Off colour (=0)", "Frame width in pixels; 0 draws no frame."})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text;
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString& text) {
        return text.startsWith(QStringLiteral("A single LED"));
    }));
    for (const char* german : {"LED-Anzeige", "Rahmenfarbe", "Leuchtfarbe (=1)"})
        EXPECT_FALSE(shown.contains(QString::fromUtf8(german))) << german;
    FreeElement(led);
}

// When a translation is missing, translate returns its source text. A caption equal to the German
// one therefore means a kind without an entry, and a new kind fails here until it gets one. A word
// spelt alike in both languages would fail too.
TEST_F(EnglishTextsTest, EveryKindHasAnEnglishMenuCaption) {
    for (const TInstrumentKind& kind : InstrumentKinds()) {
        const QString caption =
            QCoreApplication::translate("InstrumentKind", kind.MenuCaption.c_str());
        EXPECT_NE(caption, QString::fromStdString(kind.MenuCaption)) << kind.ClassName;
    }
    EXPECT_EQ(QCoreApplication::translate("InstrumentKind", "Numerische Anzeige"),
              QStringLiteral("Numeric display"));
}

TEST_F(EnglishTextsTest, MessagesOfTheQtFreeLayersReadInEnglish) {
    EXPECT_EQ(SystemErrorMessage(ENOSPC), QStringLiteral("Disk full"));
    // A code without a text of its own falls back to a general message that keeps the number.
    EXPECT_EQ(SystemErrorMessage(12345), QStringLiteral("System error 12345"));
    EXPECT_EQ(CoreMessage("Getrennt"), QStringLiteral("Disconnected"));
}

} // namespace
