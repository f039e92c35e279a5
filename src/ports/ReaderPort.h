#pragma once

#include "Port.h"
#include "PortReader.h"
#include "TerminalFeed.h"

#include <memory>
#include <shared_mutex>
#include <string_view>

class TTerminal;

// A port whose device lives on its own reader thread: connecting creates the reader, which
// opens the device on its thread while the caller goes on; sends are handed to it;
// disconnecting stops and joins it.
// Subclasses only say how to make their reader from the current settings.
class TReaderPort : public TQDPort {
public:
    // `feed` may be null: the port then shows its traffic nowhere.
    TReaderPort(TTerminal& decoder, TTerminalFeed* feed);
    ~TReaderPort() override;

    void BeginConnect() override;
    TConnectState PollConnect() override;
    bool Connect() override;
    void Disconnect() override;
    void StartReader() override;
    [[nodiscard]] bool ConnectionLost() override;
    bool Send(std::string_view text) override;

    // The terminal view, once it exists; takes effect at the next connect.
    void SetTerminalFeed(TTerminalFeed* feed) override { Feed = feed; }
    [[nodiscard]] const TPortCounters& Counters() const { return Figures; }

protected:
    virtual std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                    TPortCounters& counters) = 0;

private:
    TTerminal& Decoder;
    TTerminalFeed* Feed;
    TPortCounters Figures;
    // Guards the reader's lifetime against senders on decoding threads of other ports.
    std::shared_mutex ThreadLock;
    std::unique_ptr<TPortReader> Thread;
};
