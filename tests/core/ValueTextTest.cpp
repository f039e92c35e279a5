/*
 * Checks conversions between numbers and text, and the trimming of text by decimals or by
 * characters. The parameterized tests run with either decimal separator: expected texts are
 * written with a comma and passed through Local. Parsers report success through a reference flag
 * and return 0 for text they refuse. The plain tests at the end do not depend on the separator.
 */
#include "core/ValueText.h"
#include "support/BothSeparators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Expected texts use ',' and are translated.
using ValueTextTest = TBothSeparatorsTest;

TEST_P(ValueTextTest, TextToFloatAnyAcceptsEitherSeparatorAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Either separator is accepted, but only one of them: "1.000,5" and "1,2,3" are refused
    // instead of being read as grouped digits. Blanks around the number are fine, blanks inside
    // are not, and 1e999 is refused because it exceeds the range of a double.
    const Case cases[] = {
        {"3,25", true, 3.25}, {"3.25", true, 3.25},  {" -1,5 ", true, -1.5},
        {"+2", true, 2},      {"1e3", true, 1000},   {"2,5E-2", true, 0.025},
        {".5", true, 0.5},    {"1.000,5", false, 0}, {"1,2,3", false, 0},
        {"", false, 0},       {"   ", false, 0},     {"abc", false, 0},
        {"1 2", false, 0},    {"+-1", false, 0},     {"0x10", false, 0},
        {"1e999", false, 0},
    };
    for (const auto& c : cases) {
        // The flag starts as the opposite of the expected result, so a function that forgot to set
        // it would fail the check.
        bool ok = !c.ok;
        const double value = TextToFloatAny(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST_P(ValueTextTest, FloatToTextUsesFifteenDigitsAndTheLocaleSeparator) {
    struct Case {
        double value;
        const char* text;
    };
    // Fifteen digits hide binary rounding noise: 0.1 + 0.2 is 0.30000000000000004 as a double but
    // prints as 0,3. Negative zero loses its sign.
    const Case cases[] = {
        {3.5, "3,5"},
        {-1234.5678, "-1234,5678"},
        {10, "10"},
        {0.1 + 0.2, "0,3"},
        {1.5e20, "1,5E+20"},
        {1e-5, "1E-5"},
        {0.0001, "0,0001"},
        {-0.0, "0"},
        {123456789012345.0, "123456789012345"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {-std::numeric_limits<double>::infinity(), "-Inf"},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(FloatToTextChecked(c.value, ok), Local(c.text));
        EXPECT_TRUE(ok);
    }
    // What is written reads back to the same number.
    for (double value : {3.141592653589793, -2.5e-7, 1e15, 42.0}) {
        bool ok = false;
        const double back = TextToFloatAny(FloatToTextChecked(value, ok), ok);
        EXPECT_TRUE(ok);
        // Fifteen digits cannot restore the last bits of every double, so the comparison allows a
        // small error relative to the value.
        EXPECT_NEAR(back, value, std::abs(value) * 1e-14);
    }
}

TEST_P(ValueTextTest, FormatDecimalsCutsOrPadsWithoutRounding) {
    struct Case {
        const char* text;
        int decimals;
        bool pad;
        const char* expected;
    };
    // Digits are cut, never rounded: "3,19" with one decimal gives "3,1". With no decimals the
    // separator goes too. An exponent survives the cut, so "-2,75E-3" becomes "-2,7E-3", and NaN
    // or infinity passes through unpadded.
    const Case cases[] = {
        {"3,14159", 2, true, "3,14"},
        {"3,19", 1, false, "3,1"},
        {"3,1", 3, true, "3,100"},
        {"3,1", 3, false, "3,1"},
        {"3,9", 0, true, "3"},
        {"3,9", 0, false, "3"},
        {"12", 2, true, "12,00"},
        {"12", 2, false, "12"},
        {"12", 0, true, "12"},
        {"1,5E+20", 0, false, "1E+20"},
        {"-2,75E-3", 1, true, "-2,7E-3"},
        {"", 2, false, ""},
        {"NaN", 2, true, "NaN"},
        {"-Inf", 1, true, "-Inf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDecimals(Local(c.text), c.decimals, c.pad), Local(c.expected))
            << c.text << " " << c.decimals;
}

TEST_P(ValueTextTest, FormatDecimalsPadsAtMostAHundredDigits) {
    // Without a limit this request would build a text of two billion zeros. The limit applies to
    // all decimals together, so "1,5" gets only 99 zeros after its 5.
    EXPECT_EQ(FormatDecimals("1", 2000000000, true), Local("1,") + std::string(100, '0'));
    EXPECT_EQ(FormatDecimals(Local("1,5"), 2000000000, true), Local("1,5") + std::string(99, '0'));
}

TEST_P(ValueTextTest, NormalizeDecimalSeparatorReplacesOnlyTheFirst) {
    EXPECT_EQ(NormalizeDecimalSeparator("1.5"), Local("1,5"));
    EXPECT_EQ(NormalizeDecimalSeparator("1,5"), Local("1,5"));
    // The second point stays a point under either separator, which is why that part is not passed
    // through Local.
    EXPECT_EQ(NormalizeDecimalSeparator("1.2.3"), Local("1,") + "2.3");
    EXPECT_EQ(NormalizeDecimalSeparator("12"), "12");
}

INSTANTIATE_FOR_BOTH_SEPARATORS(ValueTextTest);

TEST(ValueText, TextToChannelTakesOnlyPlainDigitsThatFit) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // 4294967301 is 2^32 + 5, so a parser that wrapped at 32 bits would return channel 5. Signs
    // and blanks are refused as well, while leading zeros are allowed.
    const Case cases[] = {
        {"0", true, 0},           {"007", true, 7},
        {"999", true, 999},       {"", false, 0},
        {"-1", false, 0},         {"+1", false, 0},
        {" 1", false, 0},         {"1a", false, 0},
        {"4294967301", false, 0}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(TextToChannel(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(ValueText, TextToIntCheckedTakesASignAndRefusesOverflow) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
    // in an int. One step above the largest int is refused, not wrapped.
    const Case cases[] = {
        {"42", true, 42},
        {"-5", true, -5},
        {"+7", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.5", false, 0},
        {"--1", false, 0},
        {"12 ", false, 0},
    };
    for (const auto& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(TextToIntChecked(c.text, ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

TEST(ValueText, BooleansHexAndZeros) {
    bool ok = false;
    EXPECT_TRUE(TextToBool("true", ok));
    EXPECT_TRUE(ok);
    // Text that merely begins with "false" is accepted as false, while "True" is refused because
    // case matters.
    EXPECT_FALSE(TextToBool("falsehood", ok));
    EXPECT_TRUE(ok);
    TextToBool("True", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(BoolToText(true), "true");
    EXPECT_EQ(BoolToText(false), "false");
    // Hex text is padded to eight digits, so leading zeros remain.
    EXPECT_EQ(IntToHexText(0x00C0FFEE), "$00C0FFEE");
    EXPECT_EQ(IntToHexText(0xFFFFFFFF), "$FFFFFFFF");
    // A negative count gives an empty text.
    EXPECT_EQ(ZeroText(3), "000");
    EXPECT_EQ(ZeroText(-2), "");
}

TEST(ValueText, CapsCountCharactersAndNeverSplitOne) {
    struct Case {
        const char* text;
        std::size_t cap;
        const char* kept;
        std::size_t characters;
    };
    // Characters are counted by their first byte, and UTF-8 continuation bytes join the one
    // before. In "a\x80\x80z" both stray bytes belong to the a, which makes two characters. At the
    // very start a stray byte has nothing to join and counts as a character itself.
    const Case cases[] = {
        {"Größe", 3, "Grö", 5},
        {"Größe", 5, "Größe", 5},
        {"Größe", 0, "", 5},
        {"", 4, "", 0},
        {"€uro", 1, "€", 4},               // three bytes, one character
        {"a😀b", 2, "a😀", 3},               // four bytes, one character
        {"a\x80\x80z", 1, "a\x80\x80", 2}, // stray continuation bytes stay with their character
        {"\x80z", 1, "\x80", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CutCharacters(c.text, c.cap), c.kept);
        EXPECT_EQ(CharacterCount(c.text), c.characters);
        EXPECT_EQ(FirstCharacters(c.text, c.cap), std::string_view(c.kept));
    }
}

} // namespace
