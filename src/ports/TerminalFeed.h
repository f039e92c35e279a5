#pragma once

#include <string_view>

// Where a reader thread shows the raw traffic of the port chosen in the terminal view. Called on
// reader threads, only while the port's ShowInTerminal is set; an implementation hands the data
// to the GUI thread and never blocks on drawing. The defaults do nothing, so ports run without a
// terminal view.
class TTerminalFeed {
public:
    virtual ~TTerminalFeed() = default;
    // One received character (for UDP also the backslash that marks the end of a datagram).
    virtual void AddChar(char /*c*/) {}
    // A run of received characters in order; lets a feed take its lock once per read.
    virtual void AddChars(std::string_view chars) {
        for (char c : chars)
            AddChar(c);
    }
    // One delivered frame, enclosed in apostrophes, with the decoder's result. Called with the
    // decoder lock held: an implementation takes at most a short lock of its own and never
    // waits for anything else.
    virtual void AddCommand(std::string_view /*text*/, bool /*processed*/) {}
};
