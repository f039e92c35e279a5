#include "TcpPort.h"

#include "StreamReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>

namespace {

struct TTcpSettings {
    QString Host;
    QString Port;
};

// Why a connection could not be made, in the user's words.
QString ConnectFailureText(const QTcpSocket& socket) {
    switch (socket.error()) {
    case QAbstractSocket::HostNotFoundError:
        return QCoreApplication::translate("TTcpPort", "Gegenstelle nicht gefunden");
    case QAbstractSocket::ConnectionRefusedError:
        return QCoreApplication::translate("TTcpPort", "Verbindung abgelehnt");
    case QAbstractSocket::SocketTimeoutError:
        return QCoreApplication::translate("TTcpPort", "Zeitüberschreitung beim Verbinden");
    case QAbstractSocket::NetworkError:
        return QCoreApplication::translate("TTcpPort", "Netzwerk nicht erreichbar");
    case QAbstractSocket::SocketAccessError:
        return QCoreApplication::translate("TTcpPort", "Zugriff verweigert");
    default:
        return socket.errorString();
    }
}

// Why an open connection ended.
QString LossText(const QTcpSocket& socket) {
    if (socket.error() == QAbstractSocket::RemoteHostClosedError)
        return QCoreApplication::translate("TTcpPort", "Verbindung von der Gegenstelle beendet");
    return QCoreApplication::translate("TTcpPort", "Verbindung verloren");
}

class TTcpReader final : public TStreamReader {
public:
    TTcpReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
               TTcpSettings settings, TTcpPort::TLoss& loss)
        : TStreamReader(decoder, port, feed, counters), Settings(std::move(settings)), Loss(loss) {}
    ~TTcpReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        const QString host = Settings.Host.trimmed();
        if (host.isEmpty()) {
            SetOpenError(QCoreApplication::translate("TTcpPort", "Keine Gegenstelle angegeben"));
            return false;
        }
        bool ok = false;
        const uint port = Settings.Port.trimmed().toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            SetOpenError(
                QCoreApplication::translate("TTcpPort", "Ungültiger Port der Gegenstelle"));
            return false;
        }
        // Looked up on this thread, as the UDP port does: the socket's own lookup would run on a
        // thread of Qt's that outlives the port.
        const QList<QHostAddress> found = QHostInfo::fromName(host).addresses();
        if (found.isEmpty()) {
            SetOpenError(QCoreApplication::translate("TTcpPort", "Gegenstelle nicht gefunden"));
            return false;
        }
        Socket = std::make_unique<QTcpSocket>();
        // A bridge sits on the local network: no proxy, and no proxy lookup at every connect.
        Socket->setProxy(QNetworkProxy::NoProxy);
        // On this thread, which may wait: the program's window goes on meanwhile.
        Socket->connectToHost(found.constFirst(), static_cast<quint16>(port));
        if (!Socket->waitForConnected(TTcpPort::ConnectTimeoutMs)) {
            SetOpenError(ConnectFailureText(*Socket));
            Socket.reset();
            return false;
        }
        // Commands are short and each should leave at once.
        Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        return true;
    }

    void HandleInput() override {
        if (!Socket || Gone)
            return;
        // What arrived before the far side closed is still read; the loss comes after it.
        if (!ReadAvailable(*Socket))
            return;
        if (Socket->state() == QAbstractSocket::ConnectedState)
            return;
        Lose();
    }

    bool WriteDevice(std::string_view text) override {
        if (!Socket || Gone || Socket->state() != QAbstractSocket::ConnectedState)
            return false;
        const auto size = static_cast<qint64>(text.size());
        if (Socket->write(text.data(), size) != size)
            return false;
        Socket->flush();
        const QDeadlineTimer deadline(TTcpPort::WriteTimeoutMs);
        while (Socket->bytesToWrite() > 0) {
            if (deadline.hasExpired() ||
                !Socket->waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
                return false;
        }
        return true;
    }

    void CloseDevice() override { Socket.reset(); }

private:
    void Lose() {
        Gone = true;
        ForgetPartialFrame(); // the rest of the frame being collected never comes
        {
            std::lock_guard lock(Loss.Lock);
            Loss.Reason = LossText(*Socket);
        }
        Socket->abort();
        MarkLost();
    }

    TTcpSettings Settings;
    TTcpPort::TLoss& Loss;
    std::unique_ptr<QTcpSocket> Socket;
    bool Gone = false;
};

} // namespace

TTcpPort::TTcpPort(TTerminal& decoder, TTerminalFeed* feed) : TReaderPort(decoder, feed) {}

// The reader refers to this port's own members: stop it before they go. Not the override:
// the box may be gone by now.
TTcpPort::~TTcpPort() {
    TReaderPort::Disconnect();
}

void TTcpPort::Disconnect() {
    const bool lost = ConnectionLost();
    TReaderPort::Disconnect();
    if (!lost)
        return;
    {
        std::lock_guard lock(Loss.Lock);
        SetLastError(Loss.Reason);
        Loss.Reason.clear();
    }
    Decide(false);
}

std::unique_ptr<TPortReader> TTcpPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                  TPortCounters& counters) {
    return std::make_unique<TTcpReader>(decoder, *this, feed, counters,
                                        TTcpSettings{HostName, PortText}, Loss);
}

QString TTcpPort::Description() const {
    return QStringLiteral("TCP ") + HostName + QStringLiteral(" /") + PortText;
}
