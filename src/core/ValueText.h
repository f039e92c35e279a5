#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Value-text helpers. Conversions that can fail report it through `ok` and never throw.
// Numbers are read with either ',' or '.' and written with the user's decimal separator,
// which the application sets once at start.

void SetDecimalSeparator(char separator);
char DecimalSeparator();

int TextToChannel(std::string_view text, bool& ok);
double TextToFloatAny(std::string_view text, bool& ok);
std::int32_t TextToIntChecked(std::string_view text, bool& ok);
std::string FloatToTextChecked(double value, bool& ok);
bool TextToBool(std::string_view text, bool& ok);
std::string BoolToText(bool value);
std::string IntToHexText(std::uint32_t value);
std::string ZeroText(int count);
std::string NormalizeDecimalSeparator(std::string_view text);
// Cuts (never rounds) or pads the fractional digits of a number text, to at most
// MaxFormatDecimals digits.
constexpr int MaxFormatDecimals = 100;
std::string FormatDecimals(std::string_view text, int decimals, bool pad);
