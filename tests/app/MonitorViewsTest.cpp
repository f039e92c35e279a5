/*
 * Checks the views around the sheets: the channel list, the console, the terminal's port choice,
 * the interface page and the layout of the ribbon. The channel list gathers the channels from the
 * formulas of all sheets, while a click on a row marks instruments on the current sheet only. The
 * tests therefore place their instruments first, open the list next and then compare rows and
 * marked handles. The other tests add ports or feed text through the receive field and read what
 * the views show.
 */
#include "AppFixture.h"
#include "app/RibbonButton.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "interface/CaptureSwitch.h"
#include "interface/DataFormatPanel.h"
#include "interface/InterfaceSheet.h"
#include "ports/UdpPort.h"
#include "sheets/EditMode.h"
#include "sheets/EditPanel.h"
#include "sheets/Sheet.h"
#include "support/WaitFor.h"
#include "views/ChannelTable.h"
#include "views/ConsoleSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

class MonitorViewsTest : public AppTest {
protected:
    TQDElement* AddNumericDisplay(const std::string& source) {
        const TInstrumentKind* kind = FindInstrumentKind("TQDNumericDisp");
        Form->AddInstrument(static_cast<int>(kind - InstrumentKinds().data()));
        TQDElement* element = CurrentSheet()->Elements.back();
        element->SetSource(source);
        return element;
    }
    // An instrument that sends: a display with an output formula in a sub-element.
    TQDElement* AddSender(const std::string& output) {
        // The owner itself reads channel 40, so each sender also accounts for an input row \"#40\"
        // in the channel list.
        TQDElement* owner = AddNumericDisplay("#40");
        auto* out = new TQDElement(owner, ikOutput);
        out->SetSource(output);
        return owner;
    }
    // The table is looked up below the channel area and used without a null check, so it must
    // exist by then. The tests call this after opening the list.
    TChannelTable& Table() { return *Form->PanelChannelArea->findChild<TChannelTable*>(); }
    static std::vector<std::string> Labels(const std::vector<TChannelSet*>& rows) {
        std::vector<std::string> labels;
        for (const TChannelSet* row : rows)
            labels.push_back(row->ChannelLabel->text().toStdString());
        return labels;
    }
    // Translates the marked edit handles into their instruments, in the order of the handles, so
    // that a test can compare them with the pointers it kept.
    static std::vector<TQDElement*> Marked() {
        std::vector<TQDElement*> marked;
        for (TEditComp* handle : MarkedHandles())
            marked.push_back(handle->Instrument());
        return marked;
    }
};

TEST_F(MonitorViewsTest, TheChannelListShowsSortedChannelsAndMarksTheirInstruments) {
    TQDElement* display = AddNumericDisplay("#3+#1");
    AddNumericDisplay("#3+"); // invalid: contributes nothing
    TQDElement* sender = AddSender("#20");
    AddSender("#0"); // channel 0 is never listed as an output
    Form->ButtonKanallisteClick();
    ASSERT_TRUE(Form->PanelChannelArea->isVisible());
    TChannelTable& table = Table();
    // \"#3+#1\" gives channels 1 and 3, and the two senders share one row for channel 40. The rows
    // are sorted by channel and not by the order in the formula.
    EXPECT_EQ(Labels(table.InputSets()), (std::vector<std::string>{"#1", "#3", "#40"}));
    EXPECT_EQ(Labels(table.OutputSets()), (std::vector<std::string>{"#20"}));
    EXPECT_EQ(table.InputSets()[0]->y(), 26);
    EXPECT_EQ(table.InputSets()[1]->y(), 52);
    // Rows follow each other at 26 pixels, and the output title stands 27 below the last input
    // row. If that row is at 78, the title is at 105 and the first output row at 131.
    EXPECT_EQ(table.OutputTitle()->y(), table.InputSets().back()->y() + 27);
    EXPECT_EQ(table.OutputSets()[0]->y(), table.OutputTitle()->y() + 26);

    // This click hits the label inside the row and the next one the row itself. Both must select,
    // or clicks on the text would be lost.
    QTest::mouseClick(table.InputSets()[1]->ChannelLabel, Qt::LeftButton);
    EXPECT_EQ(Marked(), (std::vector<TQDElement*>{display}));
    EXPECT_EQ(table.InputSets()[1]->Colour(), TChannelSet::SelectedColor);
    QTest::mouseClick(table.OutputSets()[0], Qt::LeftButton);
    EXPECT_EQ(Marked(), (std::vector<TQDElement*>{sender})); // the owner of the output
    // Only one row is selected at a time across both lists, so choosing an output gives the input
    // row its normal colour back.
    EXPECT_EQ(table.InputSets()[1]->Colour(), TChannelSet::NormalColor);

    Form->TabBar->SelectPage(3);
    EXPECT_FALSE(Form->PanelChannelArea->isVisible());
    EXPECT_EQ(table.SelectedSet(), nullptr);
}

