#include "MqttPort.h"

#include "ChannelList.h"
#include "Framing.h"
#include "NameLookup.h"
#include "RegularFile.h"
#include "core/Terminal.h"
#include "core/ValueText.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct TMqttSettings {
    std::string Host;
    QString BrokerPort;
    std::string ClientId;
    std::string User;
    std::string Password;
    bool Tls = false;
    std::string CaFile;
    bool TlsNoVerify = false;
    // A setting no broker would accept; the connect fails with it.
    QString SettingError;
    std::string SubscribeTopic;
    std::string PublishTopic;
    int Qos = 0;
    // False asks the broker to keep the session (subscription and QoS 1 messages) while the
    // port is away.
    bool CleanSession = true;
    TMqttPort::TPayloadMode Mode = TMqttPort::TPayloadMode::Frames;
    std::vector<int> PublishChannels;
    std::string ChannelTopic;
};

// Where the system keeps its certificate authorities, for TLS without a CA file of its own.
constexpr const char* SystemCaPath = "/etc/ssl/certs";

void InitMosquittoOnce() {
    static const int initialised = mosquitto_lib_init();
    (void)initialised;
}

// Why the broker refused the connection (its CONNACK code, MQTT 3.1.1).
QString RefusalText(int code) {
    switch (code) {
    case 1:
        return QCoreApplication::translate("TMqttPort", "Broker lehnt die Protokollversion ab");
    case 2:
        return QCoreApplication::translate("TMqttPort", "Broker lehnt die Client-ID ab");
    case 3:
        return QCoreApplication::translate("TMqttPort", "Broker ist nicht verfügbar");
    case 4:
        return QCoreApplication::translate("TMqttPort", "Benutzername oder Passwort falsch");
    case 5:
        return QCoreApplication::translate("TMqttPort",
                                           "Nicht berechtigt: Benutzername oder Passwort falsch");
    default:
        return QCoreApplication::translate("TMqttPort", "Broker lehnt die Verbindung ab");
    }
}

QString ClientErrorText(int rc, int error) {
    switch (rc) {
    case MOSQ_ERR_EAI:
        return QCoreApplication::translate("TMqttPort", "Broker-Rechner nicht gefunden");
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE:
        return QCoreApplication::translate("TMqttPort", "TLS-Zertifikat des Brokers abgelehnt");
    case MOSQ_ERR_NOMEM:
        return QCoreApplication::translate("TMqttPort", "Zu wenig Speicher");
    case MOSQ_ERR_ERRNO:
        if (error == ECONNREFUSED)
            return QCoreApplication::translate(
                "TMqttPort", "Verbindung abgelehnt: kein Broker an dieser Adresse");
        if (error == ETIMEDOUT)
            return QCoreApplication::translate("TMqttPort", "Zeitüberschreitung");
        if (error == EPROTO)
            return QCoreApplication::translate("TMqttPort", "TLS-Zertifikat des Brokers abgelehnt");
        return QString::fromLocal8Bit(std::strerror(error));
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN:
        return QCoreApplication::translate("TMqttPort", "Broker hat die Verbindung getrennt");
    default:
        return QString::fromUtf8(mosquitto_strerror(rc));
    }
}

class TMqttReader final : public TPortReader {
public:
    // How long a broker may take to accept the connection and the subscription.
    static constexpr auto AnswerTime = std::chrono::seconds(10);
    static constexpr int KeepAliveSeconds = 30;
    // How long one wait for the broker lasts before a stop request is looked at.
    static constexpr auto WaitSlice = std::chrono::milliseconds(50);
    // Messages handled per wake-up before sends and Stop get their turn.
    static constexpr int ReadsPerWake = 256;

