/*
 * Drives the controls with simulated mouse and keyboard input and checks which commands arrive, in
 * which order, and what result the instrument shows. A test puts an instrument on the sheet, sets
 * its source, calls Compile and Connect, acts on it and compares Received() with the whole list of
 * frames, so an extra command fails as well as a missing one. The remote label is tested the other
 * way round: the device sends, the test waits until the terminal holds the text, and RefreshTick
 * brings it to the label. BuildOutputCommand, which turns a text into a command or refuses it, is
 * also tested by itself.
 */
#include "ControlFixture.h"

#include "instruments/base/OutputCommand.h"
#include "instruments/controls/QDButton.h"
#include "instruments/controls/QDSwitch.h"
#include "instruments/controls/Switch.h"
#include "instruments/measuring/QDNumericOut.h"
#include "instruments/text/QDRemoteLabel.h"
#include "instruments/text/QDStringSend.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

using Frames = std::vector<std::string>;

// A refused text gives an empty command and a reason, an accepted one the command and None. A '#'
// inside the text is accepted, while a ';' is not, because it ends a command.
TEST(OutputCommandTest, BuildsOrRefusesWithTheReason) {
    const std::string longest(255 - 4, 'x'); // "#5S" + text + ";" is exactly 255 bytes
    // The case with a zero byte passes its length of 3, since otherwise the string would end at
    // that byte and test a plain "a".
    const struct {
        std::string Text;
        std::string Command;
        TCommandRefusal Refusal;
    } cases[] = {
        {"Test12", "#5STest12;", TCommandRefusal::None},
        {"", "#5S;", TCommandRefusal::None},
        {"A#20F1", "#5SA#20F1;", TCommandRefusal::None},
        {"Grüße", "#5SGrüße;", TCommandRefusal::None},
        {longest, "#5S" + longest + ";", TCommandRefusal::None},
        {"1;#20F99;", "", TCommandRefusal::Semicolon},
        {";", "", TCommandRefusal::Semicolon},
        {"a\nb", "", TCommandRefusal::ControlCharacter},
        {std::string("a\0b", 3), "", TCommandRefusal::ControlCharacter},
        {"\x1f", "", TCommandRefusal::ControlCharacter},
        {longest + "x", "", TCommandRefusal::TooLong},
        // The device counts bytes: 126 two-byte characters make a 256-byte command.
        {[] {
             // Built in a loop because the fill constructor of std::string repeats one byte, and
             // this letter takes two in UTF-8. 126 of them are 252 bytes, and the 4 around them
             // make 256, one over the limit.
             std::string text;
             for (int i = 0; i < 126; ++i)
                 text += "ä";
             return text;
         }(),
         "", TCommandRefusal::TooLong},
    };
    for (const auto& c : cases) {
        const TOutputCommand command = BuildOutputCommand(5, 'S', c.Text);
        EXPECT_EQ(command.Refusal, c.Refusal) << c.Text;
        EXPECT_EQ(command.Text, c.Command) << c.Text;
        // A reason text has to be there exactly when the command is not Ok, so that no refusal
        // goes unexplained.
        EXPECT_EQ(RefusalText(command.Refusal).empty(), command.Ok()) << c.Text;
    }
    EXPECT_EQ(BuildOutputCommand(999, 'F', "-1,5").Text, "#999F-1,5;");
}

TEST_F(ControlTest, StringSendSendsTheTypedTextOnClickAndEnterAndNothingOnReset) {
    auto* send = new TQDStringSend(Sheet.get());
    send->SetSource("#5");
    Compile();
    Connect();
    send->SetEditText("Test12");
    QTest::mouseClick(send->SendButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(LastIndicator(*send), ResultColor(TSendResult::Sent));
    QTest::keyClick(send->EditWidget(), Qt::Key_Return);
    QTest::keyClick(send->EditWidget(), Qt::Key_Enter);
    EXPECT_EQ(send->GetEditText(), "Test12"); // the box keeps its text
    // An empty text is a valid command and goes out as "#5S;".
    send->SetEditText("");
    EXPECT_EQ(send->Send(), TSendResult::Sent);
    send->SetEditText("A#7F1");
    EXPECT_EQ(send->Send(), TSendResult::Sent);
    send->ResetValue();
    // Five sends, five frames: the reset adds none.
    EXPECT_EQ(Received(), (Frames{"#5STest12;", "#5STest12;", "#5STest12;", "#5S;", "#5SA#7F1;"}));
}

TEST_F(ControlTest, NumericOutSendsTheNumberTypedOrPastedNotJoinedToTheOldOne) {
    // Keyboard focus goes to the active window, and the click below has to give the box its focus
    // to select the number.
    Sheet->Widget.show();
    Sheet->Widget.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Sheet->Widget));
    auto* out = new TQDNumericOut(Sheet.get());
    out->SetSource("#5");
    Compile();
    Connect();
    QLineEdit* edit = out->ValueEditWidget();
    // Left of the right-aligned "0": the click that focuses the box selects the number.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
    // Typing replaces the selected "0". Without the selection the cursor would stand before it,
    // and the box would hold "420".
    QTest::keyClicks(edit, "42");
    QTest::keyClick(edit, Qt::Key_Return);

    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    // The letter and the semicolon are not accepted, which leaves "71". Selecting all before the
    // paste makes it replace the old 42 instead of joining it.
    clipboard->setText(QStringLiteral("7a1;"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "71"); // what could not be typed is not pasted either
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "71");
    // Emptied first, so that the "71" expected after the cut cannot be left over from the copy.
    clipboard->clear();
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), "71");
    EXPECT_EQ(edit->text(), "");
    // The clipboard is shared with the rest of the session, so its earlier text is put back.
    clipboard->setText(before);

    EXPECT_EQ(Received(), (Frames{"#5F42;", "#5F71;"}));
}

