#include "UdpPort.h"

#include "Framing.h"
#include "NameLookup.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSocketNotifier>
#include <QUdpSocket>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

#ifdef __linux__
#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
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

// A literal address as it stands, otherwise a name looked up once (an IPv4 address preferred),
// bounded and ended by a stop request: a resolver that never answers must not hold the port.
QHostAddress ResolveHost(const QString& text, const std::function<bool()>& stopRequested) {
    QHostAddress address;
    if (address.setAddress(text.trimmed()))
        return address;
    const QList<QHostAddress> found =
        LookUpHost(text, std::chrono::seconds(3), stopRequested).Addresses;
    for (const QHostAddress& candidate : found)
        if (candidate.protocol() == QAbstractSocket::IPv4Protocol)
            return candidate;
    return found.isEmpty() ? QHostAddress() : found.first();
}

QString BindFailureText(const QUdpSocket& socket) {
    switch (socket.error()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Adresse wird bereits verwendet"));
    case QAbstractSocket::SocketAddressNotAvailableError:
        return QStringLiteral(
            QT_TRANSLATE_NOOP("PortReason", "Eigene Adresse gehört nicht zu diesem Rechner"));
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Zugriff verweigert"));
    default:
        return socket.errorString();
    }
}

#ifdef __linux__
// The drop count of the socket with this inode in the system's UDP tables; false when it is
// not listed. For systems that give the count neither with the datagrams nor on request.
bool DropsFromProcTable(ino_t inode, std::uint64_t& drops) {
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        std::FILE* file = std::fopen(table, "r");
        if (file == nullptr)
            continue;
        char line[512];
        bool found = false;
        while (!found && std::fgets(line, sizeof line, file) != nullptr) {
            unsigned long long lineInode = 0;
            unsigned long long lineDrops = 0;
            // sl local remote st tx:rx tr:when retrnsmt uid timeout inode ref pointer drops
            if (std::sscanf(line, "%*s %*s %*s %*s %*s %*s %*s %*s %*s %llu %*s %*s %llu",
                            &lineInode, &lineDrops) == 2 &&
                lineInode == inode) {
                drops = lineDrops;
                found = true;
            }
        }
        std::fclose(file);
        if (found)
            return true;
    }
    return false;
}

// What the system lets a program ask for, within what this program would ever want.
int LargestReceiveBuffer() {
    int largest = TUDPPort::ReceiveBufferBytes;
    if (std::FILE* file = std::fopen("/proc/sys/net/core/rmem_max", "r")) {
        int allowed = 0;
        if (std::fscanf(file, "%d", &allowed) == 1 && allowed > largest)
            largest = std::min(allowed, TUDPPort::LargestReceiveBufferBytes);
        std::fclose(file);
    }
    return largest;
}
#endif

