/*
 * Drives the main window through its own widgets and signals, then checks what the window, the
 * instruments and the terminal show for it. Most tests follow one path: an instrument is added on
 * the edit page, selecting the run page compiles its formula, and text entered in the receive
 * field then sets a channel the instrument reads. Pages are chosen by index, where 0 runs and 1
 * edits the sheets, and 2, 3 and 4 show the console, terminal and interface views. Form, with its
 * terminal and ports, is the state a test shares with the helpers. Results that arrive later are
 * awaited with WaitFor.
 */
#include "AppFixture.h"
#include "app/IconButton.h"
#include "app/RibbonButton.h"
#include "app/Shape.h"
#include "app/ViewMode.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/GuiColor.h"
#include "instruments/base/QDElement.h"
#include "monitor/SendAnim.h"
#include "ports/ComPort.h"
#include "ports/UdpPort.h"
#include "project/Settings.h"
#include "properties/BackgroundRows.h"
#include "properties/PropertyForm.h"
#include "sheets/CopyPaste.h"
#include "sheets/EditMode.h"
#include "sheets/EditPanel.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/TabLeiste.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QUdpSocket>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

// The point is in the button's own coordinates. Without it QTest would click the centre of the
// widget.
void Click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
}

// Colours of the send indicator bars now sliding over a panel.
std::vector<QColor> IndicatorColours(QWidget* panel) {
    std::vector<QColor> colours;
    // Each direct child widget of the panel counts as a bar, so the panel must hold no other child
    // widgets. New children are appended to the list, which is why the tests read the newest bar
    // with back().
    for (QWidget* bar : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        colours.push_back(bar->palette().color(QPalette::Window));
    return colours;
}

// The expected colours come from the same function the program uses, so the tests check which
// result is shown and not the exact shade.
const QColor Green = ToQColor(SendResultColor(TSendResult::Sent));
const QColor Yellow = ToQColor(SendResultColor(TSendResult::NotSent));
const QColor Red = ToQColor(SendResultColor(TSendResult::Invalid));

class MainFormTest : public AppTest {
protected:
    // Adds the instrument the way the window does, by its index in the list of kinds. The index is
    // the distance of the found entry from the start of that list, so the third entry gives 2. The
    // formula is only set here; it takes effect once a page that compiles is selected.
    TQDElement* AddNumericDisplay(const std::string& source) {
        const TInstrumentKind* kind = FindInstrumentKind("TQDNumericDisp");
        Form->AddInstrument(static_cast<int>(kind - InstrumentKinds().data()));
        // The new instrument is the last element of the current sheet, so this must be read before
        // anything else is added.
        TQDElement* element = CurrentSheet()->Elements.back();
        element->SetSource(source);
        return element;
    }
    // A UDP interface on loopback that sends to `receiver`.
    TUDPPort* AddLoopbackPort(QUdpSocket& receiver) {
        // Port 0 lets the system pick a free port, so test runs cannot collide on a fixed number.
        // The bind has to come first, because localPort() below is only known after it.
        EXPECT_TRUE(receiver.bind(QHostAddress::LocalHost, 0));
        auto port = std::make_unique<TUDPPort>(Form->Terminal());
        port->SetLocalIp(QStringLiteral("127.0.0.1"));
        port->SetLocalPort(QStringLiteral("0"));
        port->SetClientIp(QStringLiteral("127.0.0.1"));
        port->SetClientPort(QString::number(receiver.localPort()));
        // The port list takes over ownership. The returned pointer is just a view of the port and
        // must not be deleted by the caller.
        return static_cast<TUDPPort*>(Form->Ports().Add(std::move(port)));
    }
};

TEST_F(MainFormTest, StartsInEditModeDisconnectedWithOneSheetAndCompileStateOn) {
    EXPECT_EQ(Form->windowTitle(), "Quindra");
    EXPECT_EQ(Page(), 1);
    EXPECT_EQ(Form->MenueBar->currentIndex(), 1);
    EXPECT_TRUE(EditModeActive());
    EXPECT_EQ(SheetCount(), 1);
    EXPECT_EQ(Form->RunSheet->TabLeiste()->GetCaption(0), "Blatt 1");
    EXPECT_TRUE(Form->CheckBoxCompileState->isChecked());
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt");
    EXPECT_EQ(Form->ConnectStatus3->BrushColor(), clSilver);
    EXPECT_TRUE(Form->Alive->isHidden());
    EXPECT_EQ(ChannelCore(), &Form->Terminal());
}

TEST_F(MainFormTest, OneDefaultSerialInterfaceIsCreated) {
    TMainForm form;
    // StartUp runs on a window of the test's own, so the interface it creates is counted apart
    // from the ports of Form.
    StartUp(form, {});
    ASSERT_EQ(form.Ports().Count(), 1);
    EXPECT_NE(dynamic_cast<TComPort*>(form.Ports().At(0)), nullptr);
}

TEST_F(MainFormTest, TheConnectionStateWidensToTheLeftForALongTextAndShrinksBack) {
    // The right edge is the fixed point: the field may grow only to the left. QRect::right() is x
    // + width - 1, so 824 and a width of 100 give 923.
    const int right = Form->StatusLabel->geometry().right();
    Form->ShowConnectCount("%1 von %2 Schnittstellen verbunden", 2, 3, clYellow);
    const QString text = Form->StatusLabel->text();
    EXPECT_EQ(text, "2 von 3 Schnittstellen verbunden");
    EXPECT_GE(Form->StatusLabel->width(),
              QFontMetrics(Form->StatusLabel->font()).horizontalAdvance(text));
    EXPECT_EQ(Form->StatusLabel->geometry().right(), right);
    EXPECT_EQ(Form->ConnectStatus3->geometry().right(), right);
    // The button has to move along with the growing field, or the wider text would cover it.
    EXPECT_LT(Form->SettingsButton->geometry().right(), Form->ConnectStatus3->x());
    Form->ShowConnectState("Verbunden", clLime);
    // A short text must bring back the exact design geometry. Comparing with the start values
    // shows that repeated widening and shrinking does not drift.
    EXPECT_EQ(Form->StatusLabel->geometry(), QRect(824, 5, 100, 20));
    EXPECT_EQ(Form->ConnectStatus3->geometry(), QRect(824, 4, 100, 22));
    EXPECT_EQ(Form->SettingsButton->x(), 794);
}

TEST_F(MainFormTest, LayoutAtTheDesignSizeAndAnchoredOnResize) {
    EXPECT_EQ(Form->StatusLabel->geometry(), QRect(824, 5, 100, 20));
    EXPECT_EQ(Form->IconButton5->geometry(), QRect(925, 0, 29, 29));
    EXPECT_EQ(Form->TabBar->geometry(), QRect(120, 0, 699, 30));
    EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 120, 954, 390));
    EXPECT_EQ(Form->PanelProperties->geometry(), QRect(554, 120, 400, 390));
    // The window grows from 954 x 510 by 200 in width and 100 in height. Right-anchored controls
    // move by 200 (824 to 1024), stretched ones widen by 200 (699 to 899), and the panels gain 100
    // in height (390 to 490).
    Form->resize(1154, 610);
    // Pending resize and layout events must run before the geometry is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Form->StatusLabel->geometry(), QRect(1024, 5, 100, 20));
    EXPECT_EQ(Form->IconButton5->geometry(), QRect(1125, 0, 29, 29));
    EXPECT_EQ(Form->TabBar->geometry(), QRect(120, 0, 899, 30));
    EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 120, 1154, 490));
    EXPECT_EQ(Form->PanelProperties->geometry(), QRect(754, 120, 400, 490));
    // The sheet's position is relative to its parent, so it starts at 0,0 while its size equals
    // that of Panel1.
    EXPECT_EQ(Form->RunSheet->geometry(), QRect(0, 0, 1154, 490));
}