    TMqttReader(TTerminal& decoder, TQDPort& port, TTerminalFeed& feed, TPortCounters& counters,
                TMqttSettings settings, std::atomic<bool>& loginRefused)
        : TPortReader(decoder, port, feed, counters), Channels(decoder),
          Settings(std::move(settings)), LoginRefused(loginRefused) {
        Published.reserve(Settings.PublishChannels.size());
        for (const int channel : Settings.PublishChannels) {
            TPublished& published = Published.emplace_back();
            published.Channel = channel;
            published.Topic = Settings.ChannelTopic + '/' + std::to_string(channel);
        }
    }
    ~TMqttReader() override { Stop(); }

protected:
    bool OpenDevice() override {
        InitMosquittoOnce();
        bool ok = false;
        const uint port = Settings.BrokerPort.trimmed().toUInt(&ok);
        if (!ok || port == 0 || port > 65535) {
            SetOpenError(QCoreApplication::translate("TMqttPort", "Ungültiger Port des Brokers"));
            return false;
        }
        if (Settings.Host.empty()) {
            SetOpenError(QCoreApplication::translate("TMqttPort", "Kein Broker angegeben"));
            return false;
        }
        if (!Settings.SettingError.isEmpty()) {
            SetOpenError(Settings.SettingError);
            return false;
        }
        Client = mosquitto_new(Settings.ClientId.empty() ? nullptr : Settings.ClientId.c_str(),
                               Settings.CleanSession, this);
        if (Client == nullptr) {
            SetOpenError(QCoreApplication::translate("TMqttPort",
                                                     "MQTT-Client konnte nicht angelegt werden"));
            return false;
        }
        mosquitto_int_option(Client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        mosquitto_connect_callback_set(Client, &TMqttReader::OnConnect);
        mosquitto_disconnect_callback_set(Client, &TMqttReader::OnDisconnect);
        mosquitto_subscribe_callback_set(Client, &TMqttReader::OnSubscribe);
        mosquitto_message_callback_set(Client, &TMqttReader::OnMessage);
        if (!Settings.User.empty())
            mosquitto_username_pw_set(Client, Settings.User.c_str(),
                                      Settings.Password.empty() ? nullptr
                                                                : Settings.Password.c_str());
        if (Settings.Tls && !SetUpTls())
            return false;

        // Everything from here to the subscription shares one deadline, and a stop request
        // ends the wait within a slice: a broker address that drops packets must hold neither
        // the port nor whoever disconnects it.
        const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
        const std::string address = BrokerAddress(deadline);
        if (address.empty())
            return false;
        errno = 0;
        // Without waiting for the connection: it is completed by the loop below.
        int rc = mosquitto_connect_async(Client, address.c_str(), static_cast<int>(port),
                                         KeepAliveSeconds);
        if (rc != MOSQ_ERR_SUCCESS) {
            SetOpenError(ClientErrorText(rc, errno));
            return false;
        }
        // The broker's answers to the connection and the subscription: until both are in,
        // messages could be missed.
        while (!Subscribed) {
            if (StopRequested())
                return false;
            errno = 0;
            rc = mosquitto_loop(Client, static_cast<int>(WaitSlice.count()), 1);
            if (Refusal >= 0) {
                SetOpenError(RefusalText(Refusal));
                if (Refusal == 4 || Refusal == 5)
                    LoginRefused.store(true, std::memory_order_release);
                return false;
            }
            if (SubscriptionRefused) {
                SetOpenError(QCoreApplication::translate(
                    "TMqttPort", "Broker lehnt das Abonnement des Themas ab"));
                return false;
            }
            if (rc != MOSQ_ERR_SUCCESS) {
                SetOpenError(ClientErrorText(rc, errno));
                return false;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                SetOpenError(QCoreApplication::translate(
                    "TMqttPort", "Zeitüberschreitung: Broker antwortet nicht"));
                return false;
            }
        }
        const int socket = mosquitto_socket(Client);
        Readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        Writable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        // Keep-alive pings and the check that the broker still answers them.
        Housekeeping = std::make_unique<QTimer>();
        Housekeeping->start(1000);
        LastMisc = std::chrono::steady_clock::now();
        if (!Published.empty()) {
            // Wakes the thread for the next round of published values when nothing else does.
            PublishTimer = std::make_unique<QTimer>();
            PublishTimer->setSingleShot(true);
            PublishTimer->setTimerType(Qt::PreciseTimer);
            NextPublish = LastMisc; // the values there are go out at once
        }
        UpdateWriteInterest();
        return true;
    }

    void HandleInput() override {
        if (Client == nullptr || Gone)
            return;
        if (mosquitto_want_write(Client) && !Check(mosquitto_loop_write(Client, 1)))
            return;
        for (int i = 0; i < ReadsPerWake; ++i) {
            const std::uint64_t before = Messages;
            errno = 0;
            if (!Check(mosquitto_loop_read(Client, 1)))
                return;
            if (Messages == before)
                break;
            ServeSendIfPending();
            if (StopRequested() || Gone)
                return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - LastMisc >= std::chrono::seconds(1)) {
            LastMisc = now;
            if (!Check(mosquitto_loop_misc(Client)))
                return;
        }
        if (!Published.empty() && now >= NextPublish && !PublishChanged(now))
            return;
        UpdateWriteInterest();
    }

    bool WriteDevice(std::string_view text) override {
        if (Client == nullptr || Gone)
            return false;
        bool ok = true;
        if (Settings.Mode == TMqttPort::TPayloadMode::Frames) {
            ok = Publish(Settings.PublishTopic, text);
        } else {
            bool any = false;
            Framing::ScanDatagram(text, [&](std::string_view frame) {
                any = true;
                ok = PublishChannel(frame) && ok;
            });
            ok = ok && any;
        }
        UpdateWriteInterest();
        return ok;
    }

    void CloseDevice() override {
        PublishTimer.reset();
        Housekeeping.reset();
        Readable.reset();
        Writable.reset();
        if (Client != nullptr) {
            if (!Gone)
                mosquitto_disconnect(Client);
            mosquitto_destroy(Client);
            Client = nullptr;
        }
    }

private:
    // The address to give the client library, whose own lookup could not be interrupted: the
    // name is looked up here, bounded. With TLS the name itself goes on, since the broker's
    // certificate is checked against it; the system answers it from the lookup just made.
    // Empty (with the reason set) when there is none.
    std::string BrokerAddress(std::chrono::steady_clock::time_point deadline) {
        const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const TLookup lookup = LookUpHost(QString::fromStdString(Settings.Host), limit,
                                          [this] { return StopRequested(); });
        switch (lookup.Outcome) {
        case TLookup::TOutcome::Found:
            break;
        case TLookup::TOutcome::TimedOut:
            SetOpenError(QCoreApplication::translate(
                "TMqttPort", "Zeitüberschreitung beim Auflösen des Broker-Namens"));
            return {};
        case TLookup::TOutcome::Stopped:
            return {};
        case TLookup::TOutcome::NotFound:
            SetOpenError(QCoreApplication::translate("TMqttPort", "Broker-Rechner nicht gefunden"));
            return {};
        }
        if (Settings.Tls)
            return Settings.Host;
        // IPv4 first: a name with both kinds of address is most often served on IPv4.
        for (const QHostAddress& address : lookup.Addresses)
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                return address.toString().toStdString();
        return lookup.Addresses.constFirst().toString().toStdString();
    }

    bool SetUpTls() {
        const char* caFile = Settings.CaFile.empty() ? nullptr : Settings.CaFile.c_str();
        if (caFile != nullptr && !RegularFile::IsReadable(caFile)) { // a FIFO blocks open()
            SetOpenError(QCoreApplication::translate("TMqttPort", "CA-Datei nicht lesbar"));
            return false;
        }
        const int rc = mosquitto_tls_set(Client, caFile, caFile ? nullptr : SystemCaPath, nullptr,
                                         nullptr, nullptr);
        if (rc != MOSQ_ERR_SUCCESS) {
            SetOpenError(rc == MOSQ_ERR_INVAL
                             ? QCoreApplication::translate("TMqttPort", "CA-Datei nicht lesbar")
                             : ClientErrorText(rc, errno));
            return false;
        }
        if (Settings.TlsNoVerify) {
            mosquitto_tls_opts_set(Client, 0 /* no verification */, nullptr, nullptr);
            mosquitto_tls_insecure_set(Client, true);
        }
        return true;
    }

    // False when the broker has gone; the port is then marked lost.
    bool Check(int rc) {
        if (rc == MOSQ_ERR_SUCCESS && !Disconnected)
            return true;
        if (!Gone)
            Lose(rc == MOSQ_ERR_SUCCESS ? MOSQ_ERR_CONN_LOST : rc);
        return false;
    }

    void Lose(int rc) {
        Gone = true;
        Readable.reset();
        Writable.reset();
        Housekeeping.reset();
        PublishTimer.reset();
        MarkLost(rc == MOSQ_ERR_KEEPALIVE
                     ? QCoreApplication::translate("TMqttPort", "Broker antwortet nicht mehr")
                     : QCoreApplication::translate("TMqttPort", "Verbindung zum Broker verloren"));
    }

    void UpdateWriteInterest() {
        if (Writable)
            Writable->setEnabled(Client != nullptr && mosquitto_want_write(Client));
    }

    bool Publish(const std::string& topic, std::string_view payload) {
        return mosquitto_publish(Client, nullptr, topic.c_str(), static_cast<int>(payload.size()),
                                 payload.data(), Settings.Qos, false) == MOSQ_ERR_SUCCESS;
    }

    // "#12F3,5;" goes out as "3,5" on "<publish topic>/12".
    bool PublishChannel(std::string_view frame) {
        std::size_t type = 2;
        while (type < frame.size() && type <= 4 && frame[type] != 'F' && frame[type] != 'S')
            ++type;
        if (type > 4 || type >= frame.size() || frame.back() != ';')
            return false;
        bool ok = false;
        const int channel = TextToChannel(frame.substr(1, type - 1), ok);
        if (!ok)
            return false;
        Topic = Settings.PublishTopic;
        Topic += '/';
        Topic += std::to_string(channel);
        return Publish(Topic, frame.substr(type + 1, frame.size() - type - 2));
    }

    // Publishes the published channels that got a value since their last message, each with
    // the latest one, and sets the time of the next round. The decoder lock is taken once per
    // round, and only when a text may have to be read. False when the broker has gone.
    bool PublishChanged(std::chrono::steady_clock::time_point now) {
        NextPublish = now + std::chrono::milliseconds(TMqttPort::PublishIntervalMs);
        PublishTimer->start(TMqttPort::PublishIntervalMs);
        Due.clear();
        for (std::size_t i = 0; i < Published.size(); ++i) {
            TPublished& published = Published[i];
            const TKanal& channel = Channels.Channel(published.Channel);
            const std::int64_t stamp = channel.UpdatedAt.load(std::memory_order_acquire);
            if (stamp == published.SentStamp)
                continue;
            // What this interface received came from the broker: sent back, it would come
            // in again and go out again without end.
            if (channel.UpdatedBy.load(std::memory_order_relaxed) == &Port) {
                published.SentStamp = stamp;
                continue;
            }
            Due.push_back(i);
        }
        if (Due.empty())
            return true;
        EndOfRead(); // the decoder lock is never taken twice
        {
            const TDecoderGuard lock(Channels.DecoderMutex());
            for (const std::size_t i : Due) {
                TPublished& published = Published[i];
                const TKanal& channel = Channels.Channel(published.Channel);
                published.SentStamp = channel.UpdatedAt.load(std::memory_order_acquire);
                const double value = channel.Value.load(std::memory_order_relaxed);
                // A channel holds a number and a text side by side; the one that changed is
                // the one it got last. Never sent before, a text with no number beside it is
                // taken for a text channel.
                if (!published.Sent)
                    published.IsText = !channel.Text.empty() && value == 0;
                else if (channel.Text != published.Text)
                    published.IsText = true;
                else if (value != published.Value ||
                         std::signbit(value) != std::signbit(published.Value))
                    published.IsText = false;
                published.Text = channel.Text;
                published.Value = value;
                published.Sent = true;
            }
        }
        for (const std::size_t i : Due) {
            const TPublished& published = Published[i];
            const std::string number =
                published.IsText ? std::string() : TMqttPort::PublishedNumber(published.Value);
            const std::string& payload = published.IsText ? published.Text : number;
            const int rc = mosquitto_publish(Client, nullptr, published.Topic.c_str(),
                                             static_cast<int>(payload.size()), payload.data(),
                                             Settings.Qos, true);
            if ((rc == MOSQ_ERR_NO_CONN || rc == MOSQ_ERR_CONN_LOST) && !Check(rc))
                return false;
        }
        return true;
    }

    void TakeMessage(const mosquitto_message& message) {
        ++Messages;
        const auto size = static_cast<std::size_t>(message.payloadlen > 0 ? message.payloadlen : 0);
        Payload.assign(static_cast<const char*>(message.payload), size);
        CountBytes(size);
        const bool frames = Settings.Mode == TMqttPort::TPayloadMode::Frames;
        const bool lines = frames && ReadsLines(); // lines keep their line ends
        if (!lines)
            Framing::BlankControls(Payload.data(), Payload.size());
        ShowChars(Payload);
        if (lines)
            DeliverMessageLines(Payload);
        else if (frames)
            Framing::ScanDatagram(Payload, [this](std::string_view frame) { Deliver(frame); });
        else
            TakeChannelValue(message.topic ? std::string_view(message.topic) : std::string_view());
        // The client holds its own lock around this callback: the decoder lock must not be
        // kept past it, or the two locks would be taken in both orders.
        EndOfRead();
        ShowChar('\\'); // end of the message
    }

    // The topic's last level names the channel; a number sets its value, anything else its
    // text. Messages on other topics under the filter are ignored.
    void TakeChannelValue(std::string_view topic) {
        const std::size_t slash = topic.rfind('/');
        const std::string_view last =
            slash == std::string_view::npos ? topic : topic.substr(slash + 1);
        bool ok = false;
        if (last.empty() || last.size() > 3)
            return;
        TextToChannel(last, ok);
        if (!ok)
            return;
        std::string_view value = Payload;
        value = value.substr(0, value.find(';')); // ';' would end the command early
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == ' ')
            value.remove_suffix(1);
        bool numeric = false;
        TextToFloatAny(value, numeric);
        Frame.assign(1, '#');
        Frame += last;
        Frame += numeric ? 'F' : 'S';
        Frame += value.substr(0, Framing::MaxLength - Frame.size() - 1);
        Frame += ';';
        Deliver(Frame);
    }

