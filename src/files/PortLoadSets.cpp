/*
 * Ties the settings of each interface kind to the keys of its section in a project file. Each
 * builder, once called with a registry, adds a load set under the section name, made of a factory
 * for a new interface and a getter and setter for each key. The kind's own keys come first, then
 * the shared filter and data format keys; the MQTT set adds two more after those. The factory
 * looks up the port list and the terminal when it runs, so building the sets needs neither.
 */
#include "files/PortLoadSets.h"

#include "core/Terminal.h"
#include "ports/ComPort.h"
#include "ports/MqttPort.h"
#include "ports/PortList.h"
#include "ports/ReplayPort.h"
#include "ports/TcpPort.h"
#include "ports/UdpPort.h"
#include "project/LoadSetBinder.h"
#include "project/LoadSetOrder.h"

#include <memory>
#include <string>

namespace {

// The keys every interface kind ends with.
template <class TPort> void AddFilterKeys(TFLBinder<TPort>& set) {
    set.Bool(
        "filterActive", [](TPort& p) { return p.FilterActive.load(); },
        [](TPort& p, bool active) { p.FilterActive = active; });
    // One key carries both bounds, the low pair of functions first and the high pair second.
    // Swapping the pairs would exchange the bounds of files already written.
    set.IntXY(
        "filterBounds", [](TPort& p) { return p.FilterLow.load(); },
        [](TPort& p, std::int32_t low) { p.FilterLow = low; },
        [](TPort& p) { return p.FilterHigh.load(); },
        [](TPort& p, std::int32_t high) { p.FilterHigh = high; });
}

// How the interface reads what it receives; appended after the filter keys and left out at
// their defaults, so files of interfaces that read commands stay as they were.
template <class TPort> void AddDataFormatKeys(TFLBinder<TPort>& set) {
    // The number passed to and from the functions is the position in the name list: "lines" in the
    // file arrives as 1 and calls SetLines(true). OmittedAt takes the name, not the position.
    set.Enum(
           "dataFormat", {"commands", "lines"},
           [](TPort& p) { return p.DataFormat.Lines() ? 1 : 0; },
           [](TPort& p, std::int32_t format) { p.DataFormat.SetLines(format == 1); })
        .OmittedAt = "commands";
    // The value left out comes from the constant itself, so it follows when that changes. A
    // section without the key never calls the setter and keeps what the new interface started
    // with.
    set.Integer(
           "firstChannel", [](TPort& p) { return p.DataFormat.FirstChannel(); },
           [](TPort& p, std::int32_t channel) { p.DataFormat.SetFirstChannel(channel); })
        .OmittedAt = std::to_string(TDataFormat::DefaultFirstChannel);
    set.Bool(
           "decimalComma", [](TPort& p) { return p.DataFormat.DecimalComma(); },
           [](TPort& p, bool on) { p.DataFormat.SetDecimalComma(on); })
        .OmittedAt = "false";
    // For a string, OmittedAt includes the quotation marks, unlike the bare words and numbers of
    // the keys above.
    set.String(
           "labels", [](TPort& p) { return p.DataFormat.Labels.Text(); },
           [](TPort& p, const std::string& text) { p.DataFormat.Labels.SetText(text); })
        .OmittedAt = "\"\"";
}

} // namespace

// A new interface of kind TPort in the program's port list; null without a program.
template <class TPort> TPort* NewPort() {
    TPortList* ports = ProgramPorts();
    TTerminal* terminal = ChannelCore();
    // The port's constructor takes the terminal by reference and the list takes ownership of the
    // port, so both must exist before anything is created.
    if (ports == nullptr || terminal == nullptr)
        return nullptr;
    // Ownership moves to the list and the caller gets a plain pointer. The cast is unchecked and
    // relies on Add returning the very object it was given.
    return static_cast<TPort*>(ports->Add(std::make_unique<TPort>(*terminal)));
}