TEST_F(MonitorViewsTest, RowsNameTheSheetsAndOnlyInstrumentsInViewAreMarked) {
    TQDElement* here = AddNumericDisplay("#5");
    SheetTabs()->AddTab();
    SheetTabs()->SelectTab(1);
    TQDElement* there = AddNumericDisplay("#5+#7");
    SheetTabs()->SelectTab(0);
    Form->ButtonKanallisteClick();
    TChannelTable& table = Table();
    EXPECT_EQ(Labels(table.InputSets()),
              (std::vector<std::string>{"#5   Blatt 1, Blatt 2", "#7   Blatt 2"}));
    QTest::mouseClick(table.InputSets()[0], Qt::LeftButton);
    EXPECT_EQ(Marked(), (std::vector<TQDElement*>{here}));
    // Channel 7 is used on the second sheet only. While the first is in view the click must mark
    // nothing, and it also clears the earlier mark.
    QTest::mouseClick(table.InputSets()[1], Qt::LeftButton);
    EXPECT_TRUE(Marked().empty());

    SheetTabs()->SelectTab(1);
    // The same row now marks the other instrument, since the sheet in view decides which of the
    // users of channel 5 is meant.
    QTest::mouseClick(table.InputSets()[0], Qt::LeftButton);
    EXPECT_EQ(Marked(), (std::vector<TQDElement*>{there}));
}

TEST_F(MonitorViewsTest, OutputRowsNameTheSheetsOfTheInstrumentsThatSendOnThem) {
    AddSender("#20");
    SheetTabs()->AddTab();
    SheetTabs()->SelectTab(1);
    AddSender("#20");
    AddSender("#21");
    SheetTabs()->SelectTab(0);
    Form->ButtonKanallisteClick();
    // Channel 20 has a sender on each sheet and still gets a single row that names both. Channel
    // 21 is sent from the second sheet alone.
    EXPECT_EQ(Labels(Table().OutputSets()),
              (std::vector<std::string>{"#20   Blatt 1, Blatt 2", "#21   Blatt 2"}));
}

TEST_F(MonitorViewsTest, AFailedConnectNamesTheInterfaceAndItsReason) {
    auto port = std::make_unique<TUDPPort>(Form->Terminal());
    port->SetLocalIp(QStringLiteral("not-an-address"));
    Form->Ports().Add(std::move(port));
    Form->TabBar->SelectPage(0);
    Form->ButtonConnectClick();
    // Waits for the attempt to end, as the page change and the status text are results of its
    // failure.
    ASSERT_TRUE(WaitFor([&] { return !Form->Terminal().Connecting(); }));
    EXPECT_EQ(Page(), 4);
    auto* sheet = qobject_cast<TInterfaceSheet*>(Form->InterfaceView);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Boxes().size(), 1u);
    EXPECT_TRUE(sheet->StatusLine->isVisible());
    // The message is made of the interface's number, counted from 1, its description and the
    // reason in brackets.
    EXPECT_EQ(sheet->StatusLine->text(), "Verbindung fehlgeschlagen: 1: UDP 192.168.4.1 /15005 "
                                         "(Ungültige eigene IP-Adresse)");
}