TEST_F(MainFormTest, PopupsListEveryKindOnceInMenuOrder) {
    const std::vector<std::string> menuOrder{
        "Numerische Anzeige", "Numerische Ausgabe", "Analoganzeige/-schieber",
        "Balkenanzeige",      "Zeitdiagramm",       "Mehrfachzeitdiagramm",
        "Fernanzeige",        "Zeichenausgabe",     "Taster",
        "Schaltleiste",       "LED-Anzeige",        "Bildanzeige",
        "E/A-Kanal",          "Dateirekorder"};
    std::vector<std::string> captions;
    for (QMenu* popup : {Form->Popup_AnalogDigital, Form->Popup_Diagramme, Form->Popup_Textinstrum,
                         Form->Popup_Schaltinstrum, Form->Popup_Optische, Form->Popup_Erweitert})
        for (QAction* action : popup->actions()) {
            captions.push_back(action->text().toStdString());
            EXPECT_TRUE(action->isEnabled()) << captions.back();
        }
    ASSERT_EQ(captions.size(), InstrumentKinds().size());
    // The search for a caption starts at the previous match and not at the beginning. A caption
    // whose place in menuOrder lies before that match is therefore not found, which reports it as
    // out of order.
    auto next = menuOrder.begin();
    for (const std::string& caption : captions) {
        next = std::find(next, menuOrder.end(), caption);
        ASSERT_NE(next, menuOrder.end()) << caption << " is out of order or unknown";
    }
}

