/*
 * The setters share one pattern: they return when the value to be kept equals the stored one, and
 * otherwise mark the project modified, store the value and emit the change signal. Since the
 * signal comes last, its slots already read the new value from the getter. BuildGeneralLoadSet
 * binds the same getters and setters, so a value set through the load set gets the same limits and
 * signals as one set by the window.
 */
#include "Settings.h"

#include "LoadSetBinder.h"
#include "ProjectModified.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

void TSettings::SetShowCompileState(bool value) {
    if (value == CompileStateShown)
        return;
    MarkProjectModified();
    CompileStateShown = value;
    emit ShowCompileStateChanged(value);
}

void TSettings::SetConsoleActive(bool value) {
    if (value == ConsoleActiveValue)
        return;
    MarkProjectModified();
    ConsoleActiveValue = value;
    emit ConsoleActiveChanged(value);
}

void TSettings::SetRefreshInterval(int ms) {
    int nearest = DefaultRefreshInterval;
    // Only a strictly smaller distance replaces the candidate, so a tie keeps the earlier entry:
    // 300 is 100 away from both 400 and 200 and becomes 400, while 70 becomes 50. The 64-bit
    // difference cannot overflow for an extreme `ms`.
    for (const int offered : RefreshIntervals)
        if (std::llabs(std::int64_t{ms} - offered) < std::llabs(std::int64_t{ms} - nearest))
            nearest = offered;
    if (nearest == RefreshIntervalMs)
        return;
    MarkProjectModified();
    RefreshIntervalMs = nearest;
    emit RefreshIntervalChanged(nearest);
}

void TSettings::SetStaleAfter(int seconds) {
    const int kept = seconds < 1 ? 0 : std::min(seconds, MaxStaleAfter);
    // The limited value is compared, so 7200 on a stored 3600 neither marks the project nor emits.
    if (kept == StaleAfterSeconds)
        return;
    MarkProjectModified();
    StaleAfterSeconds = kept;
    emit StaleAfterChanged(kept);
}

TSettings& Settings() {
    static TSettings settings;
    return settings;
}

void BuildGeneralLoadSet(TFLRegistry& registry, TSettings& settings) {
    // The lambda holds a reference, so `settings` must outlive the set.
    auto set = AddLoadSet<TSettings>(registry, "QDGENERAL", [&settings] { return &settings; });
    set.Bool("showCompileState", &TSettings::ShowCompileState, &TSettings::SetShowCompileState);
    set.Bool("consoleActive", &TSettings::ConsoleActive, &TSettings::SetConsoleActive);
    set.Integer("refreshInterval", &TSettings::RefreshInterval, &TSettings::SetRefreshInterval)
        .OmittedAt = std::to_string(TSettings::DefaultRefreshInterval);
    set.Integer("staleAfter", &TSettings::StaleAfter, &TSettings::SetStaleAfter).OmittedAt = "0";
}
