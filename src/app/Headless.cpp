/*
 * Runs a project without a visible window and turns its events into single lines of text.
 * RunHeadless opens the project, settles what its MQTT interfaces would ask, and only then puts
 * THeadlessView and the THeadlessBox objects in front of the usual observers; they print and pass
 * nearly all calls on. Signals reach the event loop through SignalPipe. After the loop ends, the
 * interfaces are closed while these observers still listen; then the former observers and the
 * default signal handling return, and the pipe is closed last.
 */
#include "Headless.h"

#include "CmdArgs.h"
#include "MainForm.h"
#include "ProjectFiles.h"
#include "TabBar.h"
#include "files/FileHandling.h"
#include "instruments/base/InstrumentNotice.h"
#include "interface/MqttPasswords.h"
#include "ports/MqttPort.h"
#include "ports/ReaderPort.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QSettings>
#include <QSocketNotifier>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

void Line(const QString& text, std::FILE* stream = stdout) {
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream); // a service's log shows each event as it happens
}

// The signal handler only writes a byte; the GUI thread reads it and ends the event loop.
int SignalPipe[2] = {-1, -1};

// write is async-signal-safe, while Qt calls and stdio are not. The pipe does not block, so a full
// one makes write fail instead of hanging the handler, and the bytes already in it still wake the
// reader.
void OnSignal(int /*signal*/) {
    const char byte = 1;
    [[maybe_unused]] const auto written = write(SignalPipe[1], &byte, 1);
}

// The connected state as status lines; everything else goes on to the window.
class THeadlessView final : public TTerminalView {
public:
    explicit THeadlessView(TTerminalView& inner) : Inner(inner) {}

    void ShowConnectState(const std::string& caption, TColor colour) override {
        Inner.ShowConnectState(caption, colour);
        Print(QCoreApplication::translate("CoreMessage", caption.c_str()));
        if (caption == "Getrennt" && OnDisconnected)
            OnDisconnected();
    }
    void ShowConnectCount(const std::string& caption, int up, int total, TColor colour) override {
        Inner.ShowConnectCount(caption, up, total, colour);
        Print(QCoreApplication::translate("CoreMessage", caption.c_str()).arg(up).arg(total));
    }
    void SetAliveVisible(bool visible) override { Inner.SetAliveVisible(visible); }
    void SetAliveColor(TColor colour) override { Inner.SetAliveColor(colour); }
    void UpdateTerminalIndicator() override { Inner.UpdateTerminalIndicator(); }
    void UpdateConsoleIndicator() override { Inner.UpdateConsoleIndicator(); }
    // The one call that is not passed on: with no visible window there is no page to bring
    // forward.
    void ShowInterfacePage() override {}
    void UnmarkAllCompileStates() override { Inner.UnmarkAllCompileStates(); }
    void StartStreams() override { Inner.StartStreams(); }
    void StopStreams() override { Inner.StopStreams(); }
    void SetConnectedTimers(bool enabled) override { Inner.SetConnectedTimers(enabled); }
    void SetPollTimer(bool enabled) override { Inner.SetPollTimer(enabled); }
    void RefreshTerminal() override { Inner.RefreshTerminal(); }

    // Called when the interfaces end up disconnected.
    std::function<void()> OnDisconnected;

private:
    // The same state reported twice (a connect asked again) is one event.
    void Print(const QString& text) {
        if (text == Last)
            return;
        Last = text;
        Line(text);
    }

    TTerminalView& Inner;
    QString Last;
};

// One interface's outcome, losses and returns as status lines, passed on to its box.
class THeadlessBox final : public TPortBoxObserver {
public:
    // Takes the place of the port's observer and keeps the former one, which may be null, as
    // Inner. The port holds a bare pointer to this object, so it must stay at its address; hence
    // no copies.
    THeadlessBox(TQDPort& port) : Port(port), Inner(port.Box) { Port.Box = this; }
    ~THeadlessBox() override {
        if (Port.Box == this)
            Port.Box = Inner;
    }
    THeadlessBox(const THeadlessBox&) = delete;
    THeadlessBox& operator=(const THeadlessBox&) = delete;

