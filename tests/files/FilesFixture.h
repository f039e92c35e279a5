/*
 * Sets up a program state without real dialogs, so that tests can load project texts, save them
 * and run the project commands. The fixture joins a terminal, a port list, a fake tab strip and a
 * sheet area through the program's global pointers, and takes them out again after each test. Text
 * goes in through LoadText, which empties the project and runs the loader, and comes back through
 * SavedText. The load sets are registered once per process, and the test kinds among them reach
 * the running test through static pointers, so one fixture can be active at a time. Small helpers
 * read and write whole files and give up root's file privileges for a while.
 */
#pragma once

#include "core/Terminal.h"
#include "core/ValueText.h"
#include "files/FileHandling.h"
#include "files/PortLoadSets.h"
#include "files/ProjectWriter.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "instruments/measuring/QDNumericDisp.h"
#include "ports/PortList.h"
#include "project/FileLoader.h"
#include "project/LoadSet.h"
#include "project/LoadSetBinder.h"
#include "project/LoadSetOrder.h"
#include "project/ProjectNames.h"
#include "project/Settings.h"
#include "sheets/Sheet.h"
#include "support/FakeSheetTabs.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace FilesTesting {

// An instrument kind that exists only here: a real key (the program has none yet), a key whose
// setter fails, and a key that notes what the loader showed while it ran.
class TQDProbe : public TQDElement {
public:
    // Set is filled at the end of the probe's registration, so a probe made before RegisterOnce
    // would carry a null load set.
    explicit TQDProbe(TElementHost* host) : TQDElement(host) { QDFileLoadSet = Set; }

    double Scale = 0;
    bool SawLoading = false;
    bool SawBusy = false;

    // Inline, so all test files that include this header share one pointer.
    static inline TFLSet* Set = nullptr;
    // Asked by the "observe" key whether the busy panel is up.
    static inline std::function<bool()> BusyShown;
};

// Interface kinds with sections of their own, and one without.
class TTestCom : public TQDPort {
public:
    std::string Name;
};
class TTestUdp : public TQDPort {
public:
    std::string Name;
};
class TNoSetPort : public TQDPort {};

// The port list that sections of the test interfaces add to.
inline TPortList* GTestPorts = nullptr;

// The program's sets in their order, then the sets that exist only in these tests.
inline void RegisterOnce() {
    // SetUp runs before each test, but the load sets are global and would be added again. The
    // static makes the lambda run on the first call only.
    static const bool done = [] {
        TLoadSetBuilders builders;
        AddSheetLoadSetBuilder(builders);
        AddPortLoadSetBuilders(builders);
        AddInstrumentLoadSetBuilders(builders);
        RegisterLoadSets(LoadSets(), builders);

        auto probe =
            AddLoadSet<TQDProbe>(LoadSets(), "QDPROBE", [] { return new TQDProbe(CurrentHost()); });
        probe.String("denom", &TQDProbe::GetDenom, &TQDProbe::SetDenom);
        probe.Real(
            "scale", [](TQDProbe& p) { return p.Scale; },
            [](TQDProbe& p, double v) { p.Scale = v; });
        // Load-only keys: read, never written.
        probe
            .Integer(
                "trap", [](TQDProbe&) { return 0; },
                [](TQDProbe&, std::int32_t v) {
                    // 13 is the one value that fails; other numbers are read and have no effect.
                    if (v == 13)
                        throw std::runtime_error("unlucky");
                })
            .Saved = false;
        probe
            .Bool(
                "observe", [](TQDProbe&) { return false; },
                [](TQDProbe& p, bool) {
                    // The value given is ignored: "observe false" takes the same notes as "observe
                    // true".
                    p.SawLoading = Loading();
                    p.SawBusy = TQDProbe::BusyShown && TQDProbe::BusyShown();
                })
            .Saved = false;
        TQDProbe::Set = &probe.Set();

        // GTestPorts is read when a section is loaded, not when the set is registered. That lets a
        // single registration serve the port list of whichever test is running. Add returns the
        // base type, hence the cast.
        auto com = AddLoadSet<TTestCom>(LoadSets(), "QDTESTCOM", [] {
            return static_cast<TTestCom*>(GTestPorts->Add(std::make_unique<TTestCom>()));
        });
        com.String(
            "name", [](TTestCom& p) { return p.Name; },
            [](TTestCom& p, const std::string& v) { p.Name = v; });
        auto udp = AddLoadSet<TTestUdp>(LoadSets(), "QDTESTUDP", [] {
            return static_cast<TTestUdp*>(GTestPorts->Add(std::make_unique<TTestUdp>()));
        });
        udp.String(
            "name", [](TTestUdp& p) { return p.Name; },
            [](TTestUdp& p, const std::string& v) { p.Name = v; });
        return true;
    }();
    (void)done;
}

