#pragma once

#include <QObject>

#include <array>

class TFLRegistry;

// The general settings of a project (section QDGENERAL). They are the one owner of their values;
// the main window's check boxes only show them and pass the user's changes on.
class TSettings : public QObject {
    Q_OBJECT

public:
    // Whether instruments show their compile state on their frames.
    [[nodiscard]] bool ShowCompileState() const { return CompileStateShown; }
    void SetShowCompileState(bool value);

    // Whether channel-0 text goes to the console.
    [[nodiscard]] bool ConsoleActive() const { return ConsoleActiveValue; }
    void SetConsoleActive(bool value);

    // How often the instruments whose value changed are redrawn while connected.
    static constexpr int DefaultRefreshInterval = 400;
    static constexpr std::array<int, 4> RefreshIntervals{400, 200, 100, 50};
    [[nodiscard]] int RefreshInterval() const { return RefreshIntervalMs; }
    // Takes the offered interval nearest to `ms`: a file may hold any number.
    void SetRefreshInterval(int ms);

    // How long a channel may go without a value, while connected, before the instruments showing
    // it are marked stale; 0 never.
    static constexpr int MaxStaleAfter = 3600;
    // The times the window offers, in seconds; a file may hold any other.
    static constexpr std::array<int, 11> StaleAfterChoices{1,   2,   5,   10,   30,  60,
                                                           120, 300, 600, 1800, 3600};
    [[nodiscard]] int StaleAfter() const { return StaleAfterSeconds; }
    // Below 1 is off; above an hour is an hour: a file may hold any number.
    void SetStaleAfter(int seconds);

signals:
    // Emitted when a value changes, whoever changed it (the user, a loaded file, a test).
    void ShowCompileStateChanged(bool shown);
    void ConsoleActiveChanged(bool active);
    void RefreshIntervalChanged(int ms);
    void StaleAfterChanged(int seconds);

private:
    bool CompileStateShown = true;
    bool ConsoleActiveValue = false;
    int RefreshIntervalMs = DefaultRefreshInterval;
    int StaleAfterSeconds = 0;
};

// The one settings object of the program.
TSettings& Settings();

// Appends the QDGENERAL set, bound to settings.
void BuildGeneralLoadSet(TFLRegistry& registry, TSettings& settings);