TEST_F(MonitorViewsTest, TheConsolePageShowsChannelZeroWhileActive) {
    Form->TabBar->SelectPage(2);
    auto* console = qobject_cast<TConsoleSheet*>(Form->ConsoleView);
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(console->isVisible());
    // Sent before the box is ticked, so this text must not turn up in the console later.
    Form->EditSimulateRecv->setText(QStringLiteral("#0SAus;"));
    Form->BitBtnRecvSimuClick();
    Form->CheckBox2->setChecked(true);
    // The telegram carries a backslash and an n as two characters, and the console has to show
    // them as a line break.
    Form->EditSimulateRecv->setText(QStringLiteral("#0SHallo\\nWelt;"));
    Form->BitBtnRecvSimuClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(console->Memo1->toPlainText(), "Hallo\nWelt");
    emit Form->ButtonClear1->Clicked();
    EXPECT_EQ(console->Memo1->toPlainText(), "");
}

TEST_F(MonitorViewsTest, TheTerminalChoiceListsEveryPortInFull) {
    Form->BitBtnComClick();
    Form->BitBtnUDPClick();
    Form->TabBar->SelectPage(3);
    QComboBox* choice = Form->ComboPortChoice;
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), QStringLiteral("1: ") + Form->Ports().At(0)->Description());
    EXPECT_EQ(choice->itemData(1, Qt::ToolTipRole).toString(), choice->itemText(1));
    EXPECT_EQ(choice->toolTip(), choice->itemText(0));
    Form->CheckBox1->setChecked(true);
    EXPECT_TRUE(Form->Ports().At(0)->ShowInTerminal.load());
    choice->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so the
    // signal is sent by hand.
    emit choice->activated(1);
    // The tick follows the choice: the port shown before is switched off when the other one is
    // switched on.
    EXPECT_FALSE(Form->Ports().At(0)->ShowInTerminal.load());
    EXPECT_TRUE(Form->Ports().At(1)->ShowInTerminal.load());
}

// Every control on a ribbon page keeps a place of its own: one placed over another hides it,
// as the views add theirs to the pages the window built. Captions and frames may underlie.
TEST_F(MonitorViewsTest, RibbonControlsDoNotOverlap) {
    for (int i = 0; i < Form->MenueBar->count(); ++i) {
        QWidget* page = Form->MenueBar->widget(i);
        std::vector<QWidget*> controls;
        // Direct children share the page's coordinates, so their rectangles can be compared.
        // isVisibleTo is needed because pages that are not current are hidden, and isVisible would
        // skip all their controls.
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisibleTo(page) && qobject_cast<QLabel*>(child) == nullptr &&
                qstrcmp(child->metaObject()->className(), "TShape") != 0)
                controls.push_back(child);
        for (std::size_t a = 0; a < controls.size(); ++a)
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const QRect one = controls[a]->geometry();
                const QRect two = controls[b]->geometry();
                // Controls may touch. One at x 0 with a width of 30 covers 0 to 29, so a neighbour
                // at x 30 does not intersect it.
                EXPECT_FALSE(one.intersects(two))
                    << "page " << i << ": " << controls[a]->metaObject()->className() << " at "
                    << one.x() << "," << one.y() << " and "
                    << controls[b]->metaObject()->className() << " at " << two.x() << ","
                    << two.y();
            }
    }
}

TEST_F(MonitorViewsTest, TheCaptureSwitchOfTheInterfaceSheetLiesBelowItsSettings) {
    auto* sheet = Form->findChild<TInterfaceSheet*>();
    ASSERT_NE(sheet, nullptr);
    auto* capture = sheet->Background->widget()->findChild<TCaptureSwitch*>();
    ASSERT_NE(capture, nullptr);
    for (const QWidget* above :
         {static_cast<QWidget*>(sheet->Notebook1), static_cast<QWidget*>(sheet->DataFormat),
          static_cast<QWidget*>(sheet->SettingsHint)})
        EXPECT_FALSE(above->geometry().intersects(capture->geometry()))
            << above->metaObject()->className();
    // The scrolled content must reach down to the switch's lower edge, or the switch could not be
    // scrolled fully into view.
    EXPECT_GE(sheet->Background->widget()->minimumHeight(), capture->geometry().bottom());
}

} // namespace