    void ShowResult(bool connected) override {
        if (Inner)
            Inner->ShowResult(connected);
        if (connected)
            Line(QCoreApplication::translate("THeadless", "%1: verbunden").arg(Port.Description()));
        else
            Line(QCoreApplication::translate("THeadless", "%1: Verbindung fehlgeschlagen: %2")
                     .arg(Port.Description(), Port.LastError()));
    }
    void HideResult() override {
        if (Inner)
            Inner->HideResult();
    }
    void ShowLinkLost(const QString& reason, int retrySeconds) override {
        if (Inner)
            Inner->ShowLinkLost(reason, retrySeconds);
        // The box counts down every second; the log gets the loss, each reason that changes
        // and each new attempt once.
        if (!Lost || reason != LostReason) {
            Line(QCoreApplication::translate("THeadless", "%1: Verbindung verloren: %2")
                     .arg(Port.Description(), reason));
            Lost = true;
            LostReason = reason;
        }
        // With the same reason and the seconds 2, 1, 0, 0, the first call prints the loss, the
        // third the new attempt, and the others nothing. A later call with 5 clears Attempting, so
        // the next 0 prints again.
        if (retrySeconds == 0 && !Attempting)
            Line(QCoreApplication::translate("THeadless", "%1: neuer Verbindungsversuch")
                     .arg(Port.Description()));
        Attempting = retrySeconds == 0;
    }
    void ShowLinkBack() override {
        if (Inner)
            Inner->ShowLinkBack();
        Line(QCoreApplication::translate("THeadless", "%1: wieder verbunden")
                 .arg(Port.Description()));
        // Forgetting the loss lets the next one print even when its reason is the same.
        Lost = Attempting = false;
        LostReason.clear();
    }

private:
    TQDPort& Port;
    TPortBoxObserver* Inner;
    bool Lost = false;
    bool Attempting = false;
    QString LostReason;
};

// No one can answer a question: the passwords were settled before connecting.
class THeadlessPasswords final : public TMqttPasswordSource {
public:
    // A port that was not settled gets an empty password, since operator[] adds an empty entry for
    // it.
    QString AskPassword(const TMqttPort& port) override { return Known[&port]; }
    bool ConfirmNoVerify(const TMqttPort& /*port*/) override { return false; }
    std::map<const TMqttPort*, QString> Known;
};

// The key store's answer, or empty when it has none or does not answer in time.
QString KeyStorePassword(const TMqttPort& port) {
    QKeychain::ReadPasswordJob job(QString::fromLatin1(TMqttPasswords::Service));
    // The job lives on the stack, so it must not delete itself when it finishes.
    job.setAutoDelete(false);
    job.setKey(TMqttPasswords::Key(port));
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The nested loop ends at whichever comes first, the answer or five seconds. Both are wired
    // before the job starts, so an early finish is not missed.
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return job.error() == QKeychain::NoError ? job.textData() : QString();
}

