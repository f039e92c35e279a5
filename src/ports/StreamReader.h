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
    void ForgetPartialFrame() { Framer.Reset(); }

private:
    Framing::TStreamFramer Framer;
    char Buffer[32 * 1024];
};
