#pragma once

#include "ReaderPort.h"

#include <QString>

#include <memory>

class TMqttPort;
class TTerminal;

// Gives a password when a port connects with a user name but without one; the GUI sets it.
class TMqttPasswordSource {
public:
    virtual ~TMqttPasswordSource() = default;
    // Asked on the thread that connects; empty tries without a password.
    virtual QString AskPassword(const TMqttPort& port) = 0;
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

    // `feed` may be null: the port then shows its traffic nowhere.
    explicit TMqttPort(TTerminal& decoder, TTerminalFeed* feed = nullptr);
    ~TMqttPort() override;

    // Asks the password source first when a user is set but no password is known.
    void BeginConnect() override;
    // For example "MQTT 127.0.0.1 /1883".
    [[nodiscard]] QString Description() const override;

    // "quindra-" and a random suffix, so two windows on one broker never take each other's
    // session.
    static QString NewClientId();
    // The client id given, or this port's own automatic one when none is given.
    [[nodiscard]] QString EffectiveClientId() const;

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
    QString SubscribeTopic = DefaultSubscribeTopic;
    QString PublishTopic = DefaultPublishTopic;
    int Qos = 0;
    TPayloadMode Mode = TPayloadMode::Frames;
    // Null: no one to ask.
    TMqttPasswordSource* Passwords = nullptr;

protected:
    std::unique_ptr<TPortReader> MakeReader(TTerminal& decoder, TTerminalFeed& feed,
                                            TPortCounters& counters) override;
};