// Settles what an MQTT interface would ask on connecting; the reason when it cannot.
QString SettleQuestions(TMqttPort& port, THeadlessPasswords& passwords) {
    // A password already in the port wins, then the environment variable, then the key store.
    // There is one variable for all ports, so two interfaces that lack a password both get the
    // same value from it.
    if (!port.User.isEmpty() && port.Password.isEmpty()) {
        const QString fromEnvironment = qEnvironmentVariable("QUINDRA_MQTT_PASSWORD");
        port.Password = fromEnvironment.isEmpty() ? KeyStorePassword(port) : fromEnvironment;
        if (port.Password.isEmpty())
            return QCoreApplication::translate(
                       "THeadless",
                       "%1: Der Benutzer %2 braucht ein Passwort. Ohne Bildschirm kann niemand "
                       "danach fragen: Es muss im Schlüsselbund liegen oder in der "
                       "Umgebungsvariable QUINDRA_MQTT_PASSWORD stehen.")
                .arg(port.Description(), port.User);
    }
    passwords.Known[&port] = port.Password;
    // A confirmation given earlier is read from the user settings; a missing entry reads as false
    // and refuses the run.
    if (port.Tls && port.TlsNoVerify && !port.NoVerifyConfirmed) {
        const QSettings user(QStringLiteral("Quindra"), QStringLiteral("Quindra"));
        if (!user.value(TMqttPasswords::NoVerifyKey(port)).toBool())
            return QCoreApplication::translate(
                       "THeadless",
                       "%1: Das Projekt schaltet die Prüfung des Zertifikats ab. Ohne Bildschirm "
                       "kann das niemand bestätigen: Einmal im Fenster bestätigen oder die "
                       "Prüfung im Projekt einschalten.")
                .arg(port.Description());
        port.NoVerifyConfirmed = true;
    }
    port.Passwords = &passwords;
    return {};
}

// The first argument that is not an option: the project.
QString ProjectArgument(const QStringList& arguments) {
    for (const QString& argument : arguments)
        if (!argument.startsWith(QLatin1Char('-')))
            return argument;
    return {};
}

// A port that is not a TReaderPort counts as 0 and so never gets a line. Relaxed order is enough,
// because the number is only reported and guards no other data.
std::uint64_t FramesOf(const TQDPort& port) {
    const auto* reader = dynamic_cast<const TReaderPort*>(&port);
    return reader ? reader->Counters().Frames.load(std::memory_order_relaxed) : 0;
}

} // namespace

bool HeadlessRequested(const QStringList& arguments) {
    // The whole argument must match, case included: "--Headless" or "--headless=1" does not count.
    return arguments.contains(QStringLiteral("--headless"));
}