TEST_F(MainFormTest, AnInstrumentJustAddedOrPastedIsMarkedAloneWithItsProperties) {
    // A failing ASSERT inside the lambda leaves only the lambda, so the test itself goes on with
    // its next step.
    auto expectSelected = [this](TQDElement* element) {
        ASSERT_EQ(MarkedHandles().size(), 1u);
        EXPECT_EQ(MarkedHandles().front(), EditCompOf(element));
        EXPECT_EQ(TPropertyEditor::EditedInstance(), element);
        EXPECT_FALSE(Form->PanelProperties->isHidden());
    };
    TQDElement* first = AddNumericDisplay("#1");
    expectSelected(first);
    // The next one lands on top of it at 0,0: the panel must follow the new one.
    TQDElement* second = AddNumericDisplay("#2");
    expectSelected(second);

    CopyElement(*first);
    // The signal stands for the paste command of the sheet's menu. The keyboard path is tried
    // separately below, as both must end with the same selection.
    emit Form->RunSheet->PasteChosen();
    TQDElement* pasted = CurrentSheet()->Elements.back();
    ASSERT_NE(pasted, second);
    EXPECT_EQ(pasted->GetSource(), "#1");
    expectSelected(pasted);

    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    // The key event goes straight to the handler, so this step does not depend on which widget has
    // the focus.
    EditKeyDown(&paste);
    // A last element other than the earlier pasted one proves that the key press appended a
    // further instrument.
    ASSERT_NE(CurrentSheet()->Elements.back(), pasted);
    expectSelected(CurrentSheet()->Elements.back());
}

TEST_F(MainFormTest, HintergrundShowsTheBackgroundRowsUntilTheRunPage) {
    Click(Form->ButtonHintergrund);
    EXPECT_FALSE(Form->PanelProperties->isHidden());
    EXPECT_EQ(TPropertyEditor::CurrentListing(), BackgroundListing());
    EXPECT_NE(TPropertyEditor::EditedInstance(), nullptr);
    // The property form fills its panel completely, which is 400 x 390 at the design size.
    EXPECT_EQ(TPropertyEditor::Form()->geometry(), QRect(0, 0, 400, 390));
    Form->TabBar->SelectPage(0);
    EXPECT_TRUE(Form->PanelProperties->isHidden());
}

