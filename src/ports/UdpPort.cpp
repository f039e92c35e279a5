#include "UdpPort.h"

#include "Framing.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <array>
#include <mutex>

#ifdef __linux__
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#endif

namespace {

struct TUdpSettings {
    QString LocalIp;
    QString LocalPort;
    QString ClientIp;
    QString ClientPort;
};

bool ParsePort(const QString& text, bool zeroAllowed, quint16& port) {
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok);
    if (!ok || value > 65535 || (value == 0 && !zeroAllowed))
        return false;
    port = static_cast<quint16>(value);
    return true;
}

// A literal address as it stands, otherwise a name looked up once (an IPv4 address preferred).
QHostAddress ResolveHost(const QString& text) {
    QHostAddress address;
    if (address.setAddress(text.trimmed()))
        return address;
    const QList<QHostAddress> found = QHostInfo::fromName(text.trimmed()).addresses();
    for (const QHostAddress& candidate : found)
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol)
            return candidate;
    return found.isEmpty() ? QHostAddress() : found.first();
}

QString BindFailureText(const QUdpSocket& socket) {
    switch (socket.error()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("Adresse wird bereits verwendet");
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral("Eigene Adresse gehört nicht zu diesem Rechner");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("Zugriff verweigert");
    default:
        return socket.errorString();
    }
}

class TUdpReader final : public TPortReader {
public:
    TUdpReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
               TUdpSettings settings, std::atomic<std::uint16_t>& bound)
        : TPortReader(decoder, port, feed, counters), Settings(std::move(settings)), Bound(bound) {}
    ~TUdpReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        QHostAddress local;
        quint16 localPort = 0;
        if (!local.setAddress(Settings.LocalIp.trimmed())) {
            SetOpenError(QStringLiteral("Ungültige eigene IP-Adresse"));
            return false;
        }
        if (!ParsePort(Settings.LocalPort, true, localPort)) {
            SetOpenError(QStringLiteral("Ungültiger eigener Port"));
            return false;
        }
        if (!ParsePort(Settings.ClientPort, false, ClientPort)) {
            SetOpenError(QStringLiteral("Ungültiger Port der Gegenstelle"));
            return false;
        }
        Socket = std::make_unique<QUdpSocket>();
        // The device is on the local network: no proxy, and no proxy lookup at every bind.
        Socket->setProxy(QNetworkProxy::NoProxy);
        // Not shared: a port that another program already uses must fail to connect.
        if (!Socket->bind(local, localPort, QAbstractSocket::DontShareAddress)) {
            SetOpenError(BindFailureText(*Socket));
            return false;
        }
        Socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                QVariant(TUDPPort::ReceiveBufferBytes));
        Client = ResolveHost(Settings.ClientIp);
        if (Client.isNull()) {
            SetOpenError(QStringLiteral("Gegenstelle nicht gefunden"));
            return false;
        }
        // Any host may send to the socket; only the configured device may set channels.
        AcceptAnyHost = Client == QHostAddress(QHostAddress::AnyIPv4);
        Bound.store(Socket->localPort(), std::memory_order_relaxed);
        PrepareBatchWrites();
        return true;
    }

    void HandleInput() override {
        for (;;) {
            ServeSendIfPending();
            if (StopRequested())
                return;
            const qint64 size = Socket->readDatagram(Buffer, sizeof Buffer,
                                                     AcceptAnyHost ? nullptr : &Sender, nullptr);
            if (size < 0) {
                if (Socket->error() != QAbstractSocket::TemporaryError)
                    ReadFailed(); // anything but "nothing left to read"
                return;
            }
            ReadSucceeded();
            if (!AcceptAnyHost && !Sender.isEqual(Client, QHostAddress::ConvertV4MappedToIPv4)) {
                Counters.ForeignDatagrams.fetch_add(1, std::memory_order_relaxed);
                continue;
            }
            HandleDatagram(static_cast<std::size_t>(size));
        }
    }

    bool WriteDevice(std::string_view text) override {
        if (!Socket)
            return false;
        const auto size = static_cast<qint64>(text.size());
        return Socket->writeDatagram(text.data(), size, Client, ClientPort) == size;
    }

