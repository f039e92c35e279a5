#pragma once

#include <cstddef>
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

// Caps on texts count characters (Unicode code points of UTF-8 text), never bytes. A cut never
// splits a character; bytes that continue no character stay with the one before them.
std::size_t CharacterCount(std::string_view text);
std::string_view FirstCharacters(std::string_view text, std::size_t maxCharacters);
std::string CutCharacters(std::string_view text, std::size_t maxCharacters);