TEST_F(ControlTest, TextsThatWouldForgeOrOverrunACommandAreRefusedAndNothingIsSent) {
    auto* send = new TQDStringSend(Sheet.get());
    send->SetSource("#5");
    Compile();
    Connect();
    // Each text is refused for another reason: a semicolon, a control character and a length
    // beyond 255 bytes.
    for (const std::string& text :
         {std::string("1;#20F99;"), std::string("x\r#20F99"), std::string(300, 'a')}) {
        send->SetEditText(text);
        QTest::keyClick(send->EditWidget(), Qt::Key_Return);
        EXPECT_EQ(LastIndicator(*send), ResultColor(TSendResult::Invalid)) << text;
        EXPECT_FALSE(send->toolTip().isEmpty()) << text;
    }
    EXPECT_EQ(Received(), Frames{});
    // Channel 20 is the one that the first two texts try to set to 99.
    EXPECT_EQ(Terminal.ChannelValue(20), 0);

    send->SetEditText("ok");
    EXPECT_EQ(send->Send(), TSendResult::Sent);
    EXPECT_TRUE(send->toolTip().isEmpty()); // the reason goes with the next good send
    EXPECT_EQ(Received(), Frames{"#5Sok;"});
}

// Starts with switch 0 down, and each mode continues from the state the last one left. The frames
// therefore depend on the order of the clicks, and a click added in one part changes the numbers
// of the next.
TEST_F(ControlTest, SwitchBarSendsWhatEachModeGivesForClicks) {
    auto* bar = new TQDSwitch(Sheet.get());
    bar->SetSource("#5");
    bar->SetSwitchQty(3);
    Compile();
    Connect();
    auto click = [&](int index) { QTest::mouseClick(bar->SwitchAt(index), Qt::LeftButton); };

    click(2); // xor: the third switch
    click(2); // the same switch again: nothing
    EXPECT_FALSE(bar->SwitchAt(0)->Pressed());
    EXPECT_TRUE(bar->SwitchAt(2)->Pressed());
    // In this mode the number is the index followed by the new state: switch 1 going down gives
    // 11, going up 10.
    bar->SetMode(TQDSwitch::ModeSwitchBar);
    click(1);
    click(1);
    // Changing the mode sends nothing and moves no switch, so switch 2 is still down from the
    // first part. The value is now a sum with 1, 2 and 4 for the three switches.
    bar->SetMode(TQDSwitch::ModeDipSwitch);
    click(0);                                             // 0 and 2 are down: 1 + 4
    click(1);                                             // and 1: 7
    QTest::mouseClick(bar->SwitchAt(1), Qt::RightButton); // not a click
    bar->ResetValue();
    EXPECT_EQ(Received(), (Frames{"#5F2;", "#5F11;", "#5F10;", "#5F5;", "#5F7;"}));
    EXPECT_TRUE(bar->SwitchAt(1)->Pressed()); // reset leaves the switches alone
}

TEST_F(ControlTest, ButtonSendsOnClickOrOnPressAndRelease) {
    auto* button = new TQDButton(Sheet.get());
    button->SetSource("#5");
    Compile();
    Connect();
    QPushButton* face = button->ButtonWidget();
    QTest::mouseClick(face, Qt::LeftButton);
    face->setFocus();
    QTest::keyClick(face, Qt::Key_Space);
    EXPECT_EQ(Received(), (Frames{"#5F1;", "#5F1;"}));

    // From here on a press sends 1 and a release 0, and the click itself is no longer sent.
    button->SetDoubleNotify(true);
    QTest::mousePress(face, Qt::LeftButton);
    QTest::mouseRelease(face, Qt::LeftButton); // the click that follows sends nothing more
    QTest::mousePress(face, Qt::RightButton);
    QTest::mouseRelease(face, Qt::RightButton);
    QTest::keyClick(face, Qt::Key_Space); // the keyboard is no mouse press
    button->ResetValue();
    // Received() starts afresh after the comparison above, so just the new frames are listed. The
    // space key sends nothing, so the second pair is the right button's; unlike the switch bar,
    // this button takes it.
    EXPECT_EQ(Received(), (Frames{"#5F1;", "#5F0;", "#5F1;", "#5F0;"}));
}

