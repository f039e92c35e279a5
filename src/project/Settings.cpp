#include "Settings.h"

#include "LoadSetBinder.h"
#include "ProjectModified.h"

void TSettings::SetShowCompileState(bool value) {
    if (value != CompileStateShown)
        MarkProjectModified();
    CompileStateShown = value;
    if (ShowCompileStateChanged)
        ShowCompileStateChanged(value);
}

bool TSettings::ConsoleActive() const {
    return ConsoleActiveFlag ? ConsoleActiveFlag() : ConsoleActiveValue;
}

void TSettings::SetConsoleActive(bool value) {
    if (value != ConsoleActiveValue)
        MarkProjectModified();
    ConsoleActiveValue = value;
    if (ConsoleActiveChanged)
        ConsoleActiveChanged(value);
}

TSettings& Settings() {
    static TSettings settings;
    return settings;
}

void BuildGeneralLoadSet(TFLRegistry& registry, TSettings& settings) {
    auto set = AddLoadSet<TSettings>(registry, "QDGENERAL", [&settings] { return &settings; });
    set.Bool("showCompileState", &TSettings::ShowCompileState, &TSettings::SetShowCompileState);
    set.Bool("consoleActive", &TSettings::ConsoleActive, &TSettings::SetConsoleActive);
}
