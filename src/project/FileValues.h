#pragma once

#include "FontDesc.h"
#include "core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The value text of each value kind in a project file, as written and as read.
// A Read function returns whether the text is accepted and only then writes its result, so a
// refused value leaves the caller's property as it was.
namespace FileValue {

// Cuts a section or key name to its 16 characters.
std::string CutName(std::string_view name);

std::string WriteInteger(std::int32_t value);
// An optional "-", then decimal digits only, within the signed 32-bit range.
bool ReadInteger(std::string_view text, std::int32_t& value);

// Up to 15 significant digits with the user's decimal separator.
std::string WriteReal(double value);
// Either "," or "." as the decimal separator.
bool ReadReal(std::string_view text, double& value);

std::string WriteBool(bool value);
// Case-sensitive; whatever follows "true" or "false" is ignored.
bool ReadBool(std::string_view text, bool& value);

// "$" and eight upper-case hexadecimal digits.
std::string WriteColor(TColor value);
// A signed decimal integer or "$" and hexadecimal digits; the 32 bits are the colour.
bool ReadColor(std::string_view text, TColor& value);

// "x=12 y=40".
std::string WriteIntXY(std::int32_t x, std::int32_t y);
// Both values or neither; anything after the second number's digits is ignored.
bool ReadIntXY(std::string_view text, std::int32_t& x, std::int32_t& y);

// The text between double quotes, with line breaks turned into blanks (a line break would end
// the key line) and trailing characters below code 33 removed.
std::string WriteString(std::string_view value);
// The text between the first and the last character, both of which must be double quotes.
bool ReadString(std::string_view text, std::string& value);

std::string WriteFont(const TFontDesc& font);
// Applies each attribute found in the text to font and leaves the others as they were.
void ReadFont(std::string_view text, TFontDesc& font);

// The name at index, or no value when the index is outside the list.
std::string WriteEnum(std::int32_t index, const std::vector<std::string>& names);
// The whole text looked up in names without regard to letter case.
bool ReadEnum(std::string_view text, const std::vector<std::string>& names, std::int32_t& index);

} // namespace FileValue