// A page, the channel list, another sheet and a click on the sheet all close the property
// panel through the window; what was typed into a field is written, not lost.
TEST_F(MainFormTest, WhateverClosesThePanelKeepsWhatWasTypedIntoIt) {
    Form->activateWindow();
    // A line edit gets real keyboard focus only in an active window. Without it the focus change
    // that closing the panel brings about would not be tested as a user meets it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    TTabLeiste* strip = Form->RunSheet->TabLeiste();
    struct TCase {
        const char* Name;
        std::function<void()> Close;
    };
    const TCase cases[] = {
        {"run page", [this] { Form->TabBar->SelectPage(0); }},
        {"channel list", [this] { Click(Form->ButtonKanalliste); }},
        {"another sheet",
         [strip] {
             // Adding a tab leaves the current sheet as it is, so the new last tab has to be
             // selected to change sheets.
             strip->AddTab();
             strip->SelectTab(strip->TabCount() - 1);
         }},
        {"the sheet's background",
         [] {
             QWidget* panel = CurrentSheet()->EditPanel();
             // Half of the bottom right corner is the middle of the panel; 101 x 101 pixels give
             // the point 50,50. The new display sits at 0,0, so the click is meant for the bare
             // sheet.
             QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().bottomRight() / 2);
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each round starts again from the edit page, since the first case leaves the window on
        // the run page.
        Form->TabBar->SelectPage(1);
        TQDElement* display = AddNumericDisplay("#1");
        SelectOnly(display);
        ASSERT_FALSE(Form->PanelProperties->isHidden());
        QLineEdit* source = nullptr;
        // The field is found by what it shows, because the rows have no names here. Hidden edits
        // are passed over, as they could hold the same text.
        for (QLineEdit* edit : Form->PanelProperties->findChildren<QLineEdit*>())
            if (edit->isVisible() && edit->text() == "#1")
                source = edit;
        ASSERT_NE(source, nullptr);
        source->setFocus();
        // With the old text selected, typing replaces it. Otherwise the field would hold both
        // formulas, \"#1\" and \"#7\" together.
        source->selectAll();
        QTest::keyClicks(source, "#7");

        // No Enter is sent before this, so the new formula can reach the instrument only because
        // closing the panel writes it.
        c.Close();
        EXPECT_EQ(display->GetSource(), "#7");
        EXPECT_TRUE(Form->PanelProperties->isHidden());
    }
}

TEST_F(MainFormTest, EnterInEingangDecodesAndShowsWhetherAnInstrumentReacted) {
    // The field's initial text sets channel 1 to 10. No instrument reads that channel yet, so the
    // value arrives but the indicator is red.
    QTest::keyClick(Form->EditSimulateRecv, Qt::Key_Return);
    EXPECT_EQ(Form->Terminal().ChannelValue(1), 10.0); // also while not connected
    EXPECT_EQ(IndicatorColours(Form->PanelRecvSimu), std::vector<QColor>{Red});

    TQDElement* display = AddNumericDisplay("#1");
    Form->TabBar->SelectPage(0); // compiles
    // The decimal sign in a telegram is a comma, so \"12,5\" has to arrive as 12.5.
    Form->EditSimulateRecv->setText(QStringLiteral("#1F12,5;"));
    QTest::keyClick(Form->EditSimulateRecv, Qt::Key_Return);
    EXPECT_EQ(Form->Terminal().ChannelValue(1), 12.5);
    // The red bar of the first entry may still be sliding, so only the newest one is checked.
    EXPECT_EQ(IndicatorColours(Form->PanelRecvSimu).back(), Green);
    EXPECT_EQ(display->Value(), 12.5);
    EXPECT_FALSE(display->Changed()); // shown at once by the refresh
    // The indicators slide away and free themselves.
    EXPECT_TRUE(WaitFor([&] { return IndicatorColours(Form->PanelRecvSimu).empty(); }));
}

TEST_F(MainFormTest, EingangCutsItsTextTo255Characters) {
    const std::string fits = "#7S" + std::string(251, 'x') + ";"; // 255 characters
    const std::string cut = "#7S" + std::string(252, 'y') + ";";  // its ';' is cut off
    // The field must accept the whole 256 characters, so that the cut is left to the code that
    // takes the text and is not made by the line edit.
    Form->EditSimulateRecv->setMaxLength(1000);
    Form->EditSimulateRecv->setText(QString::fromStdString(fits));
    Form->BitBtnRecvSimuClick();
    EXPECT_EQ(Form->Terminal().ChannelText(7), std::string(251, 'x'));
    Form->EditSimulateRecv->setText(QString::fromStdString(cut));
    Form->BitBtnRecvSimuClick();
    // The second text has 3 + 252 + 1 = 256 characters. Cut to 255 it loses its closing ';' and is
    // no complete telegram, so channel 7 keeps the earlier text.
    EXPECT_EQ(Form->Terminal().ChannelText(7), std::string(251, 'x'));
}

TEST_F(MainFormTest, AusgangSendsOnlyWhileConnected) {
    QUdpSocket receiver;
    AddLoopbackPort(receiver);
    // Pressed while disconnected: the yellow bar reports that nothing was sent.
    QTest::keyClick(Form->EditSimulateSend, Qt::Key_Return);
    EXPECT_EQ(IndicatorColours(Form->PanelSendSimu), std::vector<QColor>{Yellow});

    Form->TabBar->SelectPage(0);
    Click(Form->ButtonConnect);
    // With a real port the connection may be established after the click returns, so it is awaited
    // before anything is sent.
    ASSERT_TRUE(WaitFor([&] { return Form->Terminal().Connected(); }));
    QTest::keyClick(Form->EditSimulateSend, Qt::Key_Return);
    EXPECT_EQ(IndicatorColours(Form->PanelSendSimu).back(), Green);
    ASSERT_TRUE(WaitFor([&] { return receiver.hasPendingDatagrams(); }));
    // The buffer is sized from the waiting datagram, so the comparison below covers all of it, and
    // extra bytes would show up as a difference.
    QByteArray datagram(static_cast<int>(receiver.pendingDatagramSize()), '\0');
    receiver.readDatagram(datagram.data(), datagram.size());
    EXPECT_EQ(datagram, "#25STest;");
    Click(Form->ButtonDisconnect);
    EXPECT_FALSE(Form->Terminal().Connected());
    EXPECT_FALSE(receiver.hasPendingDatagrams()); // nothing went out before connecting
}

TEST_F(MainFormTest, ConnectedStateShowsOnTheStatusFieldAndAlive) {
    Form->TabBar->SelectPage(0);
    // No interface was added, so connecting is finished when the click returns and needs no wait.
    Click(Form->ButtonConnect);
    EXPECT_EQ(Form->StatusLabel->text(), "Verbunden");
    EXPECT_EQ(Form->ConnectStatus3->BrushColor(), clLime);
    EXPECT_FALSE(Form->Alive->isHidden());
    Click(Form->ButtonDisconnect);
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt");
    EXPECT_EQ(Form->ConnectStatus3->BrushColor(), clSilver);
    EXPECT_TRUE(Form->Alive->isHidden());
}

TEST_F(MainFormTest, AFailedConnectShowsTheInterfacePage) {
    auto port = std::make_unique<TUDPPort>(Form->Terminal());
    port->SetLocalIp(QStringLiteral("192.0.2.1")); // not an address of this machine
    Form->Ports().Add(std::move(port));
    Form->TabBar->SelectPage(0);
    Click(Form->ButtonConnect);
    // The wait is for the end of the attempt and not for a connection, which this address can
    // never give. The checks below would otherwise run while the outcome is still open.
    ASSERT_TRUE(WaitFor([&] { return !Form->Terminal().Connecting(); }));
    EXPECT_FALSE(Form->Terminal().Connected());
    EXPECT_EQ(Form->StatusLabel->text(), "Getrennt");
    EXPECT_EQ(Page(), 4);
    EXPECT_TRUE(Form->InterfaceView->isVisible());
}

TEST_F(MainFormTest, PagesSwitchViewsAndModes) {
    TQDElement* display = AddNumericDisplay("#5*2");
    Form->TabBar->SelectPage(0);
    EXPECT_FALSE(EditModeActive());
    EXPECT_TRUE(display->Valid);
    // The formula \"#5*2\" reads channel 5, so compiling must register the instrument there
    // exactly once.
    EXPECT_EQ(Form->Terminal().Channel(5).Dependents.Count(), 1);
    EXPECT_TRUE(CompileStateMarked());
    EXPECT_TRUE(Form->RunSheet->isVisible());

    struct TCase {
        int Page;
        QWidget* Shown;
    };
    // The order matters: the test stands on page 0, and each entry differs from the page before
    // it, because selecting the page that is already active does nothing. Pages 1 and 0 share the
    // same sheet view.
    const TCase cases[] = {{2, Form->ConsoleView},
                           {3, Form->TerminalView},
                           {4, Form->InterfaceView},
                           {1, Form->RunSheet},
                           {0, Form->RunSheet}};
    for (const TCase& c : cases) {
        Form->TabBar->SelectPage(c.Page);
        EXPECT_EQ(Form->MenueBar->currentIndex(), c.Page);
        for (QWidget* view : {static_cast<QWidget*>(Form->RunSheet), Form->ConsoleView,
                              Form->TerminalView, Form->InterfaceView})
            EXPECT_EQ(view->isVisible(), view == c.Shown) << c.Page;
    }

    // Konsole and Terminal compile too.
    display->SetSource("#6");
    // The changed formula is compiled by leaving the run page for page 2. The instrument must move
    // from channel 5 to channel 6; a dependent left on channel 5 would still be told of values it
    // no longer reads.
    Form->TabBar->SelectPage(2);
    EXPECT_EQ(Form->Terminal().Channel(6).Dependents.Count(), 1);
    EXPECT_EQ(Form->Terminal().Channel(5).Dependents.Count(), 0);
}

TEST_F(MainFormTest, EditPageDisconnectsButReselectingItDoesNothing) {
    Form->TabBar->SelectPage(0);
    Click(Form->ButtonConnect);
    ASSERT_TRUE(Form->Terminal().Connected());
    Form->TabBar->SelectPage(1);
    EXPECT_FALSE(Form->Terminal().Connected());
    EXPECT_TRUE(EditModeActive());

    // Connected behind the window's back: selecting the active page changes nothing.
    Form->Terminal().Connect();
    Form->TabBar->SelectPage(1);
    EXPECT_TRUE(Form->Terminal().Connected());
    Form->Terminal().Disconnect();
}

TEST_F(MainFormTest, ConnectingFromConsoleOrTerminalAfterEditingLeavesEditMode) {
    for (int page : {2, 3}) {
        Form->TabBar->SelectPage(1);
        // The round before ended outside edit mode, so this makes sure that page 1 switched it on
        // again.
        ASSERT_TRUE(EditModeActive());
        Form->TabBar->SelectPage(page);
        Click(page == 2 ? Form->ButtonConnect2 : Form->ButtonConnect3);
        EXPECT_TRUE(Form->Terminal().Connected());
        EXPECT_FALSE(EditModeActive()) << page;
        Click(page == 2 ? Form->ButtonDisconnect2 : Form->ButtonDisconnect3);
    }
}

TEST_F(MainFormTest, BarConnectFromTheEditPageSwitchesToRunFirst) {
    ASSERT_EQ(Page(), 1);
    // Connecting must not happen while the sheets are being edited, so this click also has to
    // bring up page 0 and end edit mode.
    Click(Form->ButtonFWConnect);
    EXPECT_EQ(Page(), 0);
    EXPECT_FALSE(EditModeActive());
    EXPECT_TRUE(Form->Terminal().Connected());
    Click(Form->ButtonFSDisconnect);
    EXPECT_FALSE(Form->Terminal().Connected());
}

TEST_F(MainFormTest, ClosingWhileConnectedDisconnectsFirst) {
    Form->TabBar->SelectPage(0);
    Click(Form->ButtonConnect);
    ASSERT_TRUE(Form->Terminal().Connected());
    // close() returns true only if the window accepts the close event. The form object lives on
    // after it, so its terminal can still be asked.
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->Terminal().Connected());
}

