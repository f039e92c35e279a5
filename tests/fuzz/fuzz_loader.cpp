// Any bytes as a project file, loaded into a scratch project: the loader must take what it can
// and never crash, hang or leak. What it took must survive saving: the saved text loads back
// into a project that saves to the same text.
#include "core/Terminal.h"
#include "files/FileHandling.h"
#include "files/PortLoadSets.h"
#include "files/ProjectWriter.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/ElementHost.h"
#include "ports/PortList.h"
#include "project/FileLoader.h"
#include "project/LoadSet.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectNames.h"
#include "project/Settings.h"
#include "sheets/Sheet.h"
#include "support/FakeSheetTabs.h"
#include "support/QuietFileHost.h"

#include <QApplication>
#include <QBuffer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Leaks inside the system libraries that Qt loads; not the loader's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libQt6Gui\nleak:libdbus\n";
}

namespace {

// The program as started: channel table, interfaces, run sheet, tab strip, sheet 1, the
// registered sets. Interfaces are made but never connected.
struct TScratch {
    TScratch() {
        SetChannelCore(&Terminal);
        SetProgramPorts(&Ports);
        RunSheet.resize(800, 600);
        SetSheetEnvironment(&RunSheet, &Tabs);
        CreateFirstSheet();
        TLoadSetBuilders builders;
        AddSheetLoadSetBuilder(builders);
        AddPortLoadSetBuilders(builders);
        AddInstrumentLoadSetBuilders(builders);
        RegisterLoadSets(LoadSets(), builders);
    }
    TTerminal Terminal;
    QWidget RunSheet;
    TFakeSheetTabs Tabs;
    TPortList Ports;
    TQuietFileHost Host;
    TFileHandling Files{Host, Ports};
};

TScratch* Scratch = nullptr;

std::string LoadAndSave(const QByteArray& bytes) {
    Scratch->Files.NewFile();
    Settings().SetShowCompileState(true);
    Settings().SetConsoleActive(false);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    if (LoadProject(buffer, LoadSets()) != TLoadResult::Ok || Loading())
        std::abort();
    return ProjectText(Scratch->Ports, LoadSets()).Text;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QApplication app(*argc, *argv);
    static TScratch scratch;
    Scratch = &scratch;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string first =
        LoadAndSave(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const std::string second = LoadAndSave(QByteArray::fromStdString(first));
    if (first != second) {
        std::fprintf(stderr, "saved text changed on reload:\n%s\n---\n%s\n", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
