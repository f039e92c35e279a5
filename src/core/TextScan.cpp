/*
 * Searches, tests and copies parts of a text by 1-based positions, which leaves 0 free to mean no
 * match. The searches that take a set or skip blanks raise a start below 1 to 1, while PosFrom and
 * the two match functions reject it. Positions become 0-based indexes only where the text is
 * accessed, and none of the functions keeps state.
 */
#include "TextScan.h"

#include <algorithm>

namespace {

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

int Length(std::string_view text) {
    return static_cast<int>(text.size());
}

} // namespace

int PosFrom(std::string_view text, std::string_view pattern, int start) {
    // string_view::find reports an empty pattern as found at the start, so it is turned away here
    // to count as no match.
    if (start < 1 || start > Length(text) || pattern.empty())
        return 0;
    // For "#12F" with pattern "F" and start 2, the search begins at index 1, finds index 3 and
    // returns 4.
    auto at = text.find(pattern, static_cast<std::size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int FirstOf(std::string_view text, std::string_view set, int start) {
    for (int i = std::max(start, 1); i <= Length(text); ++i)
        if (set.find(text[static_cast<std::size_t>(i - 1)]) != std::string_view::npos)
            return i;
    return 0;
}

int FirstNotOf(std::string_view text, std::string_view set, int start) {
    for (int i = std::max(start, 1); i <= Length(text); ++i)
        if (set.find(text[static_cast<std::size_t>(i - 1)]) == std::string_view::npos)
            return i;
    return 0;
}

int SkipBlanks(std::string_view text, int start) {
    int i = std::max(start, 1);
    while (i <= Length(text) && IsBlank(text[static_cast<std::size_t>(i - 1)]))
        ++i;
    // The loop does not run for a start beyond the end, so the minimum brings that case back to
    // length + 1 as well.
    return std::min(i, Length(text) + 1);
}

int LastNonBlank(std::string_view text, int start) {
    int from = std::max(start, 1);
    for (int i = Length(text); i >= from; --i)
        if (!IsBlank(text[static_cast<std::size_t>(i - 1)]))
            return i;
    return 0;
}

std::string CopyRange(std::string_view text, int from, int to) {
    from = std::max(from, 1);
    to = std::min(to, Length(text));
    // An empty text or a start behind the end lands here, which keeps the length computed below at
    // 1 or more.
    if (from > to)
        return {};
    return std::string(
        text.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

std::string CopyFrom(std::string_view text, int from) {
    return CopyRange(text, from, Length(text));
}

bool MatchAt(std::string_view text, std::string_view pattern, int position) {
    if (position < 1 || position - 1 + Length(pattern) > Length(text))
        return false;
    return text.substr(static_cast<std::size_t>(position - 1), pattern.size()) == pattern;
}

bool MatchAtNoCase(std::string_view text, std::string_view pattern, int position) {
    if (position < 1 || position - 1 + Length(pattern) > Length(text))
        return false;
    // Only the text is folded, so a capital A-Z in the pattern can never match.
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (LowerAscii(text[static_cast<std::size_t>(position - 1) + i]) != pattern[i])
            return false;
    return true;
}
