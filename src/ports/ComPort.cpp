#include "ComPort.h"

#include "StreamReader.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSerialPort>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>

#ifdef __linux__
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif
#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif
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

QString GoneText(QSerialPort::SerialPortError error) {
    return error == QSerialPort::ResourceError
               ? QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Gerät entfernt"))
               : QStringLiteral(
                     QT_TRANSLATE_NOOP("PortReason", "Gerät hat die Leitung geschlossen"));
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
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Gerät nicht gefunden"));
    case QSerialPort::PermissionError:
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Zugriff verweigert"));
    case QSerialPort::OpenError:
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Gerät ist bereits geöffnet"));
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("PortReason", "Einstellung wird nicht unterstützt"));
    default:
        return serial.errorString();
    }
}

QString NotATerminal() {
    return QStringLiteral(
        QT_TRANSLATE_NOOP("PortReason", "Kein Terminalgerät, keine serielle Schnittstelle"));
}

#ifndef Q_OS_WIN
// The path the serial library opens for a port name: a bare name is a device in /dev.
QString DevicePath(const QString& name) {
    return name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
}

enum class TDeviceKind { Line, SystemTerminal, Other, Unknown };

// What the kernel's list of terminal drivers says a character device is. /dev/tty, the
// consoles and the pseudo-terminal masters are terminals, but not a device's line: opening
// them would take over the terminal the program was started from.
TDeviceKind KindOfDevice(const struct stat& info) {
#ifdef Q_OS_LINUX
    QFile drivers(QStringLiteral("/proc/tty/drivers"));
    if (!drivers.open(QIODevice::ReadOnly | QIODevice::Text))
        return TDeviceKind::Unknown;
    const auto deviceMajor = static_cast<qulonglong>(major(info.st_rdev));
    const auto deviceMinor = static_cast<qulonglong>(minor(info.st_rdev));
    // "name  /dev/path  major  minor[-last]  type", one driver a line.
    for (const QByteArray& line : drivers.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5)
            continue;
        const QByteArray& type = fields[fields.size() - 1];
        const QList<QByteArray> range = fields[fields.size() - 2].split('-');
        bool ok = false;
        if (fields[fields.size() - 3].toULongLong(&ok) != deviceMajor || !ok)
            continue;
        const qulonglong first = range[0].toULongLong(&ok);
        if (!ok)
            continue;
        const qulonglong last = range.size() > 1 ? range[1].toULongLong(&ok) : first;
        if (!ok || deviceMinor < first || deviceMinor > last)
            continue;
        if (type.startsWith("system") || type == "console" || type == "pty:master")
            return TDeviceKind::SystemTerminal;
        return TDeviceKind::Line;
    }
    return TDeviceKind::Other;
#else
    (void)info;
    return TDeviceKind::Unknown;
#endif
}
#endif

// Why `name` cannot be a serial line, checked before anything opens it: a project may name
// any path, and opening a file or the program's own terminal read-write does harm. Empty when
// the name may be opened.
QString RefusalBeforeOpen(const QString& name) {
    if (name.trimmed().isEmpty())
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Kein Port angegeben"));
#ifndef Q_OS_WIN
    struct stat info {};
    if (stat(DevicePath(name).toLocal8Bit().constData(), &info) != 0) {
        switch (errno) {
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Gerät nicht gefunden"));
        case EACCES:
            return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Zugriff verweigert"));
        default:
            return QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    if (!S_ISCHR(info.st_mode))
        return QStringLiteral(
            QT_TRANSLATE_NOOP("PortReason", "Keine Gerätedatei, keine serielle Schnittstelle"));
    switch (KindOfDevice(info)) {
    case TDeviceKind::SystemTerminal:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("PortReason", "Terminal des Systems, keine serielle Schnittstelle"));
    case TDeviceKind::Other:
        return NotATerminal();
    case TDeviceKind::Line:
    case TDeviceKind::Unknown:
        break;
    }
#endif
    return {};
}

// The opened device is a terminal, so it really is a line and not some other device.
bool OpenedTerminal(QSerialPort& serial) {
#ifndef Q_OS_WIN
    struct stat info {};
    const int handle = static_cast<int>(serial.handle());
    return handle >= 0 && fstat(handle, &info) == 0 && S_ISCHR(info.st_mode) &&
           KindOfDevice(info) != TDeviceKind::SystemTerminal && isatty(handle) == 1;
#else
    (void)serial;
    return true;
#endif
}

class TComReader final : public TStreamReader {
public:
    TComReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
               TComSettings settings)
        : TStreamReader(decoder, port, feed, counters), Settings(std::move(settings)) {}
    ~TComReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        if (const QString refusal = RefusalBeforeOpen(Settings.Name); !refusal.isEmpty()) {
            SetOpenError(refusal);
            return false;
        }
        Serial = std::make_unique<QSerialPort>();
        Serial->setPortName(Settings.Name);
        if (!Serial->open(QIODevice::ReadWrite)) {
            SetOpenError(OpenFailureText(*Serial));
            return false;
        }
        // The path may have been replaced between the check and the opening.
        if (!OpenedTerminal(*Serial)) {
            Serial->close();
            SetOpenError(NotATerminal());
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
            SetOpenError(QStringLiteral(
                QT_TRANSLATE_NOOP("PortReason", "Einstellung wird nicht unterstützt")));
            Serial->close();
        }
        return configured;
    }

    void HandleInput() override {
        if (!Serial->isOpen())
            return; // the device has gone: nothing more to read
        CountOverruns();
        if (!ReadAvailable(*Serial))
            return;
        // The bytes before a failed read are handled above; the failure comes after them.
        const auto error = Serial->error();
        if (error == QSerialPort::NoError || error == QSerialPort::TimeoutError)
            return;
        Serial->clearError();
        ForgetPartialFrame(); // the rest of the frame being collected is lost
        if (DeviceGone(error)) {
            Serial->close();
            MarkLost(GoneText(error));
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

bool TComPort::DevicePresent() {
#ifndef Q_OS_WIN
    struct stat info {};
    return stat(DevicePath(Name).toLocal8Bit().constData(), &info) == 0;
#else
    return true;
#endif
}

QString TComPort::Description() const {
    return Name + QStringLiteral(" | ") + QString::number(Baud);
}
