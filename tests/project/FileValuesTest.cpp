/*
 * Pins down the text form of single values in a project file: the exact text a Write function
 * produces and which texts the matching Read function takes. The read tables preset the output
 * variable and compare it again afterwards, so a refused text has to leave the caller's value as
 * it was. Expected real numbers are spelled with ',' and passed through Local, because the first
 * group of tests runs once per decimal separator. Font descriptions and name cutting are tested
 * apart from that group, without the separator parameter.
 */
#include "project/FileValues.h"
#include "support/BothSeparators.h"

#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace FileValue;

namespace {

// Preset for output variables before a read. No accepted case expects 4711, so finding it
// afterwards proves that a refused read wrote nothing.
constexpr std::int32_t Untouched = 4711;

// Texts use ',' and are translated.
using FileValuesTest = TBothSeparatorsTest;

// The text must be used up completely, which is why a blank at either end or a trailing '-' is
// refused. Leading zeros stay decimal: "007" gives 7. The range is that of 32 bits and is
// lopsided, so "-2147483648" is read while "2147483648" is refused rather than wrapped.
TEST_P(FileValuesTest, IntegerAcceptsOneMinusAndDigitsOnly) {
    EXPECT_EQ(WriteInteger(-5), "-5");
    EXPECT_EQ(WriteInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"007", true, 7},
        {"-5", true, -5},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"+5", false, 0},
        {"--5", false, 0},
        {"-", false, 0},
        {"5-", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1,5", false, 0},
        {"0x10", false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t value = Untouched;
        EXPECT_EQ(ReadInteger(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : Untouched) << c.text;
    }
}

// Writing keeps 15 significant digits, so 1.0 / 3 ends after fifteen threes, and the exponent
// carries no padding zeros: 1.5e-7 becomes 1,5E-7.
TEST_P(FileValuesTest, RealIsWrittenLocallyAndReadWithEitherSeparator) {
    EXPECT_EQ(WriteReal(0.5), Local("0,5"));
    EXPECT_EQ(WriteReal(-2.25), Local("-2,25"));
    EXPECT_EQ(WriteReal(1.5e-7), Local("1,5E-7"));
    EXPECT_EQ(WriteReal(1.0 / 3), Local("0,333333333333333"));

    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Either separator may stand for the decimal point, but just once and never as a thousands
    // mark, so "1.000,5" is refused. "1e999" exceeds the range of double and is refused instead of
    // turning into infinity.
    const Case cases[] = {
        {"0,5", true, 0.5},    {"0.5", true, 0.5},   {"-2,25E3", true, -2250}, {"12", true, 12},
        {"1.000,5", false, 0}, {"1,2,3", false, 0},  {"", false, 0},           {"abc", false, 0},
        {"1e999", false, 0},   {"1,5 kg", false, 0},
    };
    for (const auto& c : cases) {
        double value = Untouched;
        EXPECT_EQ(ReadReal(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : Untouched) << c.text;
    }
}

TEST_P(FileValuesTest, RealWrittenUnderOneSeparatorReadsBackUnderTheOther) {
    for (double written : {0.5, -1234.5678, 1e-300, 6.02214076e23, 1e20, 0.1}) {
        std::string text = WriteReal(written);
        // GetParam is the separator the text was written with, so this switches to the other one
        // before reading.
        SetDecimalSeparator(GetParam() == ',' ? '.' : ',');
        double read = 0;
        EXPECT_TRUE(ReadReal(text, read)) << text;
        // The comparison allows a difference of 4 units in the last place, since decimal text need
        // not restore the same bits. The listed values have fewer than 15 significant digits, so
        // writing loses none of them.
        EXPECT_DOUBLE_EQ(read, written) << text;
        // The next round must write with the separator under test again, or written and read form
        // would no longer differ as intended.
        SetDecimalSeparator(GetParam());
    }
}

// The text only has to begin with the word, and what follows is ignored: "trueish" is true and
// "false!" is false. Upper case and a leading blank are refused.
TEST_P(FileValuesTest, BoolTakesCaseSensitivePrefix) {
    EXPECT_EQ(WriteBool(true), "true");
    EXPECT_EQ(WriteBool(false), "false");
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    const Case cases[] = {
        {"true", true, true},    {"false", true, false}, {"trueish", true, true},
        {"false!", true, false}, {"TRUE", false, false}, {" true", false, false},
        {"", false, false},      {"1", false, false},
    };
    for (const auto& c : cases) {
        // Starts from the opposite of the table value, because a bool has no spare value to serve
        // as a marker. An accepted text must flip it, a refused one must leave it.
        bool value = !c.value;
        EXPECT_EQ(ReadBool(c.text, value), c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, !c.value) << c.text;
    }
}

// Writing pads to eight hex digits. Reading limits the value, not the number of digits:
// "$0000000000AB" is 0xAB, while "$1FFFFFFFF" needs 33 bits and is refused. Decimal text may carry
// a sign, unlike ReadInteger which refuses '+', and "-1" wraps to 0xFFFFFFFF.
TEST_P(FileValuesTest, ColorIsHexWrittenAndReadAsHexOrSignedDecimal) {
    EXPECT_EQ(WriteColor(0x00FF8000), "$00FF8000");
    EXPECT_EQ(WriteColor(0xFFFFFFFF), "$FFFFFFFF");
    struct Case {
        const char* text;
        bool ok;
        TColor value;
    };
    const Case cases[] = {
        {"$00FF8000", true, 0x00FF8000},
        {"$ff", true, 0xFF},
        {"$0000000000AB", true, 0xAB},
        {"$FFFFFFFF", true, 0xFFFFFFFF},
        {"255", true, 255},
        {"+16", true, 16},
        {"-1", true, 0xFFFFFFFF},
        {"$", false, 0},
        {"$1FFFFFFFF", false, 0},
        {"$12G4", false, 0},
        {"$-1", false, 0},
        {"$FF ", false, 0},
        {" 12", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        TColor value = Untouched;
        EXPECT_EQ(ReadColor(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : Untouched) << c.text;
    }
}

// The character after x and y is not fixed, as "x:1,y:2" shows, but exactly one character must
// separate the first number from the y. "x=10y=20" has none and "x=1  y=2" has two, so both fail.
// Text after the second number is ignored.
TEST_P(FileValuesTest, PairSetsBothValuesOrNeither) {
    EXPECT_EQ(WriteIntXY(12, 40), "x=12 y=40");
    EXPECT_EQ(WriteIntXY(-5, 0), "x=-5 y=0");
    struct Case {
        const char* text;
        bool ok;
        std::int32_t x;
        std::int32_t y;
    };
    const Case cases[] = {
        {"x=12 y=40", true, 12, 40},
        {"x=10 y=20 and more", true, 10, 20},
        {"x=10 y=20abc", true, 10, 20},
        {"x:1,y:2", true, 1, 2},
        {"x=-5 y=-7", true, -5, -7},
        {"x=10y=20", false, 0, 0},
        {"X=1 y=2", false, 0, 0},
        {" x=1 y=2", false, 0, 0},
        {"x=1  y=2", false, 0, 0},
        {"x= y=2", false, 0, 0},
        {"x=1 y=", false, 0, 0},
        {"x=1 y", false, 0, 0},
        {"x=1", false, 0, 0},
        {"x=--1 y=2", false, 0, 0},
        {"x=1 y=-", false, 0, 0},
        {"x=99999999999 y=1", false, 0, 0},
        {"x=1 y=99999999999", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::int32_t x = Untouched;
        std::int32_t y = Untouched;
        EXPECT_EQ(ReadIntXY(c.text, x, y), c.ok) << c.text;
        // In "x=1 y=99999999999" the first number is valid and the second overflows. x must still
        // hold its preset, so neither output may be assigned before both numbers are known to be
        // good.
        EXPECT_EQ(x, c.ok ? c.x : Untouched) << c.text;
        EXPECT_EQ(y, c.ok ? c.y : Untouched) << c.text;
    }
}

// Quotes inside a value are written without an escape. Each line break becomes one blank, with CR
// LF counting as a single break, and blanks, tabs and breaks at the end are dropped while leading
// blanks stay.
TEST_P(FileValuesTest, StringKeepsQuotesInsideAndStaysOnOneLine) {
    struct WriteCase {
        const char* value;
        const char* text;
    };
    const WriteCase writes[] = {
        {"abc", "\"abc\""},
        {"", "\"\""},
        {"  lead and trail \t ", "\"  lead and trail\""},
        {"say \"hi\"", "\"say \"hi\"\""},
        {"\"", "\"\"\""},
        {"a\r\nb\nc\rd", "\"a b c d\""},
        {"last line\r\n", "\"last line\""},
        {"Größe °C", "\"Größe °C\""},
    };
    for (const auto& w : writes)
        EXPECT_EQ(WriteString(w.value), w.text) << w.value;

    struct ReadCase {
        const char* text;
        bool ok;
        const char* value;
    };
    // The value lies between the first and the last character of the text, which must both be
    // quotes, so "a"b" yields a"b. A lone quote counts as opening and closing quote at once and
    // gives an empty value. A blank after the closing quote makes the text invalid.
    const ReadCase reads[] = {
        {"\"abc\"", true, "abc"},   {"\"\"", true, ""},           {"\"", true, ""},
        {"\"a\"b\"", true, "a\"b"}, {"\" lead\"", true, " lead"}, {"", false, ""},
        {"abc", false, ""},         {"\"abc", false, ""},         {"\"abc\" ", false, ""},
        {" \"abc\"", false, ""},
    };
    for (const auto& r : reads) {
        std::string value = "untouched";
        EXPECT_EQ(ReadString(r.text, value), r.ok) << r.text;
        EXPECT_EQ(value, r.ok ? r.value : "untouched") << r.text;
    }
}

TEST_P(FileValuesTest, StringWithQuotesAndBreaksReadsBack) {
    for (std::string written : {"plain", "\"quoted\"", "a \" b", "\"\"", " lead"}) {
        std::string read;
        EXPECT_TRUE(ReadString(WriteString(written), read)) << written;
        EXPECT_EQ(read, written);
    }
}

// Case is ignored but the whole name has to match, so "ver" and "vert " are refused. The result is
// the position in the list: "both" gives 2.
TEST_P(FileValuesTest, EnumIsLookedUpIgnoringCase) {
    const std::vector<std::string> names = {"horz", "vert", "Both"};
    EXPECT_EQ(WriteEnum(1, names), "vert");
    // Valid indexes here are 0 to 2. Others are written as empty text, which ReadEnum in turn
    // refuses.
    EXPECT_EQ(WriteEnum(-1, names), "");
    EXPECT_EQ(WriteEnum(3, names), "");
    struct Case {
        const char* text;
        bool ok;
        std::int32_t index;
    };
    const Case cases[] = {
        {"vert", true, 1},   {"VERT", true, 1},   {"Horz", true, 0}, {"both", true, 2},
        {"vert ", false, 0}, {" vert", false, 0}, {"ver", false, 0}, {"", false, 0},
    };
    for (const auto& c : cases) {
        std::int32_t index = Untouched;
        EXPECT_EQ(ReadEnum(c.text, names, index), c.ok) << c.text;
        EXPECT_EQ(index, c.ok ? c.index : Untouched) << c.text;
    }
}

// The TEST_P bodies above run only through this instantiation, so it has to stay in the file. The
// tests below are plain TESTs and run once.
INSTANTIATE_FOR_BOTH_SEPARATORS(FileValuesTest);

// The order of the style words does not depend on the order in which the flags are set, and with
// no flag set the style attribute is left out entirely.
TEST(FileFontTest, WritesStylesOnlyWhenSetInFixedOrder) {
    TFontDesc font{"Arial", 10, 0x000000FF};
    EXPECT_EQ(WriteFont(font), "name=\"Arial\" size=10 color=$000000FF");
    font.Bold = true;
    font.Underline = true;
    EXPECT_EQ(WriteFont(font), "name=\"Arial\" size=10 color=$000000FF style=bold,underline");
    font.Italic = true;
    font.StrikeOut = true;
    EXPECT_EQ(WriteFont(font),
              "name=\"Arial\" size=10 color=$000000FF style=bold,italic,strikeout,underline");
}

TEST(FileFontTest, TakesEachAttributeOnItsOwnAndKeepsTheRest) {
    const TFontDesc start{"Start", 9, 0x123456};
    // Copies the start description for each call, so no case sees what an earlier one changed.
    auto read = [&start](const char* text) {
        TFontDesc font = start;
        ReadFont(text, font);
        return font;
    };
    // The four flags stand in the order bold, italic, strikeout, underline, so this is bold and
    // strikeout.
    TFontDesc all{"Lucida Console", 12, 0xFF, true, false, true, false};
    EXPECT_EQ(read("name=\"Lucida Console\" size=12 color=$000000FF style=bold,strikeout"), all);
    EXPECT_EQ(read("style=strikeout,bold color=255 size=12 name=\"Lucida Console\""), all);
    EXPECT_EQ(read(""), start);
    EXPECT_EQ(read("garbage"), start);

    struct Case {
        const char* text;
        TFontDesc expected;
    };
    // An attribute that cannot be read is skipped without stopping the others: with the unclosed
    // quote in name="Arial size=11 the name stays "Start", yet the size becomes 11. An empty name
    // also keeps the old one. A number must end at a blank or at the end of the text, so "12pt"
    // changes nothing.
    const Case cases[] = {
        {"name=\"\" size=11", {"Start", 11, 0x123456}},
        {"name=\"Arial size=11", {"Start", 11, 0x123456}},
        // A negative size is in pixels.
        {"size=-12", {"Start", -12, 0x123456}},
        {"size=-", start},
        {"size=--3", start},
        {"size=12pt", start},
        {"size=", start},
        {"size=99999999999", start},
        {"color=blue", start},
        {"color=-1", {"Start", 9, 0xFFFFFFFF}},
        {"style=", start},
        {"style=italic,underline", {"Start", 9, 0x123456, false, true, false, true}},
        {"style=bold size=14", {"Start", 14, 0x123456, true}},
        // A family name must not set attributes.
        {"name=\"Odd size=99 style=bold\" size=10", {"Odd size=99 style=bold", 10, 0x123456}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text), c.expected) << c.text;
}

TEST(FileFontTest, WrittenFontReadsBackFromAnyStart) {
    const TFontDesc fonts[] = {
        {"DejaVu Sans", 16, 0x00C0FFEE},
        {"Segoe UI", 9, 0, true, true, true, true},
        {"Mono", 1, 0xFFFFFFFF, false, true},
        {"Pixel", -13, 0x00112233, true},
    };
    for (const auto& written : fonts) {
        // Differs from all the written fonts in name, size and color, so an attribute lost on the
        // way shows up. It has no styles, matching the first font, whose text carries no style
        // attribute.
        TFontDesc read{"Other", 30, 0x42};
        ReadFont(WriteFont(written), read);
        EXPECT_EQ(read, written) << WriteFont(written);
    }
}

// In UTF-8 an umlaut takes two bytes. "abcdefghijklmnoäx" has its ä as 16th character, in bytes 16
// and 17, so a cut after 16 bytes would split it. The result may therefore be longer than 16
// bytes.
TEST(FileNameTest, NamesAreCutToSixteenCharactersNotBytes) {
    EXPECT_EQ(CutName("showCompileState"), "showCompileState");
    EXPECT_EQ(CutName("showCompileStateX"), "showCompileState");
    EXPECT_EQ(CutName("abcdefghijklmnoäx"), "abcdefghijklmnoä");
    EXPECT_EQ(CutName("äöüÄÖÜßäöüÄÖÜßäöü"), "äöüÄÖÜßäöüÄÖÜßäö");
    EXPECT_EQ(CutName(""), "");
}

} // namespace