    static void OnConnect(mosquitto* client, void* self, int rc) {
        auto& reader = *static_cast<TMqttReader*>(self);
        if (rc != 0) {
            reader.Refusal = rc;
            return;
        }
        if (mosquitto_subscribe(client, nullptr, reader.Settings.SubscribeTopic.c_str(),
                                reader.Settings.Qos) != MOSQ_ERR_SUCCESS)
            reader.SubscriptionRefused = true;
    }

    static void OnSubscribe(mosquitto*, void* self, int, int count, const int* granted) {
        auto& reader = *static_cast<TMqttReader*>(self);
        if (count < 1 || granted[0] > 2)
            reader.SubscriptionRefused = true;
        else
            reader.Subscribed = true;
    }

    static void OnDisconnect(mosquitto*, void* self, int rc) {
        if (rc != 0)
            static_cast<TMqttReader*>(self)->Disconnected = true;
    }

    static void OnMessage(mosquitto*, void* self, const mosquitto_message* message) {
        if (message != nullptr)
            static_cast<TMqttReader*>(self)->TakeMessage(*message);
    }

    // One published channel and what was last sent for it; reader thread only.
    struct TPublished {
        int Channel = 0;
        std::string Topic;
        // The channel's stamp when its value was last taken; 0: never.
        std::int64_t SentStamp = 0;
        bool Sent = false;
        std::string Text;
        double Value = 0;
        bool IsText = false;
    };