class TTestHost : public TFileHandlingHost {
public:
    QWidget* DialogParent() override { return &Window; }
    QWidget* WorkArea() override { return &Work; }
    void SetCaption(const QString& caption) override { Caption = caption; }
    void Disconnect() override { ++Disconnects; }
    void ShowEditPage() override { ++EditPages; }

    QWidget Window;
    // Window must be declared before Work: it has to exist as the parent when Work is built.
    // Members are destroyed in reverse, so Work leaves its parent before Window would delete its
    // children.
    QWidget Work{&Window};
    QString Caption;
    int Disconnects = 0;
    int EditPages = 0;
};

// The project commands with the dialogs answered, the messages collected and the question
// about unsaved changes answered with Answer.
class TTestFileHandling : public TFileHandling {
public:
    TTestFileHandling(TFileHandlingHost& host, TPortList& ports) : TFileHandling(host, ports) {
        // The lambda holds this and reads Answer when the question comes, so a test may change
        // Answer at any time before the command.
        AskSaveChanges = [this](const QString& question) {
            Questions.push_back(question);
            return Answer;
        };
    }

    // The answer given to both dialogs; an empty string counts as cancelled.
    QString Choice;
    // What the save dialog answers when it differs from Choice (empty: cancelled).
    std::optional<QString> SaveAsChoice;
    std::vector<const QFileDialog*> Dialogs;
    std::vector<QString> Messages;
    // By default unsaved changes are thrown away, so NewFile and the loads that use it go ahead
    // without saving.
    TSaveChoice Answer = TSaveChoice::Discard;
    std::vector<QString> Questions;

protected:
    // Notes the dialog without showing it. SaveAsChoice counts as soon as it is set, even to an
    // empty string, so a test can choose a file to open and still cancel the save dialog.
    QString RunDialog(QFileDialog& dialog) override {
        Dialogs.push_back(&dialog);
        if (&dialog == &SaveDialog() && SaveAsChoice)
            return *SaveAsChoice;
        return Choice;
    }
    void ShowMessage(const QString& text) override { Messages.push_back(text); }
};

// A started program: run sheet with tab strip and sheet 1, no interfaces, default settings.
class FilesTest : public ::testing::Test {
protected:
    // The order matters: the load sets, settings and global pointers come first, and the sheet
    // environment must be in place before the first sheet is created in it.
    void SetUp() override {
        RegisterOnce();
        SetDecimalSeparator(',');
        Settings().SetShowCompileState(true);
        Settings().SetConsoleActive(false);
        Settings().SetRefreshInterval(TSettings::DefaultRefreshInterval);
        GTestPorts = &Ports;
        SetProgramPorts(&Ports);
        SetChannelCore(&Terminal);
        RunSheet.resize(800, 600);
        SetSheetEnvironment(&RunSheet, &Tabs);
        CreateFirstSheet();
        Files = std::make_unique<TTestFileHandling>(Host, Ports);
        TQDProbe::BusyShown = [this] { return Files->BusyShown(); };
    }
    // Takes SetUp apart from the other end. BusyShown goes before Files because its lambda looks
    // into Files. The sheets are deleted while their environment is still set, and the ports are
    // freed while the terminal is still the channel core.
    void TearDown() override {
        TQDProbe::BusyShown = nullptr;
        Files.reset();
        while (SheetCount() > 0)
            SheetDelete(SheetCount() - 1);
        SetSheetEnvironment(nullptr, nullptr);
        Ports.FreeAllPorts();
        GTestPorts = nullptr;
        SetProgramPorts(nullptr);
        SetChannelCore(nullptr);
        SetProjectFileName({});
        SetDecimalSeparator(',');
    }

