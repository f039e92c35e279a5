#include "PortTestSupport.h"

#include "core/Terminal.h"
#include "ports/Capture.h"
#include "ports/CaptureFormat.h"
#include "ports/ComPort.h"
#include "ports/ReplayPort.h"
#include "ports/UdpPort.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace PortTest;

std::string ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().toStdString();
}

void WriteAll(const QString& path, const std::string& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// The frame lines of a capture file, parsed; counts the lines that do not parse.
std::vector<CaptureFormat::TLine> ParseCapture(const std::string& text, int& bad) {
    std::vector<CaptureFormat::TLine> lines;
    bad = 0;
    std::size_t at = text.find('\n', text.find('\n') + 1) + 1; // after header and columns
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        CaptureFormat::TLine line;
        if (CaptureFormat::ParseLine(std::string_view(text).substr(at, end - at), line))
            lines.push_back(line);
        else
            ++bad;
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::uint64_t FramesOf(const TReaderPort& port) {
    return port.Counters().Frames.load(std::memory_order_acquire);
}

class CaptureReplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Dir.isValid()); }
    QString PathOf(const char* name) const { return Dir.filePath(QString::fromLatin1(name)); }

    // A UDP port on loopback reading from `device`.
    std::unique_ptr<TUDPPort> UdpPortFor(const TUdpPeer& device) {
        auto port = std::make_unique<TUDPPort>(Terminal);
        port->SetLocalIp("127.0.0.1");
        port->SetLocalPort("0");
        port->SetClientIp("127.0.0.1");
        port->SetClientPort(QString::number(device.Port()));
        return port;
    }

    QTemporaryDir Dir;
    TTerminal Terminal;
};

// Frames from a UDP and a serial device are captured with their interface, then replayed as
// fast as possible into a second decoder: each device's frames come out as sent, in order.
TEST_F(CaptureReplayTest, CapturedFramesReplayInOrder) {
    TUdpPeer udpDevice;
    TPty serialDevice;
    ASSERT_TRUE(udpDevice.Valid() && serialDevice.Valid());
    auto udp = UdpPortFor(udpDevice);
    auto serial = std::make_unique<TComPort>(Terminal);
    serial->SetPortName(QString::fromStdString(serialDevice.DevicePath()));
    ASSERT_TRUE(udp->Connect() && serial->Connect());
    udp->StartReader();
    serial->StartReader();

    TCapture capture;
    const QString path = PathOf("capture.txt");
    ASSERT_TRUE(capture.Start(path)) << capture.FailReason().toStdString();
    TCapture second; // one capture at a time in the program
    EXPECT_FALSE(second.Start(PathOf("second.txt")));
    EXPECT_FALSE(second.FailReason().isEmpty());

    constexpr int Count = 300;
    std::vector<std::string> sentUdp;
    std::vector<std::string> sentSerial;
    for (int i = 0; i < Count; ++i) {
        sentUdp.push_back("#1F" + std::to_string(i) + ";");
        sentSerial.push_back("#2SZeile\t" + std::to_string(i) + ";");
        ASSERT_TRUE(udpDevice.SendTo(udp->BoundPort(), sentUdp.back()));
        ASSERT_TRUE(serialDevice.Write(sentSerial.back()));
        if (i % 50 == 49) { // keep within the socket's queue
            ASSERT_TRUE(WaitUntil([&] { return FramesOf(*udp) == std::uint64_t(i + 1); }));
        }
    }
    ASSERT_TRUE(WaitUntil([&] { return FramesOf(*udp) == Count && FramesOf(*serial) == Count; }));
    udp->Disconnect();
    serial->Disconnect();
    capture.Stop();
    EXPECT_EQ(capture.State(), TCapture::TState::Idle);
    EXPECT_EQ(capture.FramesWritten(), 2u * Count);

    int bad = 0;
    const std::string text = ReadAll(path);
    ASSERT_EQ(text.substr(0, CaptureFormat::Header.size()), CaptureFormat::Header);
    const auto lines = ParseCapture(text, bad);
    EXPECT_EQ(bad, 0);
    std::map<std::string, std::vector<std::string>> bySource;
    std::int64_t previous = 0;
    for (const auto& line : lines) {
        bySource[line.Source].push_back(line.Frame);
        EXPECT_GE(line.Us, 0);
        previous = std::max(previous, line.Us);
    }
    EXPECT_EQ(bySource[udp->Description().toStdString()], sentUdp);
    EXPECT_EQ(bySource[serial->Description().toStdString()], sentSerial);

    // Replayed, all of it and then only the serial device's part.
    for (const bool onlySerial : {false, true}) {
        TTerminal replayed;
        TRecordingFeed shown;
        TReplayPort replay(replayed, &shown);
        replay.ShowInTerminal = true;
        replay.SetFileName(path);
        replay.SetSpeed(0);
        if (onlySerial)
            replay.SetSources({serial->Description()});
        ASSERT_TRUE(replay.Connect()) << replay.LastError().toStdString();
        replay.StartReader();
        ASSERT_TRUE(WaitUntil([&] { return replay.Finished(); }));
        std::vector<std::string> expected;
        for (const auto& line : lines)
            if (!onlySerial || line.Source == serial->Description().toStdString())
                expected.push_back("'" + line.Frame + "'");
        std::vector<std::string> got;
        for (const auto& [command, processed] : shown.ShownCommands())
            got.push_back(command);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(replayed.ChannelValue(1), onlySerial ? 0 : Count - 1);
        EXPECT_EQ(replayed.ChannelText(2), "Zeile\t" + std::to_string(Count - 1));
        EXPECT_EQ(replay.Percent(), 100);
        EXPECT_EQ(replay.SkippedLines(), 0u);
        EXPECT_TRUE(replay.Send("#5F1;"));
        EXPECT_EQ(replay.SentCommands(), 1u);
    }
}