    TTerminal& Channels;
    TMqttSettings Settings;
    std::atomic<bool>& LoginRefused;
    std::vector<TPublished> Published;
    std::vector<std::size_t> Due;
    std::unique_ptr<QTimer> PublishTimer;
    std::chrono::steady_clock::time_point NextPublish{};
    mosquitto* Client = nullptr;
    std::unique_ptr<QSocketNotifier> Readable;
    std::unique_ptr<QSocketNotifier> Writable;
    std::unique_ptr<QTimer> Housekeeping;
    std::chrono::steady_clock::time_point LastMisc{};
    int Refusal = -1;
    bool Subscribed = false;
    bool SubscriptionRefused = false;
    bool Disconnected = false;
    bool Gone = false;
    std::uint64_t Messages = 0;
    std::string Payload;
    std::string Frame;
    std::string Topic;
};

} // namespace

TMqttPort::TMqttPort(TTerminal& decoder, TTerminalFeed* feed) : TReaderPort(decoder, feed) {}

// The reader refers to this port's own members: stop it before they go.
TMqttPort::~TMqttPort() {
    Disconnect();
}

QString TMqttPort::NewClientId() {
    return QStringLiteral("quindra-") +
           QString::number(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFFFull, 36);
}

QString TMqttPort::EffectiveClientId() const {
    const QString given = ClientId.trimmed();
    return given.isEmpty() ? AutoClientId : given;
}

