/*
 * Runs the built program as a child process with --headless and judges it from outside, by its
 * output, exit code and recorded file. Start builds the environment and launches it without
 * waiting; the tests then wait for a German message, as --lang de is passed, or for the process to
 * end. Out gathers standard output across Said and WaitForLine, so a test that must see a message
 * again, or starts another run, clears it first. The peers are played by the test itself: a UDP
 * socket as the board, and an MQTT broker.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUdpSocket>

#include "ports/MqttBroker.h"
#include "support/WaitFor.h"

namespace {

// The program started as a service would be: no display of any kind, its own settings folder,
// no key store to answer.
class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    void TearDown() override {
        // Still running here means a test gave up early; the process must be gone before Dir
        // removes the folder it works in.
        if (Program.state() != QProcess::NotRunning) {
            Program.kill();
            Program.waitForFinished(5000);
        }
    }

    // Each call overwrites the same p.qdra. The file is closed on return, so the text is on disk
    // before Start hands over the name.
    QString WriteProject(const QByteArray& text) {
        const QString name = Dir.filePath(QStringLiteral("p.qdra"));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return name;
    }

    void Start(const QStringList& arguments, const QString& password = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed because the tester's own session would pass them on: a display would hide a
        // dependency on one, and a password already set would satisfy the run that has to fail.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                 "DBUS_SESSION_BUS_ADDRESS", "QUINDRA_MQTT_PASSWORD"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), Dir.filePath(QStringLiteral("cfg")));
        environment.insert(QStringLiteral("QUINDRA_HEADLESS_COUNT_MS"), QStringLiteral("200"));
        // With no password the variable stays unset rather than being set to an empty text.
        if (!password.isEmpty())
            environment.insert(QStringLiteral("QUINDRA_MQTT_PASSWORD"), password);
        Program.setProcessEnvironment(environment);
        Program.start(QStringLiteral(QUINDRA_PROGRAM),
                      QStringList{QStringLiteral("--lang"), QStringLiteral("de"),
                                  QStringLiteral("--headless")} +
                          arguments);
    }

    // Collects standard output as it comes; true once it holds `text`.
    bool Said(const QString& text) {
        // Reading empties the process buffer, so the pieces are joined in Out; a message split
        // over two reads is still found.
        Out += QString::fromUtf8(Program.readAllStandardOutput());
        return Out.contains(text);
    }
    bool WaitForLine(const QString& text, int deadlineMs = 20000) {
        // The wait also ends when the process does, so an early exit does not use up the deadline.
        // The second Said then decides whether the text really came.
        return WaitFor([&] { return Said(text) || Program.state() == QProcess::NotRunning; },
                       deadlineMs) &&
               Said(text);
    }

    QTemporaryDir Dir;
    QProcess Program;
    QString Out;
};

quint16 FreeHeadlessUdpPort() {
    QUdpSocket probe;
    // Port 0 lets the system pick a free port. The probe closes on return, which frees the number
    // for the program to bind.
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

TEST_F(HeadlessTest, RunsWithoutADisplayReportsAndEndsCleanlyOnSigterm) {
    const quint16 port = FreeHeadlessUdpPort();
    QUdpSocket board;
    ASSERT_TRUE(board.bind(QHostAddress::LocalHost, 0));
    const QString record = Dir.filePath(QStringLiteral("rec.txt"));
    const QString project = WriteProject(QStringLiteral("QDUDPPORT\nip \"127.0.0.1\"\nport \"%1\"\n"
                                                        "clientIp \"127.0.0.1\"\nclientPort "
                                                        "\"%2\"\nQDSHEET\nQDFILEREC\nsource "
                                                        "\"#1\"\nfile \"%3\"\nordinal true\n")
                                             .arg(port)
                                             .arg(board.localPort())
                                             .arg(record)
                                             .toUtf8());
    Start({project});
    ASSERT_TRUE(WaitForLine(QStringLiteral("Verbunden"))) << Out.toStdString();

    // Values flow until a count is reported; the last one sent must reach the file.
    auto send = [&](int value) {
        // A value of 7 goes out as "#1F7;", on the channel the recorder's source "#1" names.
        board.writeDatagram(QStringLiteral("#1F%1;").arg(value).toUtf8(), QHostAddress::LocalHost,
                            port);
    };
    int value = 1;
    ASSERT_TRUE(WaitFor(
        [&] {
            // Each check sends the next value, so there is something to count however long the
            // program takes.
            send(value++);
            return Said(QStringLiteral("Werte empfangen"));
        },
        20000))
        << Out.toStdString();
    // Without this the earlier report, still in Out, would satisfy the next wait at once.
    Out.clear();
    send(4242);
    ASSERT_TRUE(WaitForLine(QStringLiteral("Werte empfangen"))) << Out.toStdString();

    Program.terminate(); // SIGTERM
    ASSERT_TRUE(Program.waitForFinished(10000));
    // A process that SIGTERM simply killed would report CrashExit, so this shows the program
    // handled the signal and left by itself.
    EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Program.exitCode(), 0) << Program.readAllStandardError().toStdString();
    EXPECT_TRUE(Said(QStringLiteral("Getrennt"))) << Out.toStdString();
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray recorded = file.readAll();
    // The space keeps a longer number that ends in 4242 from matching.
    EXPECT_TRUE(recorded.contains(" 4242")) << recorded.right(200).toStdString();
}

TEST_F(HeadlessTest, AProjectThatCannotBeOpenedEndsWithItsReason) {
    struct TCase {
        const char* Name;
        QByteArray Text; // empty: no file at all
    };
    const TCase cases[] = {{"missing", {}}, {"not a project", "kein Projekt\n"}};
    for (const TCase& c : cases) {
        // Nothing writes fehlt.qdra, so this case has a valid folder but no file.
        const QString name =
            c.Text.isEmpty() ? Dir.filePath(QStringLiteral("fehlt.qdra")) : WriteProject(c.Text);
        Out.clear();
        Start({name});
        // Both cases share one Program, so the first run must be over before the second starts.
        ASSERT_TRUE(Program.waitForFinished(20000)) << c.Name;
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit) << c.Name;
        EXPECT_NE(Program.exitCode(), 0) << c.Name;
        const QString err = QString::fromUtf8(Program.readAllStandardError());
        EXPECT_TRUE(err.contains(name)) << c.Name << ": " << err.toStdString();
        EXPECT_FALSE(Said(QStringLiteral("Verbunden"))) << c.Name;
    }
}

TEST_F(HeadlessTest, AMqttPasswordComesFromTheEnvironmentOrTheRunFailsClearly) {
    MqttTest::TBroker broker(true);
    ASSERT_TRUE(broker.Start());
    const QString project =
        WriteProject(QStringLiteral("QDMQTTPORT\nhost \"127.0.0.1\"\nport \"%1\"\nuser \"alice\"\n")
                         .arg(broker.Port)
                         .toUtf8());

    // The broker is already up and the password variable removed, so the missing password is what
    // has to end this run. The message must name both the variable to set and the user it is for.
    Start({project});
    ASSERT_TRUE(Program.waitForFinished(20000));
    EXPECT_NE(Program.exitCode(), 0);
    const QString err = QString::fromUtf8(Program.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("QUINDRA_MQTT_PASSWORD"))) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("alice"))) << err.toStdString();

    Out.clear();
    Start({project}, QStringLiteral("secret"));
    // The search is case-sensitive: this lower-case text with its colon differs from the
    // "Verbunden" of the UDP run.
    ASSERT_TRUE(WaitForLine(QStringLiteral(": verbunden"))) << Out.toStdString();
    Program.terminate();
    ASSERT_TRUE(Program.waitForFinished(10000));
    EXPECT_EQ(Program.exitCode(), 0);
}

} // namespace
