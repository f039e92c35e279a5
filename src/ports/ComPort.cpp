#include "ComPort.h"

#include "Framing.h"

#include <QDeadlineTimer>
#include <QSerialPort>

#include <cctype>
#include <chrono>
#include <mutex>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

struct TComSettings {
    QString Name;
    int Baud;
    int Bits;
    char Parity;
    int Stops;
};

// ResourceError: an unplugged adapter. ReadError: end of file, as a pseudo-terminal whose far
// side closed reports on every read from then on.
bool DeviceGone(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError;
}

QSerialPort::Parity ToQtParity(char letter) {
    switch (letter) {
    case 'E':
        return QSerialPort::EvenParity;
    case 'O':
        return QSerialPort::OddParity;
    case 'M':
        return QSerialPort::MarkParity;
    case 'S':
        return QSerialPort::SpaceParity;
    default:
        return QSerialPort::NoParity;
    }
}

// The reason a device did not open, in the user's words.
QString OpenFailureText(const QSerialPort& serial) {
    switch (serial.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("Gerät nicht gefunden");
    case QSerialPort::PermissionError:
        return QStringLiteral("Zugriff verweigert");
    case QSerialPort::OpenError:
        return QStringLiteral("Gerät ist bereits geöffnet");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("Einstellung wird nicht unterstützt");
    default:
        return serial.errorString();
    }
}

class TComReader final : public TPortReader {
public:
    TComReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
               TComSettings settings)
        : TPortReader(decoder, port, feed, counters), Settings(std::move(settings)) {}
    ~TComReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        Serial = std::make_unique<QSerialPort>();
        Serial->setPortName(Settings.Name);
        if (!Serial->open(QIODevice::ReadWrite)) {
            SetOpenError(OpenFailureText(*Serial));
            return false;
        }
        const bool configured =
            Serial->setBaudRate(Settings.Baud) &&
            Serial->setDataBits(Settings.Bits == 7 ? QSerialPort::Data7 : QSerialPort::Data8) &&
            Serial->setParity(ToQtParity(Settings.Parity)) &&
            Serial->setStopBits(Settings.Stops == TComPort::TwoStopBits ? QSerialPort::TwoStop
                                                                        : QSerialPort::OneStop) &&
            Serial->setFlowControl(QSerialPort::NoFlowControl);
        if (!configured) {
            SetOpenError(QStringLiteral("Einstellung wird nicht unterstützt"));
            Serial->close();
        }
        return configured;
    }

    void HandleInput() override {
        if (!Serial->isOpen())
            return; // the device has gone: nothing more to read
        CountOverruns();
        for (;;) {
            const qint64 size = Serial->read(Buffer, sizeof Buffer);
            if (size <= 0)
                break;
            ReadSucceeded();
            const std::string_view chunk(Buffer, static_cast<std::size_t>(size));
            ShowChars(chunk);
            Framer.Feed(chunk.data(), chunk.size(), [this](std::string_view f) { Deliver(f); });
            EndOfRead();
            if (StopRequested())
                return;
        }
        // The bytes before a failed read are handled above; the failure comes after them.
        const auto error = Serial->error();
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
            return;
        Serial->clearError();
        Framer.Reset(); // the rest of the frame being collected is lost
        if (DeviceGone(error)) {
            Serial->close();
            MarkLost();
            return;
        }
        ReadFailed();
    }

    bool WriteDevice(std::string_view text) override {
        if (!Serial || !Serial->isOpen())
            return false;
        const QDeadlineTimer deadline(TComPort::WriteTimeoutMs);
        // What the device did not take of an earlier command goes first, so a new command never
        // cuts into it and at most one command waits in the port's buffer.
        if (!Drain(deadline))
            return false;
        const auto size = static_cast<qint64>(text.size());
        if (Serial->write(text.data(), size) != size)
            return false;
        return Drain(deadline);
    }

    void CloseDevice() override { Serial.reset(); }

private:
    // QSerialPort names no overrun; the tty layer counts the characters a driver lost at a
    // full hardware or driver buffer, for drivers that keep the count (a pseudo-terminal does
    // not). Asked a few times a second while data arrives.
    void CountOverruns() {
#ifdef __linux__
        if (!OverrunsKnown)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now < NextOverrunCheck)
            return;
        NextOverrunCheck = now + std::chrono::milliseconds(250);
        serial_icounter_struct counts{};
        if (::ioctl(static_cast<int>(Serial->handle()), TIOCGICOUNT, &counts) != 0) {
            OverrunsKnown = false;
            return;
        }
        const auto lost = static_cast<std::uint64_t>(static_cast<unsigned>(counts.overrun)) +
                          static_cast<unsigned>(counts.buf_overrun);
        // What earlier users of the device lost is not ours; a driver may also restart its count.
        if (!OverrunBaseSet || lost < OverrunBase) {
            OverrunBase = lost;
            OverrunBaseSet = true;
        }
        Counters.SystemDrops.store(lost - OverrunBase, std::memory_order_relaxed);
#endif
    }

    bool Drain(const QDeadlineTimer& deadline) {
        while (Serial->bytesToWrite() > 0) {
            if (deadline.hasExpired() ||
                !Serial->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
                // A vanished device stays reported, so that the reader notices it; a write
                // that only timed out is no read failure.
                if (!DeviceGone(Serial->error()))
                    Serial->clearError();
                return false;
            }
        }
        return true;
    }

    TComSettings Settings;
    std::unique_ptr<QSerialPort> Serial;
    Framing::TStreamFramer Framer;
    char Buffer[32 * 1024];
#ifdef __linux__
    bool OverrunsKnown = true;
    bool OverrunBaseSet = false;
    std::uint64_t OverrunBase = 0;
    std::chrono::steady_clock::time_point NextOverrunCheck{};
#endif
};

} // namespace

TComPort::TComPort(TTerminal& decoder, TTerminalFeed* feed)
    : TReaderPort(decoder, feed), Name(DefaultPortName()) {}

// The reader refers to this port's own members: stop it before they go.
TComPort::~TComPort() {
    Disconnect();
}

QString TComPort::DefaultPortName() {
#ifdef Q_OS_WIN
    return QStringLiteral("COM5");
#else
    return QStringLiteral("/dev/ttyUSB0");
#endif
}

void TComPort::SetBaudRate(int rate) {
    if (rate > 0)
        Baud = rate;
}

void TComPort::SetDataBits(int bits) {
    if (bits == 7 || bits == 8)
        Bits = bits;
}

void TComPort::SetParity(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (upper == 'N' || upper == 'E' || upper == 'O' || upper == 'M' || upper == 'S')
        ParityLetter = upper;
}

void TComPort::SetStopBits(int code) {
    if (code == OneStopBit || code == TwoStopBits)
        Stops = code;
}

std::unique_ptr<TPortReader> TComPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                  TPortCounters& counters) {
    return std::make_unique<TComReader>(decoder, *this, feed, counters,
                                        TComSettings{Name, Baud, Bits, ParityLetter, Stops});
}

QString TComPort::Description() const {
    return Name + QStringLiteral(" | ") + QString::number(Baud);
}
