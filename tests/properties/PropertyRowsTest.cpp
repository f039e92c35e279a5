/*
 * Types into each kind of property row and checks what is written to the sample, what the field
 * shows afterwards and what a dialog was asked. Number rows run from a table, each case under both
 * decimal separators; the other rows have a test each. Input goes through Type or TypeEnter of the
 * fixture, and dialog results come from its answer fields, which a test sets before it clicks.
 * Several rows edit the same member of TSample, which makes visible that a write does not update
 * the other rows until a refresh.
 */
#include "PropertyTestSupport.h"
#include "project/FontConvert.h"
#include "properties/DialogEntries.h"
#include "properties/NumberEntries.h"
#include "properties/TextEntries.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QToolButton>

namespace {

// One typed input with its expected outcome. Written and Stored describe the object and Shown the
// widget, because the two can differ: a refused text may stay in the field while the object keeps
// its value.
struct TNumberCase {
    const char* Name;
    TSampleRow Row;
    int Field; // 1 or 2
    const char* Typed;
    bool Written;
    double Stored;     // the field's value afterwards; before, X = 1, Y = 2, A = 1.5, B = 2.5
    const char* Shown; // the field's text afterwards, "," standing for the separator in use
};

// The rows differ in what they do after Enter. A single field reloads after a write, so "0042"
// becomes "42"; the integer pair never reloads and keeps "007"; the real pair reloads even after a
// refusal, so "abc" gives way to "2,5".
const TNumberCase NumberCases[] = {
    {"IntFieldRefusesASign", srIntFeld, 1, "-5", false, 1, "-5"},
    {"IntFieldWritesDigitsAndReloads", srIntFeld, 1, "0042", true, 42, "42"},
    {"IntFieldRefusesBlanks", srIntFeld, 1, " 7", false, 1, " 7"},
    {"IntFieldRefusesOverflow", srIntFeld, 1, "99999999999", false, 1, "99999999999"},
    {"IntPairKeepsARefusedText", srIntPaar, 2, "abc", false, 2, "abc"},
    {"IntPairWritesWithoutReloading", srIntPaar, 2, "007", true, 7, "007"},
    {"RealFieldTakesAComma", srRealFeld, 1, "12,5", true, 12.5, "12,5"},
    {"RealFieldTakesAPoint", srRealFeld, 1, "12.5", true, 12.5, "12,5"},
    {"RealFieldLeavesARefusedText", srRealFeld, 1, "zwölf", false, 1.5, "zwölf"},
    {"RealPairShowsTheStoredValueAgain", srRealPaar, 2, "abc", false, 2.5, "2,5"},
    {"RealPairReformatsWhatItWrote", srRealPaar, 1, "12.50", true, 12.5, "12,5"},
};

// GoogleTest finds this by argument-dependent lookup and prints the name; otherwise it would dump
// the bytes of the struct in its messages.
void PrintTo(const TNumberCase& c, std::ostream* out) {
    *out << c.Name;
}

class NumberRowTest : public PropertyTest, public ::testing::WithParamInterface<TNumberCase> {};

// Picks the edit to type into. Pair rows are tried first; for a single-field row the field number
// plays no part.
QLineEdit* FieldOf(QWidget* row, int field) {
    if (auto* pair = dynamic_cast<TEEEPaarFeld*>(row))
        return field == 1 ? pair->Edit1() : pair->Edit2();
    return dynamic_cast<TEEEEinfachFeld*>(row)->Edit();
}

// Follows the members that SampleRows binds: X and Y for integer rows, A and B for real ones. The
// integers turn into double exactly, so one Stored column serves both kinds.
double ValueOf(const TSample& sample, TSampleRow row, int field) {
    const bool real = row == srRealFeld || row == srRealPaar;
    if (real)
        return field == 1 ? sample.A : sample.B;
    return field == 1 ? sample.X : sample.Y;
}

} // namespace

