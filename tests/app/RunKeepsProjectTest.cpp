/*
 * Puts one instrument of every kind on a sheet, connects, sends frames, clicks through the
 * instruments and then expects the project to count as unmodified. MarkUnmodified sets the
 * baseline after the instruments are placed, since placing them is an edit itself. The second test
 * moves an instrument from the same baseline and expects both the star and the question, so the
 * first cannot pass merely because edits go unnoticed. AsksOnClose comes last in both, as it
 * closes the form.
 */
#include "AppFixture.h"
#include "app/RibbonButton.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"

#include <QLineEdit>
#include <QTest>

#include <string>

namespace {

// Streaming, refreshing, connecting and clicking in run mode are no edits: afterwards the caption
// carries no "*" and closing asks nothing.
class RunKeepsProjectTest : public AppTest {
protected:
    // One instrument of every kind side by side, channel i on the i-th.
    void AddOneOfEveryKind() {
        const int count = static_cast<int>(InstrumentKinds().size());
        for (int i = 0; i < count; ++i) {
            Form->AddInstrument(i);
            TQDElement* element = CurrentSheet()->Elements.back();
            // Instrument i listens to channel i + 1, because channel 0 belongs to the console and
            // sets no value.
            element->SetSource("#" + std::to_string(i + 1));
            // A grid of five columns: i = 7 lands in column 2 of row 1, at left 370 and top 140.
            element->SetLeft(10 + (i % 5) * 180);
            element->SetTop(10 + (i / 5) * 130);
        }
    }
    void Stream(int rounds) {
        const int count = static_cast<int>(InstrumentKinds().size());
        for (int round = 0; round < rounds; ++round) {
            for (int channel = 1; channel <= count; ++channel) {
                // Keeps values within 0 to 10 and changes them each round: channel 1 gets 1, 8 and
                // 4 in rounds 0 to 2.
                const std::string value = std::to_string((round * 7 + channel) % 11);
                // Each channel gets a number and a text, so that instruments of either input kind
                // have something to show.
                Form->Terminal().Decode("#" + std::to_string(channel) + "F" + value + ";", nullptr);
                Form->Terminal().Decode("#" + std::to_string(channel) + "S" + value + ";", nullptr);
            }
            Form->Terminal().RefreshTick();
            QCoreApplication::processEvents();
        }
    }
    static void ClickEveryControl(TQDElement* element) {
        QList<QWidget*> targets = element->findChildren<QWidget*>();
        // findChildren leaves out the element itself, so it is added by hand.
        targets.prepend(element);
        for (QWidget* target : targets) {
            // Checked right before each click, because an earlier click may have hidden this
            // control.
            if (!target->isVisible())
                continue;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
            // Sends what the box holds; typing a new text is an edit the project keeps.
            if (auto* edit = qobject_cast<QLineEdit*>(target))
                QTest::keyClick(edit, Qt::Key_Return);
        }
    }
    [[nodiscard]] bool AsksOnClose() {
        bool asked = false;
        // Answers in place of a dialog, which would block the test, and records that the question
        // came up.
        Form->ProjectFiles()->Handling().AskSaveChanges = [&asked](const QString&) {
            asked = true;
            return TSaveChoice::Discard;
        };
        Form->close();
        return asked;
    }
};

TEST_F(RunKeepsProjectTest, StreamingConnectingAndRunTimeClicksLeaveTheProjectUnchanged) {
    AddOneOfEveryKind();
    Form->ProjectFiles()->Handling().MarkUnmodified();
    ASSERT_FALSE(Form->windowTitle().contains('*'));

    Form->TabBar->SelectPage(0);
    QTest::mouseClick(Form->ButtonConnect, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Form->Terminal().Connected());
    Stream(3);
    for (TQDElement* element : CurrentSheet()->Elements)
        ClickEveryControl(element);
    // Streams again so that instruments are also refreshed in the state the clicks left them in.
    Stream(2);
    QTest::mouseClick(Form->ButtonDisconnect, Qt::LeftButton, {}, QPoint(5, 5));

    EXPECT_FALSE(Form->windowTitle().contains('*')) << Form->windowTitle().toStdString();
    EXPECT_FALSE(Form->ProjectFiles()->Handling().HasUnsavedChanges());
    EXPECT_FALSE(AsksOnClose());
}

TEST_F(RunKeepsProjectTest, AnEditStillMarksTheProject) {
    AddOneOfEveryKind();
    Form->ProjectFiles()->Handling().MarkUnmodified();
    // The first instrument was placed at left 10, so 300 is a real change.
    CurrentSheet()->Elements.front()->SetLeft(300);
    EXPECT_TRUE(Form->windowTitle().startsWith('*'));
    EXPECT_TRUE(AsksOnClose());
}

} // namespace