TEST_F(MainFormTest, CompileStateCheckBoxMarksOnlyInRunModeWhileDisconnected) {
    // The second operand is missing, so compiling fails and the instrument gets the frame colour
    // for invalid formulas.
    TQDElement* display = AddNumericDisplay("#1+");
    Form->TabBar->SelectPage(0);
    EXPECT_EQ(display->FramePenColor(), TQDElement::InvalidColor);
    Form->CheckBoxCompileState->setChecked(false);
    EXPECT_FALSE(Settings().ShowCompileState());
    // With the marking switched off, the frame falls back to the colour set for the instrument
    // itself.
    EXPECT_EQ(display->FramePenColor(), display->GetFrameColor());
    Form->CheckBoxCompileState->setChecked(true);
    EXPECT_EQ(display->FramePenColor(), TQDElement::InvalidColor);
    // A project file's setting reaches the box.
    Settings().SetShowCompileState(false);
    EXPECT_FALSE(Form->CheckBoxCompileState->isChecked());
    EXPECT_EQ(display->FramePenColor(), display->GetFrameColor());
}

TEST_F(MainFormTest, TheRefreshRowSetsTheDisplayTimerAtOnceAndShowsAFilesValue) {
    // The reference stays on the window's one display timer, so later checks see changes made to
    // it while it runs.
    const QTimer& timer = Form->DisplayRefreshTimer();
    EXPECT_EQ(Form->ComboRefresh->currentText(), "alle 400 ms");
    EXPECT_EQ(timer.interval(), 400);
    Form->TabBar->SelectPage(0);
    Click(Form->ButtonConnect);
    ASSERT_TRUE(timer.isActive());

    // The entry is looked up by its interval and not by its position, so the order of the list may
    // change.
    Form->ComboRefresh->setCurrentIndex(Form->ComboRefresh->findData(50));
    EXPECT_EQ(Settings().RefreshInterval(), 50);
    EXPECT_EQ(timer.interval(), 50);
    // A new interval must not stop a running timer, or the display would freeze until the next
    // connect.
    EXPECT_TRUE(timer.isActive());
    Settings().SetRefreshInterval(200); // a loaded project's value
    EXPECT_EQ(Form->ComboRefresh->currentText(), "alle 200 ms");
    EXPECT_EQ(timer.interval(), 200);
    Click(Form->ButtonDisconnect);
}

