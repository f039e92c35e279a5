#include "Settings.h"

#include "LoadSetBinder.h"
#include "ProjectModified.h"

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

TSettings& Settings() {
    static TSettings settings;
    return settings;
}

void BuildGeneralLoadSet(TFLRegistry& registry, TSettings& settings) {
    auto set = AddLoadSet<TSettings>(registry, "QDGENERAL", [&settings] { return &settings; });
    set.Bool("showCompileState", &TSettings::ShowCompileState, &TSettings::SetShowCompileState);
    set.Bool("consoleActive", &TSettings::ConsoleActive, &TSettings::SetConsoleActive);
}
