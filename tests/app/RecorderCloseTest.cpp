/*
 * Runs a file recorder against a UDP port on the local machine and checks what reaches the file
 * and the status field. Each test adds the recorder and the port first and connects afterwards on
 * the run page. One test sends a burst of values and closes the window while still connected, the
 * other gives the recorder a target it cannot write.
 */
#include "AppFixture.h"
#include "app/Shape.h"
#include "app/TabBar.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/extended/QDFileRec.h"
#include "ports/UdpPort.h"
#include "sheets/Sheet.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <string>

namespace {

class RecorderCloseTest : public AppTest {
protected:
    TQDFileRec* AddRecorder(const QString& file) {
        const TInstrumentKind* kind = FindInstrumentKind("TQDFileRec");
        // The window wants the index of the kind, which is its distance from the start of the
        // table.
        Form->AddInstrument(static_cast<int>(kind - InstrumentKinds().data()));
        auto* recorder = dynamic_cast<TQDFileRec*>(CurrentSheet()->Elements.back());
        recorder->SetSource("#5");
        recorder->SetFileName(file.toStdString());
        return recorder;
    }
    TUDPPort* AddLoopbackPort() {
        auto port = std::make_unique<TUDPPort>(Form->Terminal());
        port->SetLocalIp(QStringLiteral("127.0.0.1"));
        // Port 0 lets the system choose a free one; the test asks for the number through BoundPort
        // after connecting.
        port->SetLocalPort(QStringLiteral("0"));
        port->SetClientIp(QStringLiteral("127.0.0.1"));
        port->SetClientPort(QStringLiteral("9"));
        return static_cast<TUDPPort*>(Form->Ports().Add(std::move(port)));
    }
    void ConnectOnRunPage() {
        Form->TabBar->SelectPage(0);
        Form->Terminal().Connect();
        ASSERT_TRUE(WaitFor([&] {
            // The wait polls the connection itself, so it does not depend on another part of the
            // window doing so.
            Form->Terminal().PollConnection();
            return Form->Terminal().Connected();
        }));
    }
    QTemporaryDir Dir;
};

TEST_F(RecorderCloseTest, ClosingTheWindowWhileConnectedWritesEveryValueReceived) {
    AddRecorder(Dir.filePath("werte.txt"));
    TUDPPort* port = AddLoopbackPort();
    ConnectOnRunPage();
    QUdpSocket device;
    constexpr int Count = 2000;
    for (int i = 1; i <= Count; ++i) {
        const QByteArray frame = "#5F" + QByteArray::number(i) + ";";
        device.writeDatagram(frame, QHostAddress::LocalHost, port->BoundPort());
    }
    // The last value has to arrive before the window closes, or the file could rightly be shorter.
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().ChannelValue(5) == Count; }));

    Form->close();
    EXPECT_FALSE(Form->Terminal().Connected());
    QFile file(Dir.filePath("werte.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), Count + 2); // start line, values, empty rest after the last CR LF
    // Index 0 is the start line, so value number 2000 stands at index 2000 and reads "2000 2000".
    // The CR remains because the split is at LF only.
    EXPECT_EQ(lines[Count], QByteArray::number(Count) + " " + QByteArray::number(Count) + "\r");
}

TEST_F(RecorderCloseTest, AFailingRecorderShowsOnTheStatusField) {
    AddRecorder(Dir.path()); // a directory is no file to write
    AddLoopbackPort();
    ConnectOnRunPage();
    ASSERT_TRUE(WaitFor([&] { return Form->StatusLabel->text() == "Schreibfehler"; }));
    EXPECT_EQ(Form->ConnectStatus3->BrushColor(), clRed);
    EXPECT_FALSE(Form->StatusLabel->toolTip().isEmpty());
    // Disconnecting must also clear the write error from the status field.
    Form->Terminal().Disconnect();
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt");
}

} // namespace
