#include "PortTestSupport.h"

#include "core/Terminal.h"
#include "ports/Capture.h"
#include "ports/CaptureFormat.h"
#include "ports/MqttPort.h"
#include "ports/ReplayPort.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

using namespace PortTest;

void WriteMisuseFile(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// A FIFO in the test's folder. Going, it opens and closes its writing end once, which frees
// a reader that is stuck opening it, so a failing test ends instead of hanging.
class TFifo {
public:
    explicit TFifo(QString path) : Path(std::move(path)) {
        Made = ::mkfifo(QFile::encodeName(Path).constData(), 0600) == 0;
    }
    ~TFifo() {
        const int fd = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    TFifo(const TFifo&) = delete;
    TFifo& operator=(const TFifo&) = delete;
    [[nodiscard]] bool Valid() const { return Made; }

    const QString Path;

private:
    bool Made = false;
};

class ReplayMisuseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString PathOf(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir Dir;
    TTerminal Terminal;
};

// The file being captured is not replayed, by no name it has: its frames would be captured
// into it again without end. Once the capture stops, it plays.
TEST_F(ReplayMisuseTest, RefusesTheFileBeingCaptured) {
    TCapture capture;
    ASSERT_TRUE(capture.Start(PathOf("live.txt"))) << capture.FailReason().toStdString();
    ASSERT_TRUE(QFile::link(capture.Path(), PathOf("link.txt")));
    const QString names[] = {capture.Path(), PathOf("link.txt"),
                             Dir.path() + QStringLiteral("/./live.txt")};
    for (const QString& name : names) {
        TReplayPort replay(Terminal);
        replay.SetFileName(name);
        replay.SetSpeed(0);
        EXPECT_FALSE(replay.Connect()) << name.toStdString();
        EXPECT_TRUE(replay.LastError().contains(QStringLiteral("Mitschnitt")))
            << replay.LastError().toStdString();
        replay.Disconnect();
    }
    capture.Stop();
    const qint64 size = QFile(capture.Path()).size();
    TReplayPort replay(Terminal);
    replay.SetFileName(PathOf("link.txt"));
    replay.SetSpeed(0);
    ASSERT_TRUE(replay.Connect()) << replay.LastError().toStdString();
    replay.StartReader();
    EXPECT_TRUE(WaitUntil([&] { return replay.Finished(); }));
    replay.Disconnect();
    EXPECT_EQ(QFile(capture.Path()).size(), size);
}

// Neither a replay nor an MQTT interface opens a FIFO or a folder as its file: both fail at
// once with a reason, and closing them returns.
TEST_F(ReplayMisuseTest, OpensOnlyRegularFiles) {
    TFifo fifo(PathOf("fifo"));
    ASSERT_TRUE(fifo.Valid());
    WriteMisuseFile(PathOf("capture.txt"), "QDCAPTURE 1\nms\tinterface\tframe\n1.000\tA\t#1F1;\n");
    struct TCase {
        QString Path;
        const char* Reason;
    };
    const TCase cases[] = {{fifo.Path, "Keine gewöhnliche Datei"},
                           {Dir.path(), "Keine gewöhnliche Datei"},
                           {PathOf("missing.txt"), "Datei nicht gefunden"},
                           {QString(), "Keine Datei gewählt"}};
    for (const TCase& c : cases) {
        TReplayPort replay(Terminal);
        replay.SetFileName(c.Path);
        replay.BeginConnect();
        EXPECT_TRUE(
            WaitUntil([&] { return replay.PollConnect() != TQDPort::TConnectState::Opening; }, 5s))
            << c.Path.toStdString();
        EXPECT_EQ(replay.PollConnect(), TQDPort::TConnectState::Failed);
        EXPECT_EQ(replay.LastError().toStdString(), c.Reason);
        EXPECT_TRUE(TReplayPort::ReadSources(c.Path).isEmpty());
        replay.Disconnect();
    }
    EXPECT_EQ(TReplayPort::ReadSources(PathOf("capture.txt")), QStringList{QStringLiteral("A")});

    for (const QString& ca : {fifo.Path, Dir.path()}) {
        TMqttPort mqtt(Terminal);
        mqtt.Tls = true;
        mqtt.CaFile = ca;
        mqtt.BeginConnect();
        EXPECT_TRUE(
            WaitUntil([&] { return mqtt.PollConnect() != TQDPort::TConnectState::Opening; }, 5s))
            << ca.toStdString();
        EXPECT_EQ(mqtt.PollConnect(), TQDPort::TConnectState::Failed);
        EXPECT_EQ(mqtt.LastError().toStdString(), "CA-Datei nicht lesbar");
        mqtt.Disconnect();
    }
}

// The header is read exactly: a later version says so, a look-alike is no capture; a file
// written with CR LF or a byte-order mark plays without a skipped line.
TEST_F(ReplayMisuseTest, ReadsTheHeaderExactly) {
    const std::string body = "ms\tinterface\tframe\n1.000\tA\t#1F7;\n";
    struct TCase {
        std::string Text;
        const char* Reason; // null: plays
    };
    const TCase cases[] = {
        {"QDCAPTURE 1\r\nms\tinterface\tframe\r\n1.000\tA\t#1F7;\r\n", nullptr},
        {"\xEF\xBB\xBFQDCAPTURE 1\n" + body, nullptr},
        {"QDCAPTURE 10\n" + body, "Der Mitschnitt stammt von einer neueren Programmversion"},
        {"QDCAPTURE 2\r\n" + body, "Der Mitschnitt stammt von einer neueren Programmversion"},
        {"QDCAPTURE 1.5\n" + body, "Die Datei ist kein Mitschnitt"},
        {"QDCAPTURE 1x\n" + body, "Die Datei ist kein Mitschnitt"},
        {"QDCAPTURE 01\n" + body, "Die Datei ist kein Mitschnitt"},
    };
    for (const TCase& c : cases) {
        WriteMisuseFile(PathOf("head.txt"), c.Text);
        TTerminal terminal;
        TReplayPort replay(terminal);
        replay.SetFileName(PathOf("head.txt"));
        replay.SetSpeed(0);
        const bool connected = replay.Connect();
        EXPECT_EQ(connected, c.Reason == nullptr) << c.Text;
        if (!connected) {
            EXPECT_EQ(replay.LastError().toStdString(), c.Reason) << c.Text;
            continue;
        }
        replay.StartReader();
        EXPECT_TRUE(WaitUntil([&] { return replay.Finished(); })) << c.Text;
        EXPECT_EQ(replay.SkippedLines(), 0u) << c.Text;
        EXPECT_DOUBLE_EQ(terminal.ChannelValue(1), 7) << c.Text;
        replay.Disconnect();
    }
}

} // namespace