// Only stores the functions; no set is registered until a builder is called with its registry.
void AddPortLoadSetBuilders(TLoadSetBuilders& builders) {
    builders.ComPort = [](TFLRegistry& registry) {
        using T = TComPort;
        auto set = AddLoadSet<T>(registry, "QDCOMPORT", [] { return NewPort<T>(); });
        set.String("port", &T::PortName, &T::SetPortName);
        set.Integer("baudrate", &T::BaudRate, &T::SetBaudRate);
        set.Integer("databit", &T::DataBits, &T::SetDataBits);
        // Written as one letter, read by its first character.
        set.String(
            "parity", [](T& p) { return std::string(1, p.Parity()); },
            [](T& p, const std::string& text) {
                // Calling front() on an empty string is undefined, so empty text leaves the parity
                // as it was. Longer text counts by its first character: "even" passes 'e'.
                if (!text.empty())
                    p.SetParity(text.front());
            });
        set.Integer("stopbit", &T::StopBits, &T::SetStopBits);
        AddFilterKeys(set);
        AddDataFormatKeys(set);
    };
    builders.UdpPort = [](TFLRegistry& registry) {
        using T = TUDPPort;
        auto set = AddLoadSet<T>(registry, "QDUDPPORT", [] { return NewPort<T>(); });
        set.String("ip", &T::LocalIp, &T::SetLocalIp);
        set.String("port", &T::LocalPort, &T::SetLocalPort);
        set.String("clientIp", &T::ClientIp, &T::SetClientIp);
        set.String("clientPort", &T::ClientPort, &T::SetClientPort);
        AddFilterKeys(set);
        AddDataFormatKeys(set);
    };
    builders.MqttPort = [](TFLRegistry& registry) {
        using T = TMqttPort;
        auto set = AddLoadSet<T>(registry, "QDMQTTPORT", [] { return NewPort<T>(); });
        // Binds a plain QString member that has no accessor functions. The inner functions copy
        // the member pointer because they are kept in the set after this helper returns; the set
        // itself is captured by reference, as the helper is used only inside this builder.
        auto text = [&set](const char* key, QString T::*field) {
            set.String(
                key, [field](T& p) { return p.*field; },
                [field](T& p, const QString& value) { p.*field = value; });
        };
        text("host", &T::Host);
        text("port", &T::BrokerPort);
        text("clientId", &T::ClientId);
        text("user", &T::User);
        // The password stays out of the file: a project is shared, the key store is not.
        set.Bool(
            "tls", [](T& p) { return p.Tls; }, [](T& p, bool on) { p.Tls = on; });
        text("caFile", &T::CaFile);
        set.Bool(
            "tlsNoVerify", [](T& p) { return p.TlsNoVerify; },
            [](T& p, bool on) { p.TlsNoVerify = on; });
        text("subscribe", &T::SubscribeTopic);
        text("publish", &T::PublishTopic);
        // Each name stands at the position equal to its level, so Qos passes through without
        // conversion. Another order would need a mapping in both functions.
        set.Enum( // as names, so a level out of range is reported as unreadable
            "qos", {"0", "1"}, [](T& p) { return p.Qos; },
            [](T& p, std::int32_t qos) { p.Qos = qos; });
        // The getter casts the mode straight to a position in the name list, so the enumerators'
        // values must keep matching the order of these names.
        set.Enum(
            "payload", {"frames", "topics"}, [](T& p) { return static_cast<std::int32_t>(p.Mode); },
            [](T& p, std::int32_t mode) {
                p.Mode = mode == 1 ? T::TPayloadMode::TopicPerChannel : T::TPayloadMode::Frames;
            });
        AddFilterKeys(set);
        AddDataFormatKeys(set);
        // Publishing channels came later: left out when off, so older files stay as they were.
        set.String(
               "publishChannels", [](T& p) { return p.PublishChannels; },
               [](T& p, const QString& value) { p.PublishChannels = value; })
            .OmittedAt = "\"\"";
        // The default topic is wrapped in quotation marks to match the form of a string value: a
        // default of a/b would be compared as "a/b".
        set.String(
               "channelTopic", [](T& p) { return p.ChannelTopic; },
               [](T& p, const QString& value) { p.ChannelTopic = value; })
            .OmittedAt = std::string("\"") + T::DefaultChannelTopic + '"';
    };
    builders.TcpPort = [](TFLRegistry& registry) {
        using T = TTcpPort;
        auto set = AddLoadSet<T>(registry, "QDTCPPORT", [] { return NewPort<T>(); });
        set.String("host", &T::Host, &T::SetHost);
        set.String("port", &T::Port, &T::SetPort);
        AddFilterKeys(set);
        AddDataFormatKeys(set);
    };
    builders.ReplayPort = [](TFLRegistry& registry) {
        using T = TReplayPort;
        auto set = AddLoadSet<T>(registry, "QDREPLAYPORT", [] { return NewPort<T>(); });
        set.String("file", &T::FileName, &T::SetFileName);
        set.Real("speed", &T::Speed, &T::SetSpeed);
        set.Bool("loop", &T::Loop, &T::SetLoop);
        // The captured interfaces replayed, separated by "|"; empty for all.
        set.String(
            "interfaces", [](T& p) { return p.Sources().join(QLatin1Char('|')).toStdString(); },
            [](T& p, const std::string& text) {
                // Skipping empty parts turns empty text into an empty list, which stands for all
                // interfaces; otherwise split would return one empty name. "A|B" gives the two
                // sources A and B.
                p.SetSources(
                    QString::fromStdString(text).split(QLatin1Char('|'), Qt::SkipEmptyParts));
            });
        AddFilterKeys(set);
        AddDataFormatKeys(set);
    };
}