TEST_P(NumberRowTest, ParsesUnderEitherSeparator) {
    const TNumberCase& c = GetParam();
    for (char separator : {',', '.'}) {
        SCOPED_TRACE(std::string("separator ") + separator);
        // Set before Show, because loading the rows already formats the real numbers with the
        // separator in use.
        SetDecimalSeparator(separator);
        // A fresh sample for each pass, so that the values and the write counter start from their
        // defaults again.
        TSample sample;
        Show(sample);
        QLineEdit* edit = FieldOf(Listing->Row(c.Row), c.Field);
        TypeEnter(edit, QString::fromUtf8(c.Typed));

        EXPECT_EQ(sample.Writes, c.Written ? 1 : 0);
        EXPECT_EQ(ValueOf(sample, c.Row, c.Field), c.Stored);
        // A reloaded field shows the number with the separator in use.
        const bool reloaded = c.Row == srRealPaar || (c.Written && c.Row != srIntPaar);
        QString shown = QString::fromUtf8(c.Shown);
        // For example, "12.50" in the real pair is expected as "12,5" under a comma and as "12.5"
        // under a point.
        if (reloaded)
            shown.replace(QLatin1Char(','), QLatin1Char(separator));
        EXPECT_EQ(edit->text(), shown);
    }
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Numbers, NumberRowTest, ::testing::ValuesIn(NumberCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PropertyTest, ADoubleFieldWritesEachFieldThatParses) {
    TSample sample;
    Show(sample);
    auto* twin = RowAt<TEEERealDoppel>(srRealDoppel);
    Type(twin->Edit1(), "x");
    // Enter in the second field handles both. The "x" is refused and A keeps 1.5, which must not
    // stop B from being written.
    TypeEnter(twin->Edit2(), "3.25");
    EXPECT_EQ(sample.A, 1.5);
    EXPECT_EQ(sample.B, 3.25);
    EXPECT_EQ(twin->Edit1()->text(), "x") << "a double field does not reload";
}

TEST_F(PropertyTest, ColourTextIsDollarHexOrDecimalWithRedInTheLowByte) {
    TSample sample;
    Show(sample);
    auto* row = RowAt<TEEEFarbe>(srFarbe);
    EXPECT_EQ(row->Edit()->text(), "$00123456");
    EXPECT_EQ(row->Swatch()->BrushColor(), 0x00123456u);

    // Hex FF fills the lowest byte and is pure red; decimal 65280 below is hex FF00, the second
    // byte, and so pure green.
    TypeEnter(row->Edit(), "$000000FF");
    EXPECT_EQ(sample.Colour, RgbToColor(255, 0, 0));
    EXPECT_EQ(row->Swatch()->BrushColor(), RgbToColor(255, 0, 0));

    TypeEnter(row->Edit(), "65280");
    EXPECT_EQ(sample.Colour, RgbToColor(0, 255, 0));

    // Refused are a dollar sign without digits, digits that are not hex, plain words, nine hex
    // digits, which exceed 32 bits, and an empty text. Object and swatch both keep the green.
    for (const char* refused : {"$", "$GG", "grün", "$1FFFFFFFF", ""}) {
        SCOPED_TRACE(refused);
        TypeEnter(row->Edit(), QString::fromUtf8(refused));
        EXPECT_EQ(sample.Colour, RgbToColor(0, 255, 0));
        EXPECT_EQ(row->Swatch()->BrushColor(), RgbToColor(0, 255, 0));
    }
    // Two accepted inputs make two writes; the comparisons in the loop alone would miss a refused
    // text that rewrote the same colour.
    EXPECT_EQ(sample.Writes, 2);
}

TEST_F(PropertyTest, TheColourDialogWritesOnlyWhenConfirmed) {
    TSample sample;
    Show(sample);
    auto* row = RowAt<TEEEFarbe>(srFarbe);
    ColorAnswer = std::nullopt;
    QTest::mouseClick(row->Swatch(), Qt::LeftButton);
    // The dialog starts from the object's present colour. Swatch and arrow button both open it.
    EXPECT_EQ(ColorAsked, 0x00123456u);
    EXPECT_EQ(sample.Writes, 0);

    ColorAnswer = 0x00ABCDEF;
    row->Arrow()->click();
    EXPECT_EQ(sample.Colour, 0x00ABCDEFu);
    EXPECT_EQ(row->Edit()->text(), "$00ABCDEF");
    EXPECT_EQ(row->Swatch()->BrushColor(), 0x00ABCDEFu);
}

TEST_F(PropertyTest, FontRowEditsNameAndSizeAndFallsBackToDefault) {
    TSample sample;
    Show(sample);
    auto* row = RowAt<TEEEFont>(srFont);
    // The row names the family that is drawn for the stored name.
    EXPECT_EQ(row->NameEdit()->text(), QFontInfo(ToQFont(sample.Font)).family());
    EXPECT_EQ(row->SizeEdit()->text(), "10");
    EXPECT_EQ(row->Swatch()->BrushColor(), 0x00000080u);

    // A refused size goes back to the font's size; the name is written all the same.
    Type(row->SizeEdit(), "-3");
    // Enter in the name field also handles the pending size, so one key press shows a refused and
    // an accepted part side by side.
    TypeEnter(row->NameEdit(), "Mono");
    EXPECT_EQ(sample.Font.Name, "Mono");
    EXPECT_EQ(sample.Font.Size, 10);
    EXPECT_EQ(row->SizeEdit()->text(), "10");
    TypeEnter(row->SizeEdit(), "14");
    EXPECT_EQ(sample.Font.Size, 14);

    // The font dialog's result is written even when cancelled; an emptied name is "default".
    TFontDesc emptied = sample.Font;
    emptied.Name.clear();
    emptied.Bold = true;
    FontAnswer = emptied;
    row->Arrow()->click();
    EXPECT_EQ(sample.Font.Name, "default");
    EXPECT_TRUE(sample.Font.Bold);
    EXPECT_EQ(row->NameEdit()->text(), QFontInfo(ToQFont(sample.Font)).family());

    // Earlier steps have already written, so the count is compared with this snapshot and not with
    // zero.
    const int writes = sample.Writes;
    ColorAnswer = std::nullopt;
    QTest::mouseClick(row->Swatch(), Qt::LeftButton);
    EXPECT_EQ(sample.Writes, writes) << "a cancelled colour dialog writes nothing";
    ColorAnswer = RgbToColor(0, 0, 255);
    QTest::mouseClick(row->Swatch(), Qt::LeftButton);
    EXPECT_EQ(sample.Font.Color, RgbToColor(0, 0, 255));
    // The name field shows the resolved family, yet a change of colour must not store that family
    // in place of "default".
    EXPECT_EQ(sample.Font.Name, "default");
}

TEST_F(PropertyTest, TextAndFlagRowsWriteWhenEditingIsDone) {
    Activate();
    TSample sample;
    Show(sample);
    auto* text = RowAt<TEEEZeichenfeld>(srText);
    auto* named = RowAt<TEEEZeichenUAuswahl>(srTextFlag);

    TypeEnter(text->Edit(), "Kessel 1");
    EXPECT_EQ(sample.Text, "Kessel 1");
    // Leaving a changed field writes it; leaving an unchanged one writes nothing.
    Type(named->Edit(), "Kessel 2");
    // Moving the focus stands for the user leaving the field, without Enter.
    named->CheckBox()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return sample.Text == "Kessel 2"; }));
    const int writes = sample.Writes;
    // This row edits the same Text and was last loaded with "Kessel 1". A write on leaving it
    // unchanged would put the old text back over "Kessel 2".
    text->Edit()->setFocus();
    named->Edit()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return named->Edit()->hasFocus(); }));
    EXPECT_EQ(sample.Writes, writes);

    QTest::mouseClick(named->CheckBox(), Qt::LeftButton);
    EXPECT_TRUE(sample.Flag);
    auto* flag = RowAt<TEEEAuswahlFeld>(srFlag)->CheckBox();
    EXPECT_FALSE(flag->isChecked()) << "other rows show the new value only after a refresh";
    TPropertyEditor::RefreshProperties();
    EXPECT_TRUE(flag->isChecked());
    QTest::mouseClick(flag, Qt::LeftButton);
    EXPECT_FALSE(sample.Flag);
}

