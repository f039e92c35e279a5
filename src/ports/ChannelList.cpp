/*
 * Parses the user's channel list in one pass: each comma-separated item is split at its first
 * dash, its ends are checked by Channel, and the range is expanded into single numbers. One bad
 * item rejects the whole text. Order and repeats are settled only at the end.
 */
#include "ChannelList.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr int FirstChannel = 1;
constexpr int LastChannel = 999;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Digits only: no sign, no plus, at most three of them.
std::optional<int> Channel(std::string_view text) {
    text = Trimmed(text);
    // The length limit applies after trimming, and leading zeros count: "007" is 7, "0007" is
    // refused.
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        number < FirstChannel || number > LastChannel)
        return std::nullopt;
    return number;
}

} // namespace

std::optional<std::vector<int>> ParseChannelList(std::string_view text) {
    std::vector<int> channels;
    if (Trimmed(text).empty())
        return channels;
    for (;;) {
        const std::size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // Only the first dash splits, so in "1-2-3" the second end is "2-3", which Channel
        // refuses.
        const std::size_t dash = item.find('-');
        const auto first = Channel(item.substr(0, dash));
        if (!first)
            return std::nullopt;
        int last = *first;
        if (dash != std::string_view::npos) {
            const auto end = Channel(item.substr(dash + 1));
            if (!end || *end < *first)
                return std::nullopt;
            last = *end;
        }
        for (int channel = *first; channel <= last; ++channel)
            channels.push_back(channel);
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma the remaining text is empty, so the next round fails: "1," is no
        // list.
        text.remove_prefix(comma + 1);
    }
    // std::unique drops only adjacent repeats, so sorting must come first: "3,1-3" collects
    // 3,1,2,3 and yields 1,2,3.
    std::sort(channels.begin(), channels.end());
    channels.erase(std::unique(channels.begin(), channels.end()), channels.end());
    return channels;
}