// At 1x a frame is played when the replay's clock reaches its captured time, not before;
// pausing holds the clock back. Malformed lines and a cut last line are skipped and counted.
TEST_F(CaptureReplayTest, PlaysWithCapturedTimingOnAnInjectedClock) {
    const QString path = PathOf("timed.txt");
    WriteAll(path, "QDCAPTURE 1\nms\tinterface\tframe\n"
                   "1000.000\tUDP a\t#1F1;\n"
                   "1010.000\tUDP a\t#1F2;\n"
                   "garbage\n"
                   "1010.500\tUDP b\t#1F3;\n"
                   "1100.000\tUDP a\t#1F4;\n"
                   "1100.000\tUDP\t#1S\\x4;\n"
                   "1250.000\tUDP a\t#1F5;\n"
                   "1300.000\tUDP a\t#1F6");
    std::atomic<std::int64_t> now{5'000'000'000};
    TReplayPort replay(Terminal);
    replay.SetFileName(path);
    replay.SetSpeed(1);
    replay.SetClock([&now] { return now.load(); });
    ASSERT_TRUE(replay.Connect());
    EXPECT_EQ(replay.DurationUs(), 1'250'000);
    replay.StartReader();

    // Milliseconds on the clock since the first frame played, and frames played by then.
    enum class TAction { Step, Pause, Continue };
    struct TStep {
        std::int64_t AtMs;
        TAction Action;
        std::uint64_t Played;
    };
    const TStep steps[] = {
        {0, TAction::Step, 1},   {9, TAction::Step, 1},       {10, TAction::Step, 2},
        {11, TAction::Step, 3},  {99, TAction::Step, 3},      {99, TAction::Pause, 3},
        {199, TAction::Step, 3}, {199, TAction::Continue, 3}, // 100 ms passed while paused
        {200, TAction::Step, 4}, {349, TAction::Step, 4},     {350, TAction::Step, 5}};
    const std::int64_t start = now.load();
    for (const TStep& step : steps) {
        now = start + step.AtMs * 1'000'000;
        if (step.Action != TAction::Step)
            replay.SetPaused(step.Action == TAction::Pause);
        ASSERT_TRUE(WaitUntil([&] { return FramesOf(replay) >= step.Played; }))
            << "at " << step.AtMs << " ms";
        EXPECT_EQ(FramesOf(replay), step.Played) << "at " << step.AtMs << " ms";
    }
    EXPECT_DOUBLE_EQ(Terminal.ChannelValue(1), 5);
    ASSERT_TRUE(WaitUntil([&] { return replay.Finished(); }));
    EXPECT_EQ(replay.SkippedLines(), 3u); // "garbage", the broken escape, the cut last line
    EXPECT_EQ(replay.PositionUs(), 1'250'000);
}

// The capture never writes over an existing file, not even an empty one or a capture: it
// takes the next free number.
TEST_F(CaptureReplayTest, OverwritesNoFile) {
    const char* const contents[] = {"", "QDCAPTURE 1\nms\tinterface\tframe\n1\tA\t#1F1;\n",
                                    "Wichtige Messwerte\n1;2;3\n"};
    for (const char* content : contents) {
        const QString path = PathOf("existing.txt");
        WriteAll(path, content);
        TCapture capture;
        EXPECT_TRUE(capture.Start(path)) << content;
        capture.Stop();
        EXPECT_EQ(ReadAll(path), content);
        EXPECT_EQ(capture.Path(), PathOf("existing (2).txt"));
        EXPECT_EQ(ReadAll(capture.Path()), "QDCAPTURE 1\nms\tinterface\tframe\n");
        QFile::remove(capture.Path());
    }
}

// Ignores SIGXFSZ and limits the size of files this process writes, for one scope.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes) {
        OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Old);
        rlimit limit = Old;
        limit.rlim_cur = bytes;
        Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &Old);
        std::signal(SIGXFSZ, OldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    [[nodiscard]] bool Active() const { return Set; }

private:
    rlimit Old{};
    void (*OldHandler)(int) = nullptr;
    bool Set = false;
};