    // Loads text into an emptied project, as opening a file does.
    TLoadResult LoadText(const std::string& text) {
        // NewFile also drops all ports and instruments of the earlier text, so pointers to them
        // are invalid after a load.
        Files->NewFile();
        QByteArray bytes = QByteArray::fromStdString(text);
        // The buffer reads from bytes without owning them, so bytes has to outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        const TLoadResult result = LoadProject(buffer, LoadSets());
        // With several sheets loaded the first one is brought to the front, so tests start from
        // the same sheet whatever the text holds.
        if (Tabs.Captions.size() > 1)
            Tabs.SelectTab(0);
        return result;
    }
    [[nodiscard]] std::string SavedText() const { return ProjectText(Ports, LoadSets()).Text; }

    // The section names of a file text, in order.
    static std::vector<std::string> Headers(const std::string& text) {
        std::vector<std::string> headers;
        std::size_t at = 0;
        // Steps from one line end to the next, and a last line without one still counts. For
        // "QDSHEET\r\nQDPROBE" the first end is 7, the next line starts at 9, and finding no
        // further end sets at to the size, 16. Lines are told apart by their first letter alone,
        // so a key starting with a capital Q would be listed too.
        while (at < text.size()) {
            const std::size_t end = text.find("\r\n", at);
            const std::string line = text.substr(at, end - at);
            if (!line.empty() && line.front() == 'Q')
                headers.push_back(line);
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return headers;
    }

    // Gives null when the sheet or the index does not exist or the element is of another type, so
    // callers should assert on the result before using it.
    template <class T> static T* ElementAt(int sheet, std::size_t index) {
        TSheet* s = SheetAt(sheet);
        if (s == nullptr || index >= s->Elements.size())
            return nullptr;
        return dynamic_cast<T*>(s->Elements[index]);
    }

    TTerminal Terminal;
    QWidget RunSheet;
    TFakeSheetTabs Tabs;
    TPortList Ports;
    TTestHost Host;
    // Declared last and so destroyed first, since it is built on Host and Ports above.
    std::unique_ptr<TTestFileHandling> Files;
};

// Root ignores directory permissions; this thread gives up that privilege for a while.
class TNoFileOverride {
public:
    // Other users have nothing to give up, and if the kernel refuses either call the object does
    // nothing. Callers therefore check with CanCreateIn whether the directory is really closed.
    TNoFileOverride() {
        if (geteuid() != 0)
            return;
        if (syscall(SYS_capget, &Header, Saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {Saved[0], Saved[1]};
        // Version 3 of the interface splits the capabilities into two 32-bit words, and these
        // three are in the first. Only the effective set is reduced; the permitted set keeps them,
        // which is what allows the destructor to take them back.
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        Dropped = syscall(SYS_capset, &Header, reduced) == 0;
    }
    // Must run on the thread that built the object, because capabilities belong to a single
    // thread.
    ~TNoFileOverride() {
        if (Dropped)
            syscall(SYS_capset, &Header, Saved);
    }
    TNoFileOverride(const TNoFileOverride&) = delete;
    TNoFileOverride& operator=(const TNoFileOverride&) = delete;

private:
    __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct Saved[2]{};
    bool Dropped = false;
};

// Creates a file for real, because permission bits alone do not show what privileges or the file
// system allow. The directory must not hold a file named probe: it would be opened and then
// deleted.
inline bool CanCreateIn(const QString& dir) {
    const QByteArray probe = QFile::encodeName(dir + "/probe");
    const int fd = ::open(probe.constData(), O_CREAT | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.constData());
    return true;
}

// A file that cannot be opened gives the same empty string as an empty file, so compare with text
// that is not empty.
inline std::string ReadAll(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

// Replaces what the file held. It is opened without text translation, so the \r\n line ends arrive
// as given; a short write counts as failure.
inline bool WriteAll(const QString& fileName, const std::string& text) {
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) &&
           file.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size());
}

} // namespace FilesTesting
