/*
 * Drains a stream device chunk by chunk, showing each chunk before framing it or cutting it into
 * lines.
 */
#include "StreamReader.h"

#include <QIODevice>

bool TStreamReader::ReadAvailable(QIODevice& device) {
    for (;;) {
        const qint64 size = device.read(Buffer, sizeof Buffer);
        // Both "nothing left" and a read error end the loop with true; the caller judges the
        // device's state itself.
        if (size <= 0)
            return true;
        ReadSucceeded();
        const std::string_view chunk(Buffer, static_cast<std::size_t>(size));
        ShowChars(chunk);
        Take(chunk);
        EndOfRead();
        if (StopRequested())
            return false;
    }
}

void TStreamReader::Take(std::string_view chunk) {
    CountBytes(chunk.size());
    const bool lines = ReadsLines();
    if (lines != WasLines) {
        ForgetPartialFrame();
        WasLines = lines;
    }
    if (!lines) {
        Framer.Feed(chunk.data(), chunk.size(), [this](std::string_view f) { Deliver(f); });
        return;
    }
    Splitter.Feed(chunk.data(), chunk.size(), [this](std::string_view line) { DeliverLine(line); });
    // Collected after each chunk, so overlong lines reach the counters promptly.
    CountOverlong(Splitter.TakeOverlong());
}
