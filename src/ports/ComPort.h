#pragma once

#include "ReaderPort.h"

#include <QString>

#include <cstdint>
#include <memory>

class TTerminal;

// A serial line. Its reader thread opens the device, reads it in bulk, frames the byte stream
// and decodes each command; sends are written by that same thread.
class TComPort : public TReaderPort {
public:
    static constexpr int DefaultBaudRate = 115200;
    static constexpr char DefaultParity = 'N';
    static constexpr int DefaultDataBits = 8;
    // Stop bits are coded 0 for one stop bit and 2 for two.
    static constexpr int OneStopBit = 0;
    static constexpr int TwoStopBits = 2;
    // How long a send may wait for the device to take its bytes.
    static constexpr int WriteTimeoutMs = 100;

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TComPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TComPort() override;

    // For example "COM5 | 115200".
    [[nodiscard]] QString Description() const override;

    // "COM5" on Windows, "/dev/ttyUSB0" elsewhere.
    [[nodiscard]] static QString DefaultPortName();

    // Settings; change them only while not connected.
    [[nodiscard]] QString PortName() const { return Name; }
    // Any device name or path the platform knows ("/dev/ttyACM0", "COM5", a pseudo-terminal).
    void SetPortName(const QString& name) { Name = name; }
    [[nodiscard]] int BaudRate() const { return Baud; }
    // Ignores rates below 1.
    void SetBaudRate(int rate);
    [[nodiscard]] int DataBits() const { return Bits; }
    // 7 or 8; other values are ignored.
    void SetDataBits(int bits);
    // 'N' none, 'E' even, 'O' odd, 'M' mark, 'S' space.
    [[nodiscard]] char Parity() const { return ParityLetter; }
    // Takes one of the five letters, in either case; others are ignored.
    void SetParity(char letter);
    [[nodiscard]] int StopBits() const { return Stops; }
    // OneStopBit or TwoStopBits; other values are ignored.
    void SetStopBits(int code);

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;
    // The device path exists (a replugged adapter, a pseudo-terminal made again).
    [[nodiscard]] bool DevicePresent() override;

private:
    QString Name;
    int Baud = DefaultBaudRate;
    int Bits = DefaultDataBits;
    char ParityLetter = DefaultParity;
    int Stops = OneStopBit;
};
