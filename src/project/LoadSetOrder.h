#pragma once

#include <functional>
#include <string>
#include <vector>

class TFLRegistry;

// Appends one object kind's set (and only that) to the registry.
using TLoadSetBuilder = std::function<void(TFLRegistry&)>;

// The builder of one instrument section with the section it must add.
struct TSectionBuilder {
    std::string Section;
    TLoadSetBuilder Build;
};

// The builders of all sections in registration order. A header line selects the first
// registered set whose name begins it, so this order belongs to the file format.
// Each layer fills its part at start-up; empty slots are skipped.
struct TLoadSetBuilders {
    TLoadSetBuilder Sheet;   // QDSHEET, sheets
    TLoadSetBuilder General; // QDGENERAL; the program's Settings() when empty
    TLoadSetBuilder ComPort; // QDCOMPORT, serial interface
    TLoadSetBuilder UdpPort; // QDUDPPORT, UDP interface
    // QDMQTTPORT, MQTT interface
    TLoadSetBuilder MqttPort;
    TLoadSetBuilder TcpPort; // QDTCPPORT, TCP interface
    // QDREPLAYPORT, replay of a capture
    TLoadSetBuilder ReplayPort;
    // The instrument kinds, in the order of their registry.
    std::vector<TSectionBuilder> Instruments;
};

// Runs the builders in order; called once at start-up on LoadSets(). Ends the program with a
// message when a set could never be read because an earlier set's name begins its name.
void RegisterLoadSets(TFLRegistry& registry, const TLoadSetBuilders& builders);
