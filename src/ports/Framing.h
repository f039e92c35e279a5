#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

// Cuts command frames ('#' up to the first ';', at most MaxLength characters) out of received
// bytes. Pure functions of the bytes, so the reader threads and the tests share them.
namespace Framing {

constexpr std::size_t MaxLength = 255;

// Frames a byte stream that arrives in pieces of any size. A frame may span pieces.
class TStreamFramer {
public:
    // Calls onFrame(std::string_view) for every frame completed by these bytes, and for every
    // frame abandoned at MaxLength characters without ';' (the decoder rejects those; the rest of
    // such a command is skipped up to the next '#').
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
            // A '#' inside a frame does not restart it; only ';' or the length limit ends it.
            const std::size_t room = MaxLength - Length;
            const std::size_t span = std::min(room, static_cast<std::size_t>(end - at));
            const char* semi = static_cast<const char*>(std::memchr(at, ';', span));
            const std::size_t take = semi ? static_cast<std::size_t>(semi - at) + 1 : span;
            std::memcpy(Frame + Length, at, take);
            Length += take;
            at += take;
            if (semi || Length == MaxLength) {
                const std::string_view frame(Frame, Length);
                Length = 0;
                onFrame(frame);
            }
        }
    }

    // Forgets a partly collected frame: after a read error or at the end of reading the bytes
    // that would have completed it are gone, and guessing an end would forge a command.
    void Reset() { Length = 0; }

    [[nodiscard]] bool Collecting() const { return Length != 0; }

private:
    char Frame[MaxLength];
    std::size_t Length = 0;
};

// Replaces every byte below 32 by a blank, in place, before anything else looks at a datagram.
inline void BlankControls(char* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) { // branch-free, so the compiler vectorises it
        const auto c = static_cast<unsigned char>(data[i]);
        data[i] = static_cast<char>(c < 32 ? ' ' : c);
    }
}

// Frames one datagram on its own: each '#' up to the next ';', cut to MaxLength (a cut frame
// no longer ends in ';' and is rejected by the decoder). A '#' without a later ';' ends the
// scan; frames never span datagrams. Control characters must already be blanked.
template <class TOnFrame> void ScanDatagram(std::string_view datagram, TOnFrame&& onFrame) {
    std::size_t at = 0;
    for (;;) {
        const std::size_t hash = datagram.find('#', at);
        if (hash == std::string_view::npos)
            return;
        const std::size_t semi = datagram.find(';', hash + 1);
        if (semi == std::string_view::npos)
            return;
        onFrame(datagram.substr(hash, std::min(semi - hash + 1, MaxLength)));
        at = semi + 1;
    }
}

} // namespace Framing