TEST_F(MainFormTest, ValueResetReachesTheInstrumentsOfEverySheet) {
    TQDElement* first = AddNumericDisplay("#1");
    Form->RunSheet->TabLeiste()->AddTab();
    Form->RunSheet->TabLeiste()->SelectTab(1);
    TQDElement* second = AddNumericDisplay("#1");
    // Two different hosts prove that the displays really lie on two sheets, so the reset below
    // cannot pass by reaching just the current one.
    ASSERT_NE(first->Host(), second->Host());
    Form->TabBar->SelectPage(0);
    // The field's initial text sets channel 1 to 10. Both displays were compiled by the page
    // change above, so both take the value.
    Form->BitBtnRecvSimuClick();
    ASSERT_EQ(first->Value(), 10.0);
    ASSERT_EQ(second->Value(), 10.0);
    Click(Form->ButtonValReset);
    EXPECT_EQ(first->Value(), 0.0); // a numeric display resets to 0
    EXPECT_EQ(second->Value(), 0.0);
}

TEST_F(MainFormTest, EachViewModeLeavesOnlyItsOwnState) {
    TViewMode& mode = Form->ViewMode();
    Click(Form->ButtonFullWindow);
    EXPECT_EQ(mode.ViewState(), TViewMode::FullWindow);
    EXPECT_TRUE(Form->Menue->isHidden());
    // Hiding the menu frees its 120 pixels: the panel moves up to 0 and grows from 390 to 510.
    EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 0, 954, 510));
    EXPECT_TRUE(Form->FullWindowMenu->isVisible());
    EXPECT_EQ(Form->FullWindowMenu->geometry(), QRect(864, 0, 90, 29));
    // There is one Alive indicator, and it moves into whichever menu is showing. Its position
    // counts from the new parent, so it has to be set anew with each move.
    EXPECT_EQ(Form->Alive->parentWidget(), Form->FullWindowMenu);
    EXPECT_EQ(Form->Alive->pos(), QPoint(22, 2));

    mode.LeaveFullScreen(); // not this state: nothing
    EXPECT_EQ(mode.ViewState(), TViewMode::FullWindow);
    mode.EnterFullScreen(); // only from the normal view
    EXPECT_EQ(mode.ViewState(), TViewMode::FullWindow);

    Click(Form->ButtonStopFullWindow);
    EXPECT_EQ(mode.ViewState(), TViewMode::Normal);
    EXPECT_FALSE(Form->Menue->isHidden());
    EXPECT_EQ(Form->Panel1->geometry(), QRect(0, 120, 954, 390));
    EXPECT_EQ(Form->Alive->parentWidget(), Form->Menue);
    EXPECT_EQ(Form->Alive->pos(), QPoint(918, 6));

    Click(Form->ButtonFullScreen);
    EXPECT_EQ(mode.ViewState(), TViewMode::FullScreen);
    // The counterpart of the check above: leaving the full window must not end the full screen.
    mode.LeaveFullWindow();
    EXPECT_EQ(mode.ViewState(), TViewMode::FullScreen);
    EXPECT_TRUE(Form->FullScreenMenu->isVisible());
}