TEST_F(PropertyTest, AChoiceIsWrittenAtOnceButLoadingWritesNothing) {
    TSample sample;
    // Set directly, so it is not counted; the index starts at 0, which makes 2 the entry "Drei".
    sample.Choice = 2;
    Show(sample);
    auto* row = RowAt<TEEEAuswahlbox>(srChoice);
    EXPECT_EQ(row->Choice()->currentText(), "Drei");
    EXPECT_EQ(sample.Writes, 0);
    row->Choice()->setFocus();
    // One step up, from "Drei" to "Zwei", is stored without Enter or a change of focus.
    QTest::keyClick(row->Choice(), Qt::Key_Up);
    EXPECT_EQ(sample.Choice, 1);
    EXPECT_EQ(sample.Writes, 1);
}

TEST_F(PropertyTest, FileRowsAskTheirDialogAndWriteOnlyAChosenFile) {
    TSample sample;
    Show(sample);
    auto* file = RowAt<TEEEDateiauswahl>(srDatei);
    auto* picture = RowAt<TEEEBildDatei>(srBild);
    EXPECT_EQ(file->Edit()->text(), "old.txt");

    // An empty answer stands for a cancelled dialog. The request is recorded all the same, so its
    // title and mode can be checked.
    FileAnswer = std::nullopt;
    file->Arrow()->click();
    EXPECT_TRUE(FileAsked.Save);
    EXPECT_EQ(FileAsked.Title, "Dateiname");
    EXPECT_EQ(sample.Writes, 0);

    FileAnswer = QStringLiteral("/somewhere/else/bild.png");
    picture->Arrow()->click();
    EXPECT_FALSE(FileAsked.Save);
    EXPECT_EQ(FileAsked.Title, "Bilddatei auswählen");
    EXPECT_EQ(FileAsked.Filter, "Bildformate (*.png *.bmp *.jpg *.jpeg)");
    EXPECT_EQ(sample.File, "/somewhere/else/bild.png");
    // Both rows edit File, but the write alone does not reload the row that did not ask.
    EXPECT_EQ(file->Edit()->text(), "old.txt") << "only the row that asked shows the name";
    EXPECT_EQ(picture->Edit()->text(), "/somewhere/else/bild.png");

    TypeEnter(file->Edit(), "log.csv");
    EXPECT_EQ(sample.File, "log.csv");
}