void PrepareHeadless() {
    // No display is opened or even looked for; the window is never shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int RunHeadless(TMainForm& form, const QStringList& arguments) {
    const QString argument = ProjectArgument(arguments);
    if (argument.isEmpty()) {
        Line(QCoreApplication::translate("THeadless",
                                         "quindra: --headless braucht eine Projektdatei"),
             stderr);
        return 2;
    }
    const QString fileName = TCmdArgs(arguments, QDir::currentPath()).ProjectName(argument);
    const TOpenResult opened = form.ProjectFiles()->Handling().OpenProject(fileName);
    if (opened.Result != TLoadResult::Ok) {
        // Message serves only when there is no Reason. A leading file name goes together with its
        // colon and space: for "/d/a.qdra: broken" that is 9 + 2 = 11 characters, leaving
        // "broken".
        QString reason = opened.Reason.isEmpty() ? opened.Message : opened.Reason;
        // The line names the file already.
        if (reason.startsWith(fileName + QStringLiteral(": ")))
            reason.remove(0, fileName.size() + 2);
        Line(QCoreApplication::translate("THeadless", "quindra: %1 kann nicht geöffnet werden: %2")
                 .arg(fileName, reason),
             stderr);
        return 1;
    }
    // A successful load can carry a message too; simplified folds its line breaks into spaces, so
    // it stays one line.
    if (!opened.Message.isEmpty())
        Line(opened.Message.simplified());

    THeadlessPasswords passwords;
    for (int i = 0; i < form.Ports().Count(); ++i)
        if (auto* mqtt = dynamic_cast<TMqttPort*>(form.Ports().At(i))) {
            const QString problem = SettleQuestions(*mqtt, passwords);
            if (!problem.isEmpty()) {
                Line(QStringLiteral("quindra: ") + problem, stderr);
                return 1;
            }
        }

    // O_NONBLOCK also lets the loop that drains the pipe end once it is empty; O_CLOEXEC keeps
    // programs started by this one from inheriting the pipe.
    if (pipe2(SignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Line(QStringLiteral("quindra: pipe"), stderr);
        return 1;
    }
    QSocketNotifier signalled(SignalPipe[0], QSocketNotifier::Read);
    int status = 0;
    bool stopping = false;
    QObject::connect(&signalled, &QSocketNotifier::activated, &form, [&stopping] {
        char byte = 0;
        while (read(SignalPipe[0], &byte, 1) > 0) {
        }
        // From here on a disconnect is intended and must not turn the status into 1.
        stopping = true;
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    THeadlessView view(form);
    view.OnDisconnected = [&stopping, &status, &form] {
        // Not one interface came up: the service manager may start it again.
        if (stopping || form.Terminal().Connected())
            return;
        status = 1;
        QCoreApplication::exit(1);
    };
    form.Terminal().SetView(&view);
    std::vector<std::unique_ptr<THeadlessBox>> boxes;
    boxes.reserve(static_cast<std::size_t>(form.Ports().Count()));
    for (int i = 0; i < form.Ports().Count(); ++i)
        boxes.push_back(std::make_unique<THeadlessBox>(*form.Ports().At(i)));
    // The connection is kept because the form outlives this call; if it were not cut at the end,
    // later notices would still print.
    const QMetaObject::Connection notices = QObject::connect(
        &InstrumentNotifier(), &TInstrumentNotifier::Notice, &form,
        [](const QString& shortText, const QString& detail) {
            Line(detail.isEmpty() ? shortText : shortText + QStringLiteral(": ") + detail);
        });

    // The values received, at most once a minute and only when some came.
    std::vector<std::uint64_t> counted(static_cast<std::size_t>(form.Ports().Count()), 0);
    QTimer counts;
    bool intervalOk = false;
    const int interval = qEnvironmentVariableIntValue("QUINDRA_HEADLESS_COUNT_MS", &intervalOk);
    // A value of 5000 reports every five seconds; unset, unreadable, zero or negative gives a
    // minute.
    counts.setInterval(intervalOk && interval > 0 ? interval : 60000);
    QObject::connect(&counts, &QTimer::timeout, &form, [&form, &counted] {
        for (int i = 0; i < form.Ports().Count() && i < static_cast<int>(counted.size()); ++i) {
            const TQDPort& port = *form.Ports().At(i);
            const std::uint64_t now = FramesOf(port);
            auto& before = counted[static_cast<std::size_t>(i)];
            // A new connection starts its figures over.
            const std::uint64_t fresh = now >= before ? now - before : now;
            // Going from 120 to 150 gives 30 new values; dropping from 120 to 12 gives 12.
            before = now;
            if (fresh > 0)
                Line(QCoreApplication::translate("THeadless", "%1: %2 Werte empfangen")
                         .arg(port.Description())
                         .arg(fresh));
        }
    });
    counts.start();

    // Running, as "-connect" starts: the formulas are compiled and the interfaces opened.
    form.TabBar->SelectPage(0);
    form.ConnectFromWindow();
    const int result = QCoreApplication::exec();

    // The loop may have ended some other way than by a signal, and the Disconnect below could then
    // make OnDisconnected set the status to 1.
    stopping = true;
    counts.stop();
    // Closing the interfaces stops the recorders, which flush and close their files.
    form.Terminal().Disconnect();
    QObject::disconnect(notices);
    // Only now, after the disconnect could still report through them, do the boxes and the view
    // give way to the former observers. Ports and terminal would otherwise keep pointers to
    // objects that die with this function.
    boxes.clear();
    form.Terminal().SetView(&form);
    // The handlers go before the pipe closes, so a late signal cannot write to a descriptor that
    // is closed or reused.
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
    close(SignalPipe[0]);
    close(SignalPipe[1]);
    // A failed connect outranks the loop's own code; quit, as called after a signal, makes result
    // 0.
    return status != 0 ? status : result;
}
