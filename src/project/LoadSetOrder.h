#pragma once

#include <functional>

class TFLRegistry;

// Appends one object kind's set (and only that) to the registry.
using TLoadSetBuilder = std::function<void(TFLRegistry&)>;

// The builders of all sections, one slot per set in registration order. A header line selects
// the first registered set whose name begins it, so this order belongs to the file format.
// Each layer fills its slots at start-up; empty slots are skipped.
struct TLoadSetBuilders {
    TLoadSetBuilder Sheet;          // QDSHEET, sheets
    TLoadSetBuilder General;        // QDGENERAL; the program's Settings() when empty
    TLoadSetBuilder ComPort;        // QDCOMPORT, serial interface
    TLoadSetBuilder UdpPort;        // QDUDPPORT, UDP interface
    TLoadSetBuilder AnalogDisp;     // QDANALOGDISP
    TLoadSetBuilder NumericDisp;    // QDNUMERICDISP
    TLoadSetBuilder TimeChart;      // QDTIMECHART
    TLoadSetBuilder MultiTimeChart; // QDMULTITIMECHART
    TLoadSetBuilder RemoteLabel;    // QDREMOTELABEL
    TLoadSetBuilder StringSend;     // QDSTRINGSEND
    TLoadSetBuilder Button;         // QDBUTTON
    TLoadSetBuilder Led;            // QDLED
    TLoadSetBuilder FileRec;        // QDFILEREC
    TLoadSetBuilder Picture;        // QDPICTURE
    TLoadSetBuilder Switch;         // QDSWITCH
    TLoadSetBuilder InOut;          // QDINOUT
    TLoadSetBuilder BarGraph;       // QDBarGraph
    TLoadSetBuilder NumericOut;     // QDNUMERICOUT
};

// Runs the builders in slot order; called once at start-up on LoadSets().
void RegisterLoadSets(TFLRegistry& registry, const TLoadSetBuilders& builders);