#ifdef __linux__
    // Forwarding can queue thousands of commands between two reads; one system call for many
    // of them keeps up where one call per command cannot. Each command stays a datagram of
    // its own.
    void WriteDeviceAll(const std::vector<std::string>& texts) override {
        if (!BatchWrites) {
            TPortReader::WriteDeviceAll(texts);
            return;
        }
        const int fd = static_cast<int>(Socket->socketDescriptor());
        std::size_t next = 0;
        while (next < texts.size()) {
            const std::size_t count = std::min(texts.size() - next, BatchSize);
            for (std::size_t i = 0; i < count; ++i) {
                const std::string& text = texts[next + i];
                Buffers[i] = {const_cast<char*>(text.data()), text.size()};
                Messages[i] = {};
                Messages[i].msg_hdr.msg_name = &Destination;
                Messages[i].msg_hdr.msg_namelen = sizeof Destination;
                Messages[i].msg_hdr.msg_iov = &Buffers[i];
                Messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int sent = ::sendmmsg(fd, Messages.data(), static_cast<unsigned>(count), 0);
            // A command the system refuses is lost, as a failed single write would be; the
            // rest still go.
            next += sent > 0 ? static_cast<std::size_t>(sent) : 1;
        }
    }
#endif

    void CloseDevice() override {
        Socket.reset();
        BatchWrites = false;
        Bound.store(0, std::memory_order_relaxed);
    }

private:
    void PrepareBatchWrites() {
#ifdef __linux__
        // Only plain IPv4 on both ends; anything else goes through the socket object.
        BatchWrites = Client.protocol() == QAbstractSocket::IPv4Protocol &&
                      Socket->localAddress().protocol() == QAbstractSocket::IPv4Protocol &&
                      Socket->socketDescriptor() >= 0;
        Destination = {};
        Destination.sin_family = AF_INET;
        Destination.sin_port = htons(ClientPort);
        Destination.sin_addr.s_addr = htonl(Client.toIPv4Address());
#endif
    }

    void HandleDatagram(std::size_t size) {
        Framing::BlankControls(Buffer, size);
        const std::string_view datagram(Buffer, size);
        ShowChars(datagram);
        Framing::ScanDatagram(datagram, [this](std::string_view frame) { Deliver(frame); });
        EndOfRead();
        ShowChar('\\'); // end of the datagram
    }

    TUdpSettings Settings;
    std::atomic<std::uint16_t>& Bound;
    std::unique_ptr<QUdpSocket> Socket;
    QHostAddress Client;
    quint16 ClientPort = 0;
    bool AcceptAnyHost = false;
    QHostAddress Sender;
    char Buffer[64 * 1024]; // larger than any datagram
    bool BatchWrites = false;
#ifdef __linux__
    static constexpr std::size_t BatchSize = 128;
    sockaddr_in Destination{};
    std::array<mmsghdr, BatchSize> Messages{};
    std::array<iovec, BatchSize> Buffers{};
#endif
};

} // namespace

TUDPPort::TUDPPort(TTerminal& decoder, TTerminalFeed* feed) : TReaderPort(decoder, feed) {}

// The reader refers to this port's own members: stop it before they go.
TUDPPort::~TUDPPort() {
    Disconnect();
}

std::unique_ptr<TPortReader> TUDPPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                  TPortCounters& counters) {
    return std::make_unique<TUdpReader>(decoder, *this, feed, counters,
                                        TUdpSettings{OwnIp, OwnPort, DeviceIp, DevicePort}, Bound);
}

QString TUDPPort::Description() const {
    return QStringLiteral("UDP ") + DeviceIp + QStringLiteral(" /") + DevicePort;
}
