#pragma once

#include <optional>
#include <string_view>
#include <vector>

// A list of channels as the user writes it: numbers and ranges separated by commas
// ("1-8,20"), spaces allowed around each. The channels in ascending order without repeats;
// nullopt when the text is not such a list or names a channel outside 1..999. An empty or
// blank text is the empty list.
[[nodiscard]] std::optional<std::vector<int>> ParseChannelList(std::string_view text);
