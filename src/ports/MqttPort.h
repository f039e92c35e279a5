#pragma once

#include "ReaderPort.h"

#include <QString>

#include <atomic>
#include <memory>
#include <string>

class TMqttPort;
class TTerminal;

// Gives a password when a port connects with a user name but without one; the GUI sets it.
class TMqttPasswordSource {
public:
    virtual ~TMqttPasswordSource() = default;
    // Asked on the thread that connects; empty tries without a password.
    virtual QString AskPassword(const TMqttPort& port) = 0;
    // Whether the port may connect without checking the broker's certificate, which the user
    // has not switched off on the page (it came from a project file). Asked on the GUI thread
    // before connecting; false connects with the check.
    virtual bool ConfirmNoVerify(const TMqttPort& /*port*/) { return false; }
};

// A client of an MQTT broker. Its reader thread owns the libmosquitto client and runs the
// client's network loop; received messages set channels, sends are published.
class TMqttPort : public TReaderPort {
public:
    enum class TPayloadMode {
        // Each message holds protocol text, framed like a datagram; each command sent is one
        // message on the publish topic.
        Frames,
        // "<prefix>/<N>" carries the bare value of channel N; sends go to "<publish topic>/<N>".
        TopicPerChannel,
    };

    static constexpr const char* DefaultHost = "127.0.0.1";
    static constexpr const char* DefaultPort = "1883";
    static constexpr const char* DefaultSubscribeTopic = "quindra/in/#";
    static constexpr const char* DefaultPublishTopic = "quindra/out";
    static constexpr const char* DefaultChannelTopic = "quindra/ch";
    // The shortest time between two messages of one published channel: a channel that changes
    // faster sends its latest value, at most this late.
    static constexpr int PublishIntervalMs = 50;

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TMqttPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TMqttPort() override;

    // Asks the password source first when a user is set but no password is known.
    void BeginConnect() override;
    // Forgets a password that the broker refused, so the next connect asks again.
    TConnectState PollConnect() override;
    // For example "MQTT 127.0.0.1 /1883".
    [[nodiscard]] QString Description() const override;

    // "quindra-" and a random suffix, so two windows on one broker never take each other's
    // session.
    static QString NewClientId();
    // The client id given, or this port's own automatic one when none is given.
    [[nodiscard]] QString EffectiveClientId() const;
    // QoS 1 with a fixed client id: the broker keeps the session, and the messages for it,
    // while the port is away.
    [[nodiscard]] bool PersistentSession() const;
    // Why messages could never be published on the topic (a wildcard); empty when they can.
    [[nodiscard]] static QString PublishTopicError(const QString& topic);
    // Why the text is no list of channels to publish ("1-8,20"); empty when it is one.
    [[nodiscard]] static QString PublishChannelsError(const QString& list);
    // Why channels could not be published under the topic; empty when they can.
    [[nodiscard]] static QString ChannelTopicError(const QString& topic);
    // A number as it is published: "." for decimals, as short as reads back exactly ("20",
    // "0.1", "-2.5e-07").
    [[nodiscard]] static std::string PublishedNumber(double value);

    // Settings; change them only while not connected.
    QString Host = DefaultHost;
    QString BrokerPort = DefaultPort;
    // Empty: automatic. A fixed id in a project would make two windows that open it take
    // each other's session.
    QString ClientId;
    const QString AutoClientId = NewClientId();
    QString User;
    // Held for the program's run only, never written into a project.
    QString Password;
    bool Tls = false;
    // Empty: the system's certificate authorities.
    QString CaFile;
    // Accepts any server certificate: anyone between program and broker could read and forge
    // the traffic.
    bool TlsNoVerify = false;
    // The user ticked TlsNoVerify on the page or confirmed it once for this broker; a value
    // read from a project file alone is not applied.
    bool NoVerifyConfirmed = false;
    QString SubscribeTopic = DefaultSubscribeTopic;
    QString PublishTopic = DefaultPublishTopic;
    int Qos = 0;
    TPayloadMode Mode = TPayloadMode::Frames;
    // Channels whose values go out, retained, as bare values on "<ChannelTopic>/<N>"
    // ("1-8,20"; empty: none).
    QString PublishChannels;
    QString ChannelTopic = DefaultChannelTopic;
    // Null: no one to ask.
    TMqttPasswordSource* Passwords = nullptr;

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;

private:
    // What BeginConnect asks the user, on the GUI thread, before the reader starts.
    void AskBeforeConnect();

    // Set by the reader when the broker refused the user name or password.
    std::atomic<bool> LoginRefused{false};
};