std::unique_ptr<TPortReader> TMqttPort::MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                                   TPortCounters& counters) {
    TMqttSettings settings;
    settings.Host = Host.trimmed().toStdString();
    settings.BrokerPort = BrokerPort;
    settings.ClientId = EffectiveClientId().toStdString();
    settings.User = User.toStdString();
    settings.Password = Password.toStdString();
    settings.Tls = Tls;
    settings.CaFile = CaFile.trimmed().toStdString();
    settings.TlsNoVerify = TlsNoVerify && NoVerifyConfirmed;
    settings.CleanSession = !PersistentSession();
    settings.SettingError = PublishTopicError(PublishTopic.trimmed());
    settings.SubscribeTopic = SubscribeTopic.trimmed().toStdString();
    settings.PublishTopic = PublishTopic.trimmed().toStdString();
    settings.Qos = Qos == 1 ? 1 : 0;
    settings.Mode = Mode;
    if (const QString error = PublishChannelsError(PublishChannels); !error.isEmpty())
        settings.SettingError = error;
    else if (auto channels = ParseChannelList(PublishChannels.toStdString()); !channels->empty()) {
        settings.PublishChannels = std::move(*channels);
        if (const QString topicError = ChannelTopicError(ChannelTopic); !topicError.isEmpty())
            settings.SettingError = topicError;
        settings.ChannelTopic = ChannelTopic.trimmed().toStdString();
    }
    LoginRefused.store(false, std::memory_order_relaxed);
    return std::make_unique<TMqttReader>(decoder, *this, feed, counters, std::move(settings),
                                         LoginRefused);
}