class TUdpReader final : public TPortReader {
public:
    TUdpReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
               TUdpSettings settings, std::atomic<std::uint16_t>& bound, int receiveBuffer)
        : TPortReader(decoder, port, feed, counters), Settings(std::move(settings)), Bound(bound),
          RequestedBuffer(receiveBuffer) {}
    ~TUdpReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        QHostAddress local;
        quint16 localPort = 0;
        if (!local.setAddress(Settings.LocalIp.trimmed())) {
            SetOpenError(
                QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Ungültige eigene IP-Adresse")));
            return false;
        }
        if (!ParsePort(Settings.LocalPort, true, localPort)) {
            SetOpenError(
                QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Ungültiger eigener Port")));
            return false;
        }
        if (!ParsePort(Settings.ClientPort, false, ClientPort)) {
            SetOpenError(
                QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Ungültiger Port der Gegenstelle")));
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
        Client = ResolveHost(Settings.ClientIp, [this] { return StopRequested(); });
        if (Client.isNull()) {
            SetOpenError(
                QStringLiteral(QT_TRANSLATE_NOOP("PortReason", "Gegenstelle nicht gefunden")));
            return false;
        }
        // Any host may send to the socket; only the configured device may set channels.
        AcceptAnyHost = Client == QHostAddress(QHostAddress::AnyIPv4);
        Bound.store(Socket->localPort(), std::memory_order_relaxed);
#ifdef __linux__
        if (TakeDescriptor())
            return true;
#endif
        Socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption,
                                QVariant(RequestedBuffer));
        return true;
    }

    void HandleInput() override {
#ifdef __linux__
        if (Fd >= 0) {
            ReceiveAll();
            return;
        }
#endif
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
#ifdef __linux__
        if (Fd >= 0)
            return ::sendto(Fd, text.data(), text.size(), 0,
                            reinterpret_cast<const sockaddr*>(&Destination),
                            DestinationLength) == static_cast<ssize_t>(text.size());
#endif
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
        if (Fd < 0) {
            TPortReader::WriteDeviceAll(texts);
            return;
        }
        std::size_t next = 0;
        while (next < texts.size()) {
            const std::size_t count = std::min(texts.size() - next, BatchSize);
            for (std::size_t i = 0; i < count; ++i) {
                const std::string& text = texts[next + i];
                Buffers[i] = {const_cast<char*>(text.data()), text.size()};
                Messages[i] = {};
                Messages[i].msg_hdr.msg_name = &Destination;
                Messages[i].msg_hdr.msg_namelen = DestinationLength;
                Messages[i].msg_hdr.msg_iov = &Buffers[i];
                Messages[i].msg_hdr.msg_iovlen = 1;
            }
            const int sent = ::sendmmsg(Fd, Messages.data(), static_cast<unsigned>(count), 0);
            // A command the system refuses is lost, as a failed single write would be; the
            // rest still go.
            next += sent > 0 ? static_cast<std::size_t>(sent) : 1;
        }
    }
#endif

    void CloseDevice() override {
#ifdef __linux__
        Readable.reset();
        if (Fd >= 0)
            ::close(Fd);
        Fd = -1;
#endif
        Socket.reset();
        Bound.store(0, std::memory_order_relaxed);
    }

private:
#ifdef __linux__
    // The socket object has bound the address and named any failure; from here on this
    // reader uses the socket itself: many datagrams per system call, each with the system's
    // drop count, which the socket object hides. False keeps the socket object in charge.
    bool TakeDescriptor() {
        const auto family =
            Socket->localAddress().protocol() == QAbstractSocket::IPv6Protocol ? AF_INET6 : AF_INET;
        if (!SetDestination(family))
            return false;
        const int fd = ::dup(static_cast<int>(Socket->socketDescriptor()));
        if (fd < 0)
            return false;
        Socket->abort(); // closes its own descriptor; the socket lives on in ours
        Fd = fd;
        const int on = 1;
        // Without it the drop count is read on request or from the system's tables.
        CountsWithDatagrams = ::setsockopt(Fd, SOL_SOCKET, SO_RXQ_OVFL, &on, sizeof on) == 0;
        RequestLargestBuffer();
        struct stat info {};
        Inode = ::fstat(Fd, &info) == 0 ? info.st_ino : 0;
        std::uint64_t drops = 0;
        Counters.SystemDrops.store(0, std::memory_order_relaxed);
        DropBase = QueryDrops(drops) ? drops : 0;
        Readable = std::make_unique<QSocketNotifier>(Fd, QSocketNotifier::Read);
        return true;
    }

    void RequestLargestBuffer() {
        const int asked = RequestedBuffer < TUDPPort::ReceiveBufferBytes
                              ? RequestedBuffer
                              : std::max(LargestReceiveBuffer(), RequestedBuffer);
        ::setsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked);
        int granted = 0;
        socklen_t length = sizeof granted;
        ::getsockopt(Fd, SOL_SOCKET, SO_RCVBUF, &granted, &length);
        granted /= 2; // the system reports twice the usable size (it counts its bookkeeping)
        Counters.ReceiveBuffer.store(granted, std::memory_order_relaxed);
        Counters.ReceiveBufferCapped.store(granted < asked, std::memory_order_relaxed);
    }

    bool SetDestination(int family) {
        Destination = {};
        if (family == AF_INET) {
            if (Client.protocol() != QAbstractSocket::IPv4Protocol)
                return false;
            auto& to = reinterpret_cast<sockaddr_in&>(Destination);
            to.sin_family = AF_INET;
            to.sin_port = htons(ClientPort);
            to.sin_addr.s_addr = htonl(Client.toIPv4Address());
            DestinationLength = sizeof(sockaddr_in);
        } else {
            auto& to = reinterpret_cast<sockaddr_in6&>(Destination);
            to.sin6_family = AF_INET6;
            to.sin6_port = htons(ClientPort);
            const Q_IPV6ADDR address = Client.toIPv6Address(); // an IPv4 address mapped
            std::memcpy(&to.sin6_addr, address.c, sizeof to.sin6_addr);
            to.sin6_scope_id = Client.scopeId().toUInt();
            DestinationLength = sizeof(sockaddr_in6);
        }
        ClientV4 =
            Client.protocol() == QAbstractSocket::IPv4Protocol ? htonl(Client.toIPv4Address()) : 0;
        return true;
    }

    // The socket's drop count now, asked of the system.
    bool QueryDrops(std::uint64_t& drops) const {
        std::array<std::uint32_t, SK_MEMINFO_VARS> info{};
        socklen_t length = sizeof info;
        if (::getsockopt(Fd, SOL_SOCKET, SO_MEMINFO, info.data(), &length) == 0 &&
            length > SK_MEMINFO_DROPS * sizeof(std::uint32_t)) {
            drops = info[SK_MEMINFO_DROPS];
            return true;
        }
        return Inode != 0 && DropsFromProcTable(Inode, drops);
    }

    // The system counts in 32 bits; the count shown goes on past that.
    // A datagram queued before a count was asked for carries an older count: only a later
    // count moves it on.
    void SeenDrops(std::uint32_t systemCount) {
        const auto step = static_cast<std::int32_t>(systemCount - LastDrops);
        if (step <= 0)
            return;
        LastDrops = systemCount;
        Counters.SystemDrops.fetch_add(static_cast<std::uint32_t>(step), std::memory_order_relaxed);
    }

    bool FromClient(const sockaddr_storage& from) const {
        if (from.ss_family == AF_INET && ClientV4 != 0)
            return reinterpret_cast<const sockaddr_in&>(from).sin_addr.s_addr == ClientV4;
        const QHostAddress sender(reinterpret_cast<const sockaddr*>(&from));
        return sender.isEqual(Client, QHostAddress::ConvertV4MappedToIPv4);
    }

    // Takes everything queued at the socket, up to a batch per system call.
    void ReceiveAll() {
        // Woken again soon after the last time: datagrams come fast. Waiting a little lets
        // them gather, so the reader wakes once per batch instead of once per datagram, for a
        // delay far below a refresh of the screen.
        const auto now = std::chrono::steady_clock::now();
        bool gather = now - LastWake < GatherWhenWokenWithin;
        LastWake = now;
        std::size_t taken = 0;
        for (;;) {
            ServeSendIfPending();
            if (StopRequested())
                return;
            for (std::size_t i = 0; i < ReceiveBatch; ++i) {
                ReceiveIov[i] = {Slots.get() + i * SlotBytes, SlotBytes};
                Received[i] = {};
                Received[i].msg_hdr.msg_iov = &ReceiveIov[i];
                Received[i].msg_hdr.msg_iovlen = 1;
                Received[i].msg_hdr.msg_name = &Senders[i];
                Received[i].msg_hdr.msg_namelen = sizeof Senders[i];
                Received[i].msg_hdr.msg_control = Controls[i].data();
                Received[i].msg_hdr.msg_controllen = Controls[i].size();
            }
            const int count = ::recvmmsg(Fd, Received.data(), ReceiveBatch, MSG_DONTWAIT, nullptr);
            if (count < 0) {
                const int error = errno;
                if (error == EINTR)
                    continue;
                if (error == EAGAIN || error == EWOULDBLOCK) {
                    // Datagrams were waiting, so the queue may have overflowed after the last
                    // one taken: that count shows with the next datagram, or on request.
                    if (taken > 1 || !CountsWithDatagrams)
                        RefreshDrops();
                    return;
                }
                ReadFailed();
                return;
            }
            ReadSucceeded();
            for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
                TakeDatagram(Received[i], Slots.get() + i * SlotBytes);
            taken += static_cast<std::size_t>(count);
            // Fewer than asked for: the queue was empty a moment ago, and the notifier wakes
            // the reader for what came since. Saves a second system call per wake-up.
            if (static_cast<std::size_t>(count) < ReceiveBatch) {
                if (gather) {
                    gather = false;
                    Gather(GatherTime);
                    continue;
                }
                if (taken > 1 || !CountsWithDatagrams)
                    RefreshDrops();
                return;
            }
        }
    }

    void TakeDatagram(mmsghdr& message, char* data) {
        msghdr& header = message.msg_hdr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c))
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SO_RXQ_OVFL) {
                std::uint32_t drops = 0;
                std::memcpy(&drops, CMSG_DATA(c), sizeof drops);
                SeenDrops(drops - static_cast<std::uint32_t>(DropBase));
            }
        const auto& from = *static_cast<const sockaddr_storage*>(header.msg_name);
        if (!AcceptAnyHost && !FromClient(from)) {
            Counters.ForeignDatagrams.fetch_add(1, std::memory_order_relaxed);
            return;
        }
        std::size_t size = message.msg_len;
        HandleText(data, size);
    }

    // At most a few times a second: under a flood every wake-up finds datagrams waiting.
    void RefreshDrops() {
        const auto now = std::chrono::steady_clock::now();
        if (now < NextDropQuery)
            return;
        NextDropQuery = now + std::chrono::milliseconds(100);
        std::uint64_t drops = 0;
        if (QueryDrops(drops))
            SeenDrops(static_cast<std::uint32_t>(drops - DropBase));
    }
