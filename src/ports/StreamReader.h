#pragma once

#include "Framing.h"
#include "PortReader.h"

class QIODevice;

// The reader of a byte-stream device (a serial line, a TCP connection): frames span reads, so
// one framer follows the stream across them.
class TStreamReader : public TPortReader {
public:
    using TPortReader::TPortReader;

protected:
    // Reads all that the device holds, chunk by chunk, showing and framing each. False when a
    // stop was asked for in between: the caller then returns at once.
    bool ReadAvailable(QIODevice& device);
    // The frame being collected never ends (the device went away or was reopened).
    void ForgetPartialFrame() {
        Framer.Reset();
        Splitter.Reset();
    }

private:
    // Frames the chunk, or cuts it into lines, as the port's data format says.
    void Take(std::string_view chunk);

    Framing::TStreamFramer Framer;
    TLineSplitter Splitter;
    bool WasLines = false; // the format of the last chunk: a switch drops what was half read
    char Buffer[32 * 1024];
};
