/*
 * Checks small text scanning helpers that count positions from 1. Searches return 0 when nothing
 * is found, whereas SkipBlanks returns the position just past the end, and starts beyond the text
 * are tolerated.
 */
#include "core/TextScan.h"

#include <gtest/gtest.h>

namespace {

TEST(TextScan, PositionsAreOneBasedAndZeroMeansNotFound) {
    EXPECT_EQ(PosFrom("ab#cd#", "#", 1), 3);
    EXPECT_EQ(PosFrom("ab#cd#", "#", 4), 6);
    EXPECT_EQ(PosFrom("ab#cd#", "#", 7), 0);
    EXPECT_EQ(PosFrom("abc", "", 1), 0);
    EXPECT_EQ(FirstOf("12.5", ",.", 1), 3);
    EXPECT_EQ(FirstOf("125", ",.", 1), 0);
    EXPECT_EQ(FirstNotOf("123x", "0123456789", 1), 4);
    EXPECT_EQ(FirstNotOf("123", "0123456789", 1), 0);
    EXPECT_EQ(SkipBlanks(" \t x", 1), 4);
    EXPECT_EQ(SkipBlanks("ab  ", 3), 5);
    EXPECT_EQ(SkipBlanks("ab", 9), 3);
    EXPECT_EQ(LastNonBlank("ab \t", 1), 2);
    EXPECT_EQ(LastNonBlank("   ", 1), 0);
    EXPECT_EQ(LastNonBlank("abc", 3), 3);
}

TEST(TextScan, CopiesAreClippedToTheText) {
    // Both ends are inclusive: positions 2 to 3 of "#12F3;" hold "12". A range of 0 to 99 is
    // clipped to the text, and one whose end lies before its start gives nothing.
    EXPECT_EQ(CopyRange("#12F3;", 2, 3), "12");
    EXPECT_EQ(CopyRange("abc", 0, 99), "abc");
    EXPECT_EQ(CopyRange("abc", 3, 2), "");
    EXPECT_EQ(CopyFrom("abc", 2), "bc");
    EXPECT_EQ(CopyFrom("abc", 4), "");
}

TEST(TextScan, MatchingRespectsBoundsAndCase) {
    EXPECT_TRUE(MatchAt("a<=b", "<=", 2));
    EXPECT_FALSE(MatchAt("a<", "<=", 2));
    EXPECT_FALSE(MatchAt("abc", "a", 0));
    EXPECT_TRUE(MatchAtNoCase("x=SIN(1)", "sin", 3));
    EXPECT_TRUE(MatchAtNoCase("Sin", "sin", 1));
    EXPECT_FALSE(MatchAt("SIN", "sin", 1));
    EXPECT_FALSE(MatchAtNoCase("si", "sin", 1));
}

} // namespace