void TMqttPort::BeginConnect() {
    if (!Connected() && PollConnect() != TConnectState::Opening)
        AskBeforeConnect();
    TReaderPort::BeginConnect();
}

void TMqttPort::AskBeforeConnect() {
    if (Passwords == nullptr)
        return;
    if (!User.isEmpty() && Password.isEmpty())
        Password = Passwords->AskPassword(*this);
    if (Tls && TlsNoVerify && !NoVerifyConfirmed)
        NoVerifyConfirmed = Passwords->ConfirmNoVerify(*this);
}

TQDPort::TConnectState TMqttPort::PollConnect() {
    const TConnectState state = TReaderPort::PollConnect();
    if (state == TConnectState::Failed && LoginRefused.exchange(false))
        Password.clear();
    return state;
}

// Only a client id of the user's own names the same session from one connect to the next; with
// QoS 1, messages published while the port was away then arrive when it returns.
bool TMqttPort::PersistentSession() const {
    return Qos == 1 && !ClientId.trimmed().isEmpty();
}

QString TMqttPort::PublishTopicError(const QString& topic) {
    if (topic.contains(QLatin1Char('#')) || topic.contains(QLatin1Char('+')))
        return QCoreApplication::translate(
            "TMqttPort", "Das Thema \"Senden an\" darf kein \"#\" und kein \"+\" enthalten");
    return {};
}

QString TMqttPort::Description() const {
    return QStringLiteral("MQTT ") + Host + QStringLiteral(" /") + BrokerPort;
}

QString TMqttPort::PublishChannelsError(const QString& list) {
    if (ParseChannelList(list.toStdString()))
        return {};
    return QCoreApplication::translate("TMqttPort",
                                       "\"Kanäle veröffentlichen\" erwartet Kanäle von 1 bis 999 "
                                       "und Bereiche, durch Kommas getrennt, etwa \"1-8,20\"");
}

QString TMqttPort::ChannelTopicError(const QString& topic) {
    const QString trimmed = topic.trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("TMqttPort", "Das Thema der Kanäle fehlt");
    if (trimmed.contains(QLatin1Char('#')) || trimmed.contains(QLatin1Char('+')))
        return QCoreApplication::translate(
            "TMqttPort", "Das Thema der Kanäle darf kein \"#\" und kein \"+\" enthalten");
    return {};
}

std::string TMqttPort::PublishedNumber(double value) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}
