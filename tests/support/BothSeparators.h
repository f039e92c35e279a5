#pragma once

#include "core/ValueText.h"

#include <gtest/gtest.h>

#include <string>

// Number texts are written with the user's separator and read with either; tests derived from
// this run once with ',' and once with '.', and put the separator back afterwards.
class TBothSeparatorsTest : public ::testing::TestWithParam<char> {
protected:
    void SetUp() override {
        Saved = DecimalSeparator();
        SetDecimalSeparator(GetParam());
    }
    void TearDown() override { SetDecimalSeparator(Saved); }

    // The text with every ',' replaced by the separator in force.
    static std::string Local(std::string text) {
        for (char& c : text)
            if (c == ',')
                c = DecimalSeparator();
        return text;
    }

private:
    char Saved = ',';
};

inline std::string SeparatorName(const ::testing::TestParamInfo<char>& info) {
    return info.param == ',' ? "Comma" : "Point";
}

#define INSTANTIATE_FOR_BOTH_SEPARATORS(Suite)                                                     \
    INSTANTIATE_TEST_SUITE_P(BothSeparators, Suite, ::testing::Values(',', '.'), SeparatorName)
