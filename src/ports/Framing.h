#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// Cuts command frames ('#' up to the first ';', at most MaxLength characters) out of received
// bytes, and never lets a stray '#' before a command take the command down with it. Pure
// functions of the bytes, so the reader threads and the tests share them.
namespace Framing {

constexpr std::size_t MaxLength = 255;

// True when a '#' may continue the frame read so far: only the text of a string command
// ('#', one to three digits, 'S', text) may hold one. Any other prefix that meets a '#' can no
// longer become a command, so the '#' starts the next one instead.
inline bool TakesHash(const char* frame, std::size_t length) {
    std::size_t at = 1;
    while (at < length && at <= 3 && frame[at] >= '0' && frame[at] <= '9')
        ++at;
    return at >= 2 && at < length && frame[at] == 'S';
}

// True when the frame has the shape of a command: '#', one to three digits, 'F' or 'S', a value
// and ';'. Whether the value converts is the decoder's business.
inline bool IsCommand(std::string_view frame) {
    if (frame.size() < 4 || frame.front() != '#' || frame.back() != ';')
        return false;
    std::size_t at = 1;
    while (at <= 3 && frame[at] >= '0' && frame[at] <= '9')
        ++at;
    return at >= 2 && at + 1 < frame.size() && (frame[at] == 'F' || frame[at] == 'S');
}

// Frames a byte stream that arrives in pieces of any size. A frame may span pieces.
class TStreamFramer {
public:
    // Calls onFrame(std::string_view) for every frame completed by these bytes, for every frame
    // abandoned at MaxLength characters without ';' (the rest of such a command is skipped up
    // to the next '#'), and for every frame given up because a '#' arrived that it cannot take.
    // The decoder rejects the abandoned and given-up ones, so they are counted like any frame.
    template <class TOnFrame> void Feed(const char* data, std::size_t size, TOnFrame&& onFrame) {
        const char* at = data;
        const char* const end = data + size;
        while (at < end) {
            if (Length == 0) {
                at = static_cast<const char*>(
                    std::memchr(at, '#', static_cast<std::size_t>(end - at)));
                if (at == nullptr)
                    return;
                Frame[0] = '#';
                Length = 1;
                ++at;
                continue;
            }
            const std::size_t room = MaxLength - Length;
            const std::size_t span = std::min(room, static_cast<std::size_t>(end - at));
            const char* semi = static_cast<const char*>(std::memchr(at, ';', span));
            std::size_t take = semi ? static_cast<std::size_t>(semi - at) + 1 : span;
            if (!TextStarted) {
                const char* hash = static_cast<const char*>(std::memchr(at, '#', take));
                if (hash != nullptr) {
                    const auto before = static_cast<std::size_t>(hash - at);
                    std::memcpy(Frame + Length, at, before);
                    Length += before;
                    at = hash + 1;
                    if (TakesHash(Frame, Length)) {
                        TextStarted = true;
                        Frame[Length++] = '#';
                        if (Length == MaxLength)
                            Abandon(onFrame);
                    } else {
                        const std::string_view given(Frame, Length);
                        Length = 1; // the '#' just read begins the next frame
                        onFrame(given);
                    }
                    continue;
                }
            }
            std::memcpy(Frame + Length, at, take);
            Length += take;
            at += take;
            if (semi || Length == MaxLength)
                Abandon(onFrame);
        }
    }

    // Forgets a partly collected frame: after a read error or at the end of reading the bytes
    // that would have completed it are gone, and guessing an end would forge a command.
    void Reset() {
        Length = 0;
        TextStarted = false;
    }

    [[nodiscard]] bool Collecting() const { return Length != 0; }

private:
    // Hands the frame over (complete, or cut at MaxLength) and starts hunting for the next.
    template <class TOnFrame> void Abandon(TOnFrame& onFrame) {
        const std::string_view frame(Frame, Length);
        Length = 0;
        TextStarted = false;
        onFrame(frame);
    }

    char Frame[MaxLength];
    std::size_t Length = 0;
    // The frame is a string command whose text has begun: a '#' is text from here on.
    bool TextStarted = false;
};

// Replaces every byte below 32 by a blank, in place, before anything else looks at a datagram.
inline void BlankControls(char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) { // branch-free, so the compiler vectorises it
        const auto c = static_cast<unsigned char>(data[i]);
        data[i] = static_cast<char>(c < 32 ? ' ' : c);
    }
}

// Frames one datagram on its own: each '#' up to the next ';', cut to MaxLength (a cut frame
// no longer ends in ';' and is rejected by the decoder). A '#' that the frame so far cannot
// take (see TakesHash) gives that frame up (it is handed over, and rejected) and starts the
// next one. A '#' without a later ';' ends the scan; frames never span datagrams. Control
// characters must already be blanked.
template <class TOnFrame> void ScanDatagram(std::string_view datagram, TOnFrame&& onFrame) {
    std::size_t at = 0;
    for (;;) {
        std::size_t hash = datagram.find('#', at);
        if (hash == std::string_view::npos)
            return;
        std::size_t semi = datagram.find(';', hash + 1);
        if (semi == std::string_view::npos)
            return;
        for (std::size_t next = datagram.find('#', hash + 1); next < semi;
             next = datagram.find('#', next + 1)) {
            if (TakesHash(datagram.data() + hash, next - hash))
                break; // the text of a string command: the rest of it up to ';' is text
            onFrame(datagram.substr(hash, std::min(next - hash, MaxLength)));
            hash = next;
        }
        onFrame(datagram.substr(hash, std::min(semi - hash + 1, MaxLength)));
        at = semi + 1;
    }
}

} // namespace Framing
