#pragma once

#include <string>
#include <string_view>

// Scanning helpers shared by the lexer, the decoder, the console and the loader.
// Positions are 1-based; 0 means "not found". Out-of-range starts are safe.

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int PosFrom(std::string_view text, std::string_view pattern, int start);
int FirstOf(std::string_view text, std::string_view set, int start);
int FirstNotOf(std::string_view text, std::string_view set, int start);
// First position at or after start that is neither blank nor tab; length + 1 if none.
int SkipBlanks(std::string_view text, int start);
// Last position down to start that is neither blank nor tab; 0 if none.
int LastNonBlank(std::string_view text, int start);
// Inclusive range; clipped to the text.
std::string CopyRange(std::string_view text, int from, int to);
std::string CopyFrom(std::string_view text, int from);
bool MatchAt(std::string_view text, std::string_view pattern, int position);
// Letters A-Z of the text compare as lower case against a lower-case pattern.
bool MatchAtNoCase(std::string_view text, std::string_view pattern, int position);
