/*
 * Tests the widgets for recording and replaying interface traffic against real files in a
 * temporary folder. The first test goes through the sheet: a port added to the list brings its
 * box, the page writes its entries into the port, and the finished replay shows in the terminal's
 * channels and on the box. The second binds a page directly to a port, without sheet or list. The
 * third lets two switches share one control, so what one does must appear on the other. Results
 * that come from background work are awaited with WaitFor().
 */
#include "core/Terminal.h"
#include "interface/CaptureSwitch.h"
#include "interface/InterfaceSheet.h"
#include "interface/ReplayBox.h"
#include "interface/ReplayPage.h"
#include "ports/PortList.h"
#include "ports/ReplayPort.h"
#include "support/WaitFor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A failed ASSERT leaves only this helper, not the calling test. The file is closed when the local
// QFile goes out of scope, so the content is on disk once the call returns.
void WriteCapture(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three frames from two interfaces: "UDP a" appears twice, so the page has to list two
    // sources, not three.
    file.write("QDCAPTURE 1\nms\tinterface\tframe\n0.000\tUDP a\t#1F1;\n1.000\tCOM b\t#2F2;\n"
               "2.000\tUDP a\t#1F3;\n");
}

// A replay port gets its own box and settings page; the page edits the port, lists the
// file's interfaces, and the box shows the progress once the replay has run.
TEST(CaptureReplayGuiTest, ReplayBoxAndPageFollowThePort) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.txt"));
    WriteCapture(path);
    // The sheet refers to the list and the terminal, so it is declared last and destroyed first.
    TTerminal terminal;
    TPortList ports;
    TInterfaceSheet sheet(ports, terminal, nullptr);
    sheet.ListSerialPorts = [] { return QStringList(); };
    sheet.resize(954, 390);
    sheet.show();
    auto* port = static_cast<TReplayPort*>(ports.Add(std::make_unique<TReplayPort>(terminal)));
    ASSERT_EQ(sheet.Boxes().size(), 1u);
    auto* box = dynamic_cast<TPBReplay*>(sheet.Boxes()[0]);
    ASSERT_NE(box, nullptr);
    sheet.SelectBox(box);
    EXPECT_EQ(sheet.Notebook1->currentWidget(), sheet.PageReplay);

    TReplayPage& page = *sheet.PageReplay;
    page.EditFile->setText(path);
    // setText() does not emit editingFinished(), so the end of the input is signalled by hand.
    emit page.EditFile->editingFinished();
    EXPECT_EQ(port->FileName(), path);
    ASSERT_TRUE(WaitFor([&] { return page.ListSources->count() == 2; })); // read on a worker
    EXPECT_EQ(page.ListSources->item(0)->text(), QStringLiteral("UDP a"));
    page.ListSources->item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(port->Sources(), QStringList{QStringLiteral("COM b")});
    // setCurrentIndex() moves the selection but does not emit activated(), which Qt keeps for the
    // user's choice. Entry 5 stands for speed 0.
    page.ComboSpeed->setCurrentIndex(5);
    emit page.ComboSpeed->activated(5);
    EXPECT_DOUBLE_EQ(port->Speed(), 0);
    page.CheckLoop->setChecked(true);
    EXPECT_TRUE(port->Loop());
    EXPECT_TRUE(box->InfoLabel->text().contains(QStringLiteral("c.txt")));
    // The loop goes off again before the run, because the test waits below for the replay to
    // finish.
    page.CheckLoop->setChecked(false);
    page.CheckFilter->setChecked(true);
    page.EditFilterLow->setText(QStringLiteral("#80"));
    page.EditFilterHigh->setText(QStringLiteral("60"));
    emit page.EditFilterHigh->editingFinished();
    EXPECT_TRUE(port->FilterActive);
    EXPECT_EQ(port->FilterLow, 60); // swapped, as typed it would let nothing pass
    EXPECT_EQ(port->FilterHigh, 80);
    EXPECT_EQ(page.EditFilterLow->text(), QStringLiteral("#60"));

    ASSERT_TRUE(port->Connect());
    port->StartReader();
    ASSERT_TRUE(WaitFor([&] { return port->Finished(); }));
    // Only "COM b" is ticked, so its frame #2F2; puts 2 into channel 2, while channel 1, fed by
    // "UDP a" alone, stays at 0.
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(2), 2);
    EXPECT_DOUBLE_EQ(terminal.ChannelValue(1), 0); // not chosen
    box->UpdateInfo();
    EXPECT_TRUE(box->toolTip().contains(QStringLiteral("100 %"))) << box->toolTip().toStdString();
    // FreeAllPorts() ends the port's life, so the raw pointer must not be used after it.
    port->Disconnect();
    ports.FreeAllPorts();
}