#endif

    // Lines keep their line ends; commands see control characters as blanks.
    void HandleText(char* data, std::size_t size) {
        const std::string_view datagram(data, size);
        CountBytes(size);
        if (ReadsLines()) {
            ShowChars(datagram);
            DeliverMessageLines(datagram);
        } else {
            Framing::BlankControls(data, size);
            ShowChars(datagram);
            Framing::ScanDatagram(datagram, [this](std::string_view frame) { Deliver(frame); });
        }
        EndOfRead();
        ShowChar('\\'); // end of the datagram
    }

    void HandleDatagram(std::size_t size) {
        HandleText(Buffer, size);
    }

    TUdpSettings Settings;
    std::atomic<std::uint16_t>& Bound;
    std::unique_ptr<QUdpSocket> Socket;
    QHostAddress Client;
    quint16 ClientPort = 0;
    bool AcceptAnyHost = false;
    QHostAddress Sender;
    char Buffer[64 * 1024]; // larger than any datagram
    int RequestedBuffer;
#ifdef __linux__
    static constexpr std::size_t BatchSize = 128;
    static constexpr std::size_t ReceiveBatch = 64;
    // Room for the largest datagram in every slot. Left uninitialised, the system backs only
    // the pages that datagrams reach, so short datagrams cost a page per slot.
    static constexpr std::size_t SlotBytes = std::size_t{64} * 1024;
    std::unique_ptr<char[]> Slots{new char[ReceiveBatch * SlotBytes]};
    int Fd = -1;
    std::unique_ptr<QSocketNotifier> Readable;
    bool CountsWithDatagrams = false;
    ino_t Inode = 0;
    std::uint64_t DropBase = 0;
    std::uint32_t LastDrops = 0;
    std::chrono::steady_clock::time_point NextDropQuery{};
    static constexpr auto GatherWhenWokenWithin = std::chrono::milliseconds(2);
    static constexpr auto GatherTime = std::chrono::microseconds(1000);
    std::chrono::steady_clock::time_point LastWake{};
    in_addr_t ClientV4 = 0;
    sockaddr_storage Destination{};
    socklen_t DestinationLength = 0;
    std::array<mmsghdr, BatchSize> Messages{};
    std::array<iovec, BatchSize> Buffers{};
    std::array<mmsghdr, ReceiveBatch> Received{};
    std::array<iovec, ReceiveBatch> ReceiveIov{};
    std::array<sockaddr_storage, ReceiveBatch> Senders{};
    std::array<std::array<char, CMSG_SPACE(sizeof(std::uint32_t))>, ReceiveBatch> Controls{};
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
                                        TUdpSettings{OwnIp, OwnPort, DeviceIp, DevicePort}, Bound,
                                        ReceiveBufferRequest);
}

QString TUDPPort::Description() const {
    return QStringLiteral("UDP ") + DeviceIp + QStringLiteral(" /") + DevicePort;
}
