#include "TcpPort.h"

#include "NameLookup.h"
#include "StreamReader.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <chrono>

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
               TTcpSettings settings)
        : TStreamReader(decoder, port, feed, counters), Settings(std::move(settings)) {}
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
        const QDeadlineTimer deadline(TTcpPort::ConnectTimeoutMs);
        // Looked up on a helper of this thread's, never Qt's pool, which would outlive the port;
        // bounded, since a resolver may never answer.
        const TLookup lookup =
            LookUpHost(host, std::chrono::milliseconds(TTcpPort::LookupTimeoutMs),
                       [this] { return StopRequested(); });
        switch (lookup.Outcome) {
        case TLookup::TOutcome::Found:
            break;
        case TLookup::TOutcome::TimedOut:
            SetOpenError(QCoreApplication::translate(
                "TTcpPort", "Zeitüberschreitung beim Auflösen des Namens"));
            return false;
        case TLookup::TOutcome::Stopped:
            return false;
        case TLookup::TOutcome::NotFound:
            SetOpenError(QCoreApplication::translate("TTcpPort", "Gegenstelle nicht gefunden"));
            return false;
        }
        // A name may stand for several addresses (IPv6 and IPv4, several hosts): the first that
        // answers wins, each getting a share of the time left.
        QString failure;
        for (qsizetype i = 0; i < lookup.Addresses.size(); ++i) {
            if (StopRequested())
                return false;
            const qint64 left = deadline.remainingTime();
            if (left <= 0) {
                failure =
                    QCoreApplication::translate("TTcpPort", "Zeitüberschreitung beim Verbinden");
                break;
            }
            const qint64 share = left / (lookup.Addresses.size() - i);
            if (ConnectTo(lookup.Addresses[i], static_cast<quint16>(port),
                          QDeadlineTimer(std::max<qint64>(share, 1))))
                break;
            failure = Failure;
        }
        if (!Socket) {
            SetOpenError(failure);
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
    // Connects to one address, waiting in the thread's own event loop so that a stop request
    // ends the wait within a few milliseconds. Leaves Socket set only when connected; otherwise
    // Failure says why.
    bool ConnectTo(const QHostAddress& address, quint16 port, const QDeadlineTimer& deadline) {
        auto socket = std::make_unique<QTcpSocket>();
        // A bridge sits on the local network: no proxy, and no proxy lookup at every connect.
        socket->setProxy(QNetworkProxy::NoProxy);
        QEventLoop wait;
        QTimer tick;
        tick.setInterval(20);
        const auto settled = [&] {
            return socket->state() == QAbstractSocket::ConnectedState ||
                   socket->state() == QAbstractSocket::UnconnectedState || StopRequested() ||
                   deadline.hasExpired();
        };
        QObject::connect(&tick, &QTimer::timeout, &wait, [&] {
            if (settled())
                wait.quit();
        });
        QObject::connect(socket.get(), &QAbstractSocket::connected, &wait, &QEventLoop::quit);
        QObject::connect(socket.get(), &QAbstractSocket::errorOccurred, &wait, &QEventLoop::quit);
        socket->connectToHost(address, port);
        if (!settled()) {
            tick.start();
            wait.exec();
            tick.stop();
        }
        if (socket->state() == QAbstractSocket::ConnectedState) {
            Socket = std::move(socket);
            return true;
        }
        Failure =
            socket->state() == QAbstractSocket::UnconnectedState
                ? ConnectFailureText(*socket)
                : QCoreApplication::translate("TTcpPort", "Zeitüberschreitung beim Verbinden");
        socket->abort();
        return false;
    }

    void Lose() {
        Gone = true;
        ForgetPartialFrame(); // the rest of the frame being collected never comes
        const QString reason = LossText(*Socket);
        Socket->abort();
        MarkLost(reason);
    }

    TTcpSettings Settings;
    std::unique_ptr<QTcpSocket> Socket;
    QString Failure;
    bool Gone = false;
};

} // namespace

TTcpPort::TTcpPort(TTerminal& decoder, TTerminalFeed* feed) : TReaderPort(decoder, feed) {}

// The reader refers to this port's own members: stop it before they go.
TTcpPort::~TTcpPort() {
    TReaderPort::Disconnect();
}

std::unique_ptr<TPortReader> TTcpPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                  TPortCounters& counters) {
    return std::make_unique<TTcpReader>(decoder, *this, feed, counters,
                                        TTcpSettings{HostName, PortText});
}

QString TTcpPort::Description() const {
    return QStringLiteral("TCP ") + HostName + QStringLiteral(" /") + PortText;
}