// A crafted file naming thousands of interfaces lists the first ones and says that there are
// more; the ones the port replays stay listed and ticked.
TEST(CaptureReplayGuiTest, PageListsAFewOfManyInterfaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text("QDCAPTURE 1\nms\tinterface\tframe\n");
        for (int i = 0; i < 5000; ++i)
            text += "1.000\tUDP " + QByteArray::number(i) + "\t#1F1;\n";
        file.write(text);
    }
    TTerminal terminal;
    TReplayPort port(terminal);
    port.SetFileName(path);
    port.SetSources({QStringLiteral("UDP 4000"), QStringLiteral("UDP 3")});
    TReplayPage page;
    page.SetPort(&port);
    const int listed = int{TReplayPort::MaxListedSources};
    // Two rows follow the first ones: "UDP 4000", listed only because the port replays it, and the
    // note that there are more. "UDP 3" is already among the first and gets no second row.
    ASSERT_TRUE(WaitFor([&] { return page.ListSources->count() == listed + 2; }));
    EXPECT_EQ(page.ListSources->item(0)->text(), QStringLiteral("UDP 0"));
    EXPECT_EQ(page.ListSources->item(3)->checkState(), Qt::Checked);
    EXPECT_EQ(page.ListSources->item(listed)->text(), QStringLiteral("UDP 4000"));
    EXPECT_EQ(page.ListSources->item(listed)->checkState(), Qt::Checked);
    EXPECT_TRUE(page.ListSources->item(listed + 1)->text().contains(QString::number(listed)));
    EXPECT_EQ(page.ListSources->item(listed + 1)->flags(), Qt::NoItemFlags);
    // Changing another setting must not lose the chosen source beyond the limit. The sources come
    // back as 3, 4000, the reverse of the order given to SetSources().
    page.CheckLoop->setChecked(true);
    EXPECT_EQ(port.Sources(), (QStringList{QStringLiteral("UDP 3"), QStringLiteral("UDP 4000")}));
}

// The switch starts a capture in the project's folder and shows the file; a capture that
// cannot start shows its reason in red and the switch goes off.
TEST(CaptureReplayGuiTest, SwitchShowsTheFileOrTheReason) {
    QTemporaryDir dir;
    TCaptureControl control;
    QString folder = dir.path();
    // Captured by reference, so assigning to folder later changes where the next capture goes.
    control.ProjectFolder = [&folder] { return folder; };
    TCaptureSwitch shown(control, nullptr);
    TCaptureSwitch other(control, nullptr);

    shown.Check->setChecked(true);
    EXPECT_TRUE(control.On());
    EXPECT_TRUE(other.Check->isChecked());
    const QStringList files = QDir(folder).entryList({QStringLiteral("Mitschnitt *.txt")});
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(shown.Status->toolTip().contains(files[0]));
    shown.Check->setChecked(false);
    EXPECT_FALSE(control.On());

    // Neither of these nested folders exists, so the capture file cannot be created.
    folder = dir.filePath(QStringLiteral("fehlt/noch"));
    other.Check->setChecked(true);
    EXPECT_FALSE(control.On());
    EXPECT_TRUE(control.Failed());
    EXPECT_FALSE(shown.Check->isChecked());
    EXPECT_FALSE(shown.Status->toolTip().isEmpty());
    EXPECT_EQ(shown.Status->palette().color(QPalette::WindowText), QColor(0xC0, 0x00, 0x00));
}

} // namespace