// A full disk and a disk too slow for the stream (a buffer too small to hold one read) both
// stop the capture with a reason; the port decodes on.
TEST_F(CaptureReplayTest, FailingCaptureStopsAndDecodingGoesOn) {
    TUdpPeer device;
    ASSERT_TRUE(device.Valid());
    auto udp = UdpPortFor(device);
    ASSERT_TRUE(udp->Connect());
    udp->StartReader();
    const auto decodes = [&](int channel) {
        return GetOneThrough(device, udp->BoundPort(), channel,
                             [&](int number) { return Terminal.ChannelValue(number); });
    };
    for (const bool diskFull : {true, false}) {
        TCapture capture(diskFull ? TCapture::DefaultBufferLimit : 16);
        std::unique_ptr<TFileSizeLimit> limit;
        if (diskFull) {
            limit = std::make_unique<TFileSizeLimit>(4096);
            ASSERT_TRUE(limit->Active());
        }
        ASSERT_TRUE(capture.Start(PathOf(diskFull ? "full.txt" : "slow.txt")));
        const std::string batch = "#4F1;#4F2;#4F3;#4F4;#4F5;#4F6;#4F7;#4F8;";
        ASSERT_TRUE(WaitUntil(
            [&] {
                device.SendTo(udp->BoundPort(), batch);
                return capture.State() == TCapture::TState::Failed;
            },
            std::chrono::seconds(20)));
        EXPECT_EQ(capture.FailReason().contains(QStringLiteral("kommt nicht nach")), !diskFull)
            << capture.FailReason().toStdString();
        EXPECT_FALSE(TCapture::Active());
        limit.reset();
        EXPECT_TRUE(decodes(diskFull ? 3 : 5));
        capture.Stop();
        EXPECT_EQ(capture.State(), TCapture::TState::Failed);
    }
}

} // namespace