TEST_F(MainFormTest, FullScreenRestoresTheFormerBounds) {
    Form->setGeometry(40, 50, 1000, 600);
    QCoreApplication::processEvents();
    // The bounds are read back and not assumed, since the window system may adjust the requested
    // ones.
    const QRect before = Form->geometry();
    Form->ViewMode().EnterFullScreen();
    EXPECT_TRUE(Form->isFullScreen());
    Click(Form->ButtonStopFullScreen);
    EXPECT_FALSE(Form->isFullScreen());
    EXPECT_EQ(Form->geometry(), before);
}

TEST_F(MainFormTest, FormulaSheetRequestsFromAnotherThreadSwitchOnTheGuiThread) {
    // The cast gives the address of the window's TSheetSwitch part, which is what the
    // interpreter's reference points to.
    ASSERT_EQ(&ElementInterpreter()->SheetSwitch(), static_cast<TSheetSwitch*>(Form.get()));
    Form->RunSheet->TabLeiste()->AddTab();
    TSheetSwitch& sheets = ElementInterpreter()->SheetSwitch();
    EXPECT_EQ(sheets.SheetCount(), 2);
    EXPECT_EQ(sheets.CurrentSheet(), 1);
    // Sheets are numbered from 1 in requests but from 0 in SheetAt and ActiveIndex, so request 2
    // means SheetAt(1).
    std::thread reader([&] { sheets.RequestSheet(2); });
    // After the join the request has certainly been made. This thread has not processed events
    // since, so the old sheet must still be current.
    reader.join();
    EXPECT_EQ(CurrentSheet(), SheetAt(0)); // queued, not done on the reader
    ASSERT_TRUE(WaitFor([&] { return CurrentSheet() == SheetAt(1); }));
    EXPECT_EQ(Form->RunSheet->TabLeiste()->ActiveIndex(), 1);
    EXPECT_EQ(sheets.CurrentSheet(), 2);
}

} // namespace
