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
// disconnecting stops and joins it. While the program is connected, a reader whose device went
// away is replaced by a new one as the reconnect policy says, until the user disconnects.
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
    // True from the loss until the link is up again or the port is closed.
    [[nodiscard]] bool ConnectionLost() override;
    TLinkState PollLink() override;
    bool Send(std::string_view text) override;

    // The terminal view, once it exists; takes effect at the next connect.
    void SetTerminalFeed(TTerminalFeed* feed) override { Feed = feed; }
    [[nodiscard]] const TPortCounters& Counters() const { return Figures; }

protected:
    virtual std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                    TPortCounters& counters) = 0;
    // Whether the device is there to be opened, asked now and then while a lost link waits:
    // when it comes back after being missed, the next attempt starts at once. Cheap and
    // without waiting; ports that cannot tell say true.
    [[nodiscard]] virtual bool DevicePresent() { return true; }

private:
    void EnterLost();
    void BeginRetry();
    void ShowLost();
    // Stops and frees the reader (joins its thread).
    void DropThread();

    TTerminal& Decoder;
    TTerminalFeed* Feed;
    TPortCounters Figures;
    // Guards the reader's lifetime against senders on decoding threads of other ports.
    std::shared_mutex ThreadLock;
    std::unique_ptr<TPortReader> Thread;
    // GUI thread only.
    TLinkState Link = TLinkState::Down;
    bool DeviceMissed = false;
    int ShownSeconds = -1;
};