TEST_F(ControlTest, ButtonInOnOffModeTakesTheSecondPressOfADoubleClickAsAPress) {
    auto* button = new TQDButton(Sheet.get());
    button->SetSource("#5");
    button->SetDoubleNotify(true);
    Compile();
    Connect();
    QPushButton* face = button->ButtonWidget();
    // A widget gets a double click as press, release, double click, release: the second press
    // arrives as the double click alone.
    QTest::mousePress(face, Qt::LeftButton);
    QTest::mouseRelease(face, Qt::LeftButton);
    QTest::mouseDClick(face, Qt::LeftButton);
    QTest::mouseRelease(face, Qt::LeftButton);
    // If the double click did not count as a press, the second 1 would be missing and two zeros
    // would follow each other.
    EXPECT_EQ(Received(), (Frames{"#5F1;", "#5F0;", "#5F1;", "#5F0;"}));
}

TEST_F(ControlTest, PressesWhileDisconnectedOrInvalidShowTheirResultAndAreNeverSentLater) {
    auto* button = new TQDButton(Sheet.get());
    button->SetSource("#5");
    auto* bar = new TQDSwitch(Sheet.get());
    bar->SetSource("#6");
    auto* send = new TQDStringSend(Sheet.get());
    send->SetSource("#5+1"); // not one channel: never valid as an output
    Compile();

    QTest::mouseClick(button->ButtonWidget(), Qt::LeftButton);
    EXPECT_EQ(LastIndicator(*button), ResultColor(TSendResult::NotSent));
    QTest::mouseClick(bar->SwitchAt(1), Qt::LeftButton);
    EXPECT_EQ(LastIndicator(*bar), ResultColor(TSendResult::NotSent));
    EXPECT_TRUE(bar->SwitchAt(1)->Pressed()); // the switch still changes
    send->SetEditText("x");
    // The source is already invalid here, but without a connection the result is NotSent; Invalid
    // shows up once connected.
    EXPECT_EQ(send->Send(), TSendResult::NotSent);

    Connect();
    EXPECT_EQ(send->Send(), TSendResult::Invalid);
    EXPECT_EQ(LastIndicator(*send), ResultColor(TSendResult::Invalid));
    // Still empty after connecting, so the earlier presses were dropped and not kept for later.
    EXPECT_EQ(Received(), Frames{});
}

TEST_F(ControlTest, RemoteLabelShowsDeviceTextLiterallyAndFollowsItsFormula) {
    auto* label = new TQDRemoteLabel(Sheet.get());
    // Kept to show below that neither a very long nor an empty text changes the label's geometry.
    const QRect inner = label->TextLabelWidget()->geometry();
    EXPECT_EQ(label->ShownText(), "leer");
    EXPECT_EQ(label->TextLabelWidget()->textFormat(), Qt::PlainText);
    label->SetSource("#7");
    Compile();
    Connect();
    const std::uint16_t to = Port->BoundPort();
    // The datagram arrives in its own time, so the helper waits until the terminal holds the text
    // before it refreshes; an earlier refresh could still show the old one. The ASSERT leaves just
    // the lambda, not the test.
    auto deviceSends = [&](const std::string& datagram, int channel, const std::string& text) {
        Device.SendTo(to, datagram);
        ASSERT_TRUE(WaitFor([&] { return Terminal.ChannelText(channel) == text; }));
        Terminal.RefreshTick();
    };

    deviceSends("#7S<h1>x;", 7, "<h1>x");
    EXPECT_EQ(label->ShownText(), "<h1>x");
    // The helper waits for a text, so a number has to be sent and awaited by hand.
    Device.SendTo(to, "#7F12;");
    ASSERT_TRUE(WaitFor([&] { return Terminal.ChannelValue(7) == 12; }));
    Terminal.RefreshTick();
    EXPECT_EQ(label->ShownText(), "<h1>x"); // numbers are not shown

    const std::string longText(200, 'W');
    deviceSends("#7S" + longText + ";", 7, longText);
    EXPECT_EQ(label->ShownText().toStdString(), longText);
    EXPECT_EQ(label->TextLabelWidget()->geometry(), inner);
    // An empty text that was received shows as empty, unlike "leer", which stands for no text yet
    // or a reset.
    deviceSends("#7S;", 7, "");
    EXPECT_EQ(label->ShownText(), "");
    EXPECT_EQ(label->TextLabelWidget()->geometry(), inner);
    EXPECT_EQ(label->size(), QSize(200, 50));

    label->ResetValue();
    EXPECT_EQ(label->ShownText(), "leer");

    label->SetSource("#8");
    Compile();
    // After the compile for channel 8, a text on channel 7 must no longer reach the label.
    deviceSends("#7SAlt;", 7, "Alt");
    EXPECT_EQ(label->ShownText(), "leer");
    deviceSends("#8SNeu;", 8, "Neu");
    EXPECT_EQ(label->ShownText(), "Neu");

    label->SetSource("#8+1"); // more than one token: not valid for a text input
    // Clears "Neu", so that "leer" at the end shows that nothing came in through the invalid
    // source.
    label->ResetValue();
    Compile();
    deviceSends("#8SNie;", 8, "Nie");
    EXPECT_EQ(label->ShownText(), "leer");
}

} // namespace
