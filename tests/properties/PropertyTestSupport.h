/*
 * Supplies the object, the listing and the fixture on which the property panel tests run.
 * SampleRows binds each row to members of TSample through small getters and setters, and the
 * setters count the writes. PropertyTest builds the form in a panel, replaces its dialogs with
 * functions that record the request and return a prepared answer, and then creates the listing.
 * Tests call Show with a sample, reach a row by its TSampleRow index and type into it with Type or
 * TypeEnter.
 */
#pragma once

#include "core/ValueText.h"
#include "properties/PropertyForm.h"
#include "support/WaitFor.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// An object with one value of every kind a row can edit; it counts the writes.
struct TSample {
    std::string Text = "alt";
    bool Flag = false;
    int X = 1;
    int Y = 2;
    double A = 1.5;
    double B = 2.5;
    TColor Colour = 0x00123456;
    TFontDesc Font{"Serif", 10, 0x00000080, false, false, false, false};
    int Choice = 1;
    std::string File = "old.txt";
    // Raised only by the setters in SampleRows; a test that assigns a member directly does not
    // change it.
    int Writes = 0;
};

// Every row kind over TSample, in this order.
enum TSampleRow : std::size_t {
    // The value is the row's index in the listing, starting at 0, so the order here has to match
    // the order of the builder calls in SampleRows.
    srTitel,
    srLinie,
    srText,
    srTextFlag,
    srEingang,
    srIntPaar,
    srRealPaar,
    srIntFeld,
    srRealFeld,
    srIntDoppel,
    srRealDoppel,
    srFarbe,
    srFont,
    srFlag,
    srBeschreibung,
    srDatei,
    srBild,
    srChoice,
};

inline const TPropertyListing& SampleRows() {
    static const TPropertyListing listing = [] {
        using T = TSample;
        TPropertyListing result;
        result.Name = "TSample";
        TRowBuilder<T> rows(result);
        // Turns a member pointer into a setter that stores the value and counts the write, even
        // when the value is the same as before.
        auto set = [](auto member) {
            return [member](T& o, const auto& v) {
                o.*member = v;
                ++o.Writes;
            };
        };
        // The matching getter; its plain auto return type hands back a copy of the member.
        auto get = [](auto member) { return [member](const T& o) { return o.*member; }; };
        rows.Titel("Probe");
        rows.Linie();
        rows.Zeichenfeld("Text", get(&T::Text), set(&T::Text));
        // Shares Text and Flag with other rows on purpose of the listing's data: after a write
        // here those rows hold the old value until they are reloaded.
        rows.ZeichenUAuswahl("Name", "Zeigen", get(&T::Text), set(&T::Text), get(&T::Flag),
                             set(&T::Flag));
        rows.EingangUAuswahl(get(&T::Text), set(&T::Text), get(&T::Flag), set(&T::Flag));
        rows.IntPaar("Position", "X =", "Y =", get(&T::X), set(&T::X), get(&T::Y), set(&T::Y));
        rows.RealPaar("Bereich", "Min", "Max", get(&T::A), set(&T::A), get(&T::B), set(&T::B));
        rows.IntFeld("Zahl", get(&T::X), set(&T::X));
        rows.RealFeld("Wert", get(&T::A), set(&T::A));
        rows.IntDoppel("Von", "Bis", get(&T::X), set(&T::X), get(&T::Y), set(&T::Y));
        rows.RealDoppel("Unten", "Oben", get(&T::A), set(&T::A), get(&T::B), set(&T::B));
        rows.Farbe("Farbe", get(&T::Colour), set(&T::Colour));
        rows.Font("Schrift", get(&T::Font), set(&T::Font));
        rows.AuswahlFeld("Schalter", "An", get(&T::Flag), set(&T::Flag));
        rows.Beschreibung(80, "Erste Zeile\r\nZweite Zeile");
        rows.Dateiauswahl("Datei", get(&T::File), set(&T::File));
        rows.BildDatei("Bild", get(&T::File), set(&T::File));
        rows.Auswahlbox("Modus", {"Eins", "Zwei", "Drei"}, get(&T::Choice), set(&T::Choice));
        return result;
    }();
    return listing;
}

// The panel as a window of its own, with the form in it and the sample listing registered.
// Dialogs answer from the fields below instead of opening.
class PropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The separator is shared by the whole process, so each test starts from the comma and
        // TearDown restores it; the number tests end with a point.
        SetDecimalSeparator(',');
        // The panel's font as the program resolves it.
        QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"));
        Panel.resize(400, 700);
        Form = TPropertyEditor::InitPropertyEditor(&Panel);
        // An empty ColorAnswer is passed on as it is and means cancelled.
        Form->Dialogs.PickColor = [this](TColor initial, QWidget*) {
            ColorAsked = initial;
            return ColorAnswer;
        };
        Form->Dialogs.PickFont = [this](const TFontDesc& initial, QWidget*) {
            // Without a prepared answer the font comes back unchanged, so unlike the other two
            // pickers this one has no result that means cancelled.
            return FontAnswer.value_or(initial);
        };
        Form->Dialogs.PickFile = [this](const TFileRequest& request, QWidget*) {
            FileAsked = request;
            return FileAnswer;
        };
        Form->Dialogs.ShowMessage = [this](const QString& text, QWidget*) {
            Messages.push_back(text);
        };
        // Comes after InitPropertyEditor, so the form already exists when the rows are built.
        Listing = TPropertyEditor::CreateListing(SampleRows());
    }
    void TearDown() override { SetDecimalSeparator(','); }

    // Shows the panel window and waits until it has the keyboard, so focus changes happen.
    void Activate() {
        Panel.show();
        Panel.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Panel));
    }
    // Passes no lifetime object, so the panel is not told when the sample goes away.
    void Show(TSample& sample) {
        TPropertyEditor::ShowProperties(Listing, SampleRows().Resolve(&sample));
    }
    template <class TRow> TRow* RowAt(TSampleRow index) {
        // Null when the row at this index is of another kind than TRow.
        return dynamic_cast<TRow*>(Listing->Row(index));
    }
    // Replaces the edit's text by typing, as a user would; any character, not only ASCII.
    static void Type(QLineEdit* edit, const QString& text) {
        // Selecting everything lets the first character replace the old text. An empty text sends
        // no character, so the Delete key has to clear the field. Nothing is confirmed here; the
        // text stays pending until Return or until the field is left.
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void TypeEnter(QLineEdit* edit, const QString& text) {
        Type(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QWidget Panel;
    TPropertyForm* Form = nullptr;
    TEEListing* Listing = nullptr;
    // Answers to set before a click; they stay in force until changed, so a later dialog in the
    // same test gets the same one.
    std::optional<TColor> ColorAnswer;
    TColor ColorAsked = 0;
    std::optional<TFontDesc> FontAnswer;
    std::optional<QString> FileAnswer;
    TFileRequest FileAsked;
    std::vector<QString> Messages;
};
