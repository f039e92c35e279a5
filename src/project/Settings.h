#pragma once

#include <functional>

class TFLRegistry;

// The general settings of a project (section QDGENERAL). The main window and the console show
// them; until they exist the callbacks are empty and the settings only hold their values.
class TSettings {
public:
    // Whether instruments show their compile state on their frames.
    [[nodiscard]] bool ShowCompileState() const { return CompileStateShown; }
    void SetShowCompileState(bool value);

    // Whether channel-0 text goes to the console.
    [[nodiscard]] bool ConsoleActive() const;
    void SetConsoleActive(bool value);

    // Checks or unchecks "Kompilierstatus"; its change handler shows or hides the compile
    // states. Must tolerate being told the value the box already has.
    std::function<void(bool)> ShowCompileStateChanged;
    // Checks or unchecks "Konsole aktiv", then sets the console's active flag and refreshes its
    // status indication.
    std::function<void(bool)> ConsoleActiveChanged;
    // The console's own active flag, which the user may also switch; set once the console exists.
    std::function<bool()> ConsoleActiveFlag;

private:
    bool CompileStateShown = true;
    bool ConsoleActiveValue = false;
};

// The one settings object of the program.
TSettings& Settings();

// Appends the QDGENERAL set, bound to settings.
void BuildGeneralLoadSet(TFLRegistry& registry, TSettings& settings);
