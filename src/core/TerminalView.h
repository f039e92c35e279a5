#pragma once

#include "Color.h"

#include <string>
#include <string_view>

// Everything visible that the connected state touches. The main window implements it; every
// call comes from the GUI thread. The defaults do nothing, so the core runs without a window.
class TTerminalView {
public:
    virtual ~TTerminalView() = default;
    virtual void ShowConnectState(const std::string& /*caption*/, TColor /*colour*/) {}
    // Connected with some interfaces lost: `caption` holds %1 for those up and %2 for all.
    virtual void ShowConnectCount(const std::string& /*caption*/, int /*up*/, int /*total*/,
                                  TColor /*colour*/) {}
    virtual void SetAliveVisible(bool /*visible*/) {}
    virtual void SetAliveColor(TColor /*colour*/) {}
    virtual void UpdateTerminalIndicator() {}
    virtual void UpdateConsoleIndicator() {}
    virtual void ShowInterfacePage() {}
    virtual void UnmarkAllCompileStates() {}
    virtual void StartStreams() {}
    virtual void StopStreams() {}
    // Switches the 400 ms display refresh and the 10 ms connection poll on or off.
    virtual void SetConnectedTimers(bool /*enabled*/) {}
    // Switches only the 10 ms poll on, which collects the outcome while the ports open.
    virtual void SetPollTimer(bool /*enabled*/) {}
    // One round of the connected loop: flush the terminal view's character area.
    virtual void RefreshTerminal() {}
};

// Receiver of channel-0 text. Called on decoding threads: implementations queue to the GUI.
class TConsoleSink {
public:
    virtual ~TConsoleSink() = default;
    [[nodiscard]] virtual bool ConsoleActive() const = 0;
    virtual void ConsoleText(std::string_view text) = 0;
};
