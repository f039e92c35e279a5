#include "StreamReader.h"

#include <QIODevice>

bool TStreamReader::ReadAvailable(QIODevice& device) {
    for (;;) {
        const qint64 size = device.read(Buffer, sizeof Buffer);
        if (size <= 0)
            return true;
        ReadSucceeded();
        const std::string_view chunk(Buffer, static_cast<std::size_t>(size));
        ShowChars(chunk);
        Framer.Feed(chunk.data(), chunk.size(), [this](std::string_view f) { Deliver(f); });
        EndOfRead();
        if (StopRequested())
            return false;
    }
}
