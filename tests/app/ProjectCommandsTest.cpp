// The project commands in the started window: the modified mark behind the caption's star, the
// question before unsaved changes are dropped, and the file shortcuts wherever the focus is.
#include "AppFixture.h"

#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "project/ProjectModified.h"
#include "project/ProjectNames.h"
#include "sheets/CopyPaste.h"
#include "sheets/EditMode.h"
#include "sheets/EditPanel.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/TabLeiste.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// Replaces the save question with a callback that notes the text and returns a prepared answer, so
// that no message box waits for a click.
class ProjectCommandsTest : public AppTest {
protected:
    // The base set-up comes first because the callback is attached to the window it creates. Tests
    // also call TearDown and SetUp themselves to get a fresh window; that empties Questions but
    // leaves Answer as it was.
    void SetUp() override {
        AppTest::SetUp();
        Questions.clear();
        Handling().AskSaveChanges = [this](const QString& question) {
            Questions.push_back(question);
            return Answer;
        };
    }

    TFileHandling& Handling() { return Form->ProjectFiles()->Handling(); }
    TTabLeiste* Strip() { return Form->RunSheet->TabLeiste(); }
    // The kind name must be a known one, since the result of the lookup is dereferenced at once.
    static TQDElement* AddDisplay() { return ElemCreate(*FindInstrumentKind("TQDNumericDisp")); }
    // The tab menu's commands act on this tab.
    void AimTabMenuAt(int index) {
        Strip()->TabMenuRequested(Strip()->Tab(index), QPoint());
        // The menu is only needed to set the target tab, so it is closed before it can catch later
        // input.
        Strip()->TabMenu()->hide();
    }
    // Hands the key straight to the edit handler, so the result does not depend on which widget
    // has the focus.
    static void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        EditKeyDown(&event);
    }

    TSaveChoice Answer = TSaveChoice::Discard;
    std::vector<QString> Questions;
};

// A file that cannot be opened reads as empty, so a search in it fails the check.
std::string ReadAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST_F(ProjectCommandsTest, AStartedProgramHasNothingToSave) {
    // The fixture's window is replaced by one that goes through the real start-up with no file.
    // The project name is kept outside the window and has to be cleared separately.
    TearDown();
    SetProjectFileName({});
    Form = std::make_unique<TMainForm>();
    StartUp(*Form, {});
    EXPECT_FALSE(ProjectModified());
    EXPECT_FALSE(Form->ProjectFiles()->Handling().HasUnsavedChanges());
    EXPECT_EQ(Form->windowTitle(), "Quindra");
}

// Each case starts with a fresh window, one display and a cleared mark, runs its action and then
// compares the modified flag, the file handling and the caption with the expected result. Actions
// that need a change as preparation clear the mark again halfway, so that only their last step is
// measured.
TEST_F(ProjectCommandsTest, WhatTheWindowDoesToTheProjectMarksItAndNothingElseDoes) {
    struct Case {
        const char* name;
        std::function<void(TQDElement&)> action;
        bool marks;
    };
    const Case cases[] = {
        {"add an instrument", [](TQDElement&) { AddDisplay(); }, true},
        {"move with a key",
         [](TQDElement& d) {
             // Marking alone does not count as a change, as a later case shows, so the modified
             // mark must come from the key.
             Mark(EditCompOf(&d));
             Key(Qt::Key_Right);
         },
         true},
        {"delete",
         [this](TQDElement& d) {
             Mark(EditCompOf(&d));
             Form->ButtonDeleteClick();
         },
         true},
        {"paste",
         [](TQDElement& d) {
             CopyElement(d);
             PasteCommand();
         },
         true},
        {"bring to the front",
         [this](TQDElement& d) {
             // A second display in front gives the command something to change. The right click
             // then picks the older one as the target, and the mark set by adding is cleared
             // before the command runs.
             AddDisplay();
             QTest::mouseClick(EditCompOf(&d), Qt::RightButton, {}, QPoint(5, 5));
             Form->RunSheet->InstrumentMenu()->hide();
             Handling().MarkUnmodified();
             BringElementToFront();
         },
         true},
        {"edit a property", [](TQDElement& d) { d.SetDenom("Druck"); }, true},
        {"add a sheet", [this](TQDElement&) { Strip()->AddTab(); }, true},
        {"rename a sheet",
         [this](TQDElement&) {
             AimTabMenuAt(0);
             Strip()->TabRename();
             Strip()->RenameEditor()->setText("Kessel");
             Strip()->FinishRename();
         },
         true},
        {"move a sheet",
         [this](TQDElement&) {
             // A sheet can only move right if it has a neighbour there. Adding one is itself a
             // change, hence the reset before the move.
             Strip()->AddTab();
             Handling().MarkUnmodified();
             AimTabMenuAt(0);
             Strip()->TabMoveRight();
         },
         true},
        {"delete a sheet",
         [this](TQDElement&) {
             Strip()->AddTab();
             Handling().MarkUnmodified();
             // Index 1 is the sheet just added, so the first one remains after the deletion.
             AimTabMenuAt(1);
             Strip()->TabDelete();
         },
         true},
        {"background", [](TQDElement&) { CurrentSheet()->Background().SetEditColor(0x00FF00); },
         true},
        {"add an interface", [this](TQDElement&) { Form->BitBtnComClick(); }, true},
        {"Kompilierstatus", [this](TQDElement&) { Form->CheckBoxCompileState->setChecked(false); },
         true},
        {"Konsole aktiv", [this](TQDElement&) { Form->CheckBox2->setChecked(true); }, true},

        {"switch ribbon pages",
         [this](TQDElement&) {
             for (int page : {0, 2, 3, 4, 1})
                 Form->TabBar->SelectPage(page);
         },
         false},
        {"switch sheets",
         [this](TQDElement&) {
             Strip()->AddTab();
             Handling().MarkUnmodified();
             Strip()->SelectTab(0);
             Strip()->SelectTab(1);
         },
         false},
        {"mark and unmark",
         [](TQDElement& d) {
             Mark(EditCompOf(&d));
             UnmarkAll();
         },
         false},
        {"receive a value",
         [this](TQDElement& d) {
             // Binding the display to channel 1 is an edit and is cleared. The simulated frame
             // then brings the value 10 for that channel, so the display is really affected, yet
             // the project is not.
             d.SetSource("#1");
             Handling().MarkUnmodified();
             Form->TabBar->SelectPage(0);
             Form->EditSimulateRecv->setText("#1F10;");
             Form->BitBtnRecvSimuClick();
         },
         false},
        {"reset values", [this](TQDElement&) { Form->ButtonValResetClick(); }, false},
        {"channel list", [this](TQDElement&) { Form->ButtonKanallisteClick(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so the old window is taken down first; no case
        // sees what another has left behind.
        TearDown();
        SetUp();
        TQDElement* display = AddDisplay();
        // This must come before the reset, or a change still waiting in the event queue would be
        // put down to the action.
        QCoreApplication::processEvents(); // the display's handle takes its place
        Handling().MarkUnmodified();
        ASSERT_EQ(Form->windowTitle(), "Quindra");
        c.action(*display);
        // Lets changes that arrive through the event queue land before the checks, which matters
        // most for the cases expected to leave no mark.
        QCoreApplication::processEvents();
        EXPECT_EQ(ProjectModified(), c.marks);
        EXPECT_EQ(Handling().HasUnsavedChanges(), c.marks);
        EXPECT_EQ(Form->windowTitle(), c.marks ? "*Quindra" : "Quindra");
    }
}

// Runs both commands against all three answers, six rounds in all. Only Cancel stops the command,
// and only Save leaves a file behind.
TEST_F(ProjectCommandsTest, ClosingAndNewAskAndGoOnOnlyWhenSavedOrDropped) {
    struct Reply {
        TSaveChoice choice;
        bool goesOn;
        bool saves;
    };
    const Reply replies[] = {
        {TSaveChoice::Save, true, true},
        {TSaveChoice::Discard, true, false},
        {TSaveChoice::Cancel, false, false},
    };
    for (const bool closing : {true, false}) {
        for (const Reply& answer : replies) {
            SCOPED_TRACE(std::string(closing ? "close " : "new ") +
                         std::to_string(static_cast<int>(answer.choice)));
            TearDown();
            SetUp();
            QTemporaryDir dir;
            const QString name = dir.filePath("schluss.qdra");
            SetProjectFileName(name);
            Handling().MarkUnmodified();
            // The change comes after the reset, so it alone makes the project modified, and its
            // text is easy to find again in the saved file.
            AddDisplay()->SetDenom("ungesichert");
            EXPECT_EQ(Form->windowTitle(), "*schluss - Quindra");
            Answer = answer.choice;

            bool wentOn = false;
            if (closing) {
                // A refused close returns false and must leave the window visible.
                wentOn = Form->close();
                EXPECT_EQ(Form->isVisible(), !wentOn);
            } else {
                Form->NewClick();
                // The command returns nothing, so its success is read from the sheet, which held
                // one display before.
                wentOn = CurrentSheet()->Elements.empty();
            }
            // Comparing the whole list also proves that the question came exactly once. It uses
            // the file name without its ending.
            EXPECT_EQ(Questions, std::vector<QString>{"Änderungen an schluss speichern?"});
            EXPECT_EQ(wentOn, answer.goesOn);
            // The directory is new in each round, so the file can only exist if the command wrote
            // it.
            EXPECT_EQ(QFile::exists(name), answer.saves);
            if (answer.saves) {
                EXPECT_NE(ReadAll(name).find("denom \"ungesichert\""), std::string::npos);
            }
            if (!answer.goesOn) {
                // After Cancel the change is still there and still counts as unsaved.
                EXPECT_TRUE(ProjectModified());
            }
        }
    }

    // Nothing to save: no question.
    TearDown();
    // The new set-up also empties the list of questions from the last round.
    SetUp();
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Questions.empty());
}

TEST_F(ProjectCommandsTest, CtrlSSavesAfterAClickOnAnyRibbonPageTab) {
    QTemporaryDir dir;
    const QString name = dir.filePath("tasten.qdra");
    SetProjectFileName(name);
    Handling().MarkUnmodified();
    // Shortcuts reach only an active window, so the test waits until it is one.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    for (int page : {2, 3, 0, 4, 1}) {
        SCOPED_TRACE(page);
        // Each round adds a display at its own position, for example x=60 for page 3, so finding
        // that position in the file proves that this round's key press saved it.
        AddDisplay()->SetLeft(page * 20);
        ASSERT_TRUE(ProjectModified());
        // A real click, unlike selecting the page from code, also moves the focus the way a user
        // would.
        QTest::mouseClick(Form->TabBar->Element(page), Qt::LeftButton, {}, QPoint(40, 10));
        ASSERT_EQ(Page(), page);
        QTest::keyClick(Form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(ProjectModified());
        EXPECT_EQ(Form->windowTitle(), "tasten - Quindra");
        EXPECT_NE(ReadAll(name).find("position x=" + std::to_string(page * 20)), std::string::npos);
    }

    // Not while a modal dialog is open, also when the key is pressed inside that dialog: an
    // open dialog would otherwise start a second one within itself.
    QDialog modal(Form.get());
    modal.setModal(true);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    // Makes the project modified again, so that a save slipping through would show as a cleared
    // mark.
    AddDisplay();
    int opened = 0;
    const auto openFile = Form->FileCommands().OpenFile;
    // A counter stands in for the open command, so no file dialog can block the test; the real
    // command is put back afterwards.
    Form->FileCommands().OpenFile = [&opened] { ++opened; };
    for (QWidget* target : {static_cast<QWidget*>(Form.get()), static_cast<QWidget*>(&modal)}) {
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_O, Qt::ControlModifier);
    }
    EXPECT_TRUE(ProjectModified());
    EXPECT_EQ(opened, 0);
    Form->FileCommands().OpenFile = openFile;
    modal.hide();

    // Ctrl+O is as wide as Ctrl+S.
    int applicationWide = 0;
    // Shortcuts with a narrower context are passed over, so a total of 2 means both are found
    // application-wide.
    for (const QShortcut* shortcut : Form->findChildren<QShortcut*>())
        if (shortcut->context() == Qt::ApplicationShortcut &&
            (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_S) ||
             shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_O)))
            ++applicationWide;
    EXPECT_EQ(applicationWide, 2);
}

TEST_F(ProjectCommandsTest, TheCommandLineSaysWhyAFileWasRefusedAndWhatALoadSkipped) {
    QTemporaryDir dir;
    // The file is closed when the lambda ends, so its content is on disk before the program reads
    // it.
    auto write = [&dir](const char* name, const std::string& text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return dir.filePath(name);
    };
    // The last child box is the newest message; without any box the text is empty and the
    // comparison fails.
    auto shown = [this] {
        const QList<QMessageBox*> boxes = Form->findChildren<QMessageBox*>();
        return boxes.isEmpty() ? QString() : boxes.back()->text();
    };

    const QString text = write("notiz.qdra", "Nur eine Notiz <b>fett</b>\n");
    // A refused file must leave no trace: the caption stays plain and the project keeps its empty
    // name.
    SecondInit(*Form, {text});
    EXPECT_EQ(shown(), "Fehler beim Öffnen der Datei \"" + text +
                           "\"\nnotiz.qdra ist keine Quindra-Projektdatei.");
    EXPECT_EQ(Form->windowTitle(), "Quindra");
    EXPECT_TRUE(ProjectFileName().isEmpty());

    TearDown();
    SetUp();
    const QString part = write("teil.qdra", "QDSHEET\r\nname \"A\"\r\nQD<b>NEU</b>\r\nx 1\r\n");
    SecondInit(*Form, {part});
    EXPECT_EQ(shown(), "Nicht alles aus teil.qdra konnte geladen werden:\n"
                       "- Abschnitt \"QD<b>NEU</b>\" (Zeile 3)\n"
                       "Beim Speichern fehlt das Übersprungene in der Datei.");
    // The message quotes text from the file. Without the plain format Qt could take the tags in it
    // for markup and hide them.
    EXPECT_EQ(Form->findChildren<QMessageBox*>().back()->textFormat(), Qt::PlainText);
    EXPECT_EQ(Form->windowTitle(), "*teil - Quindra");
    EXPECT_EQ(ProjectFileName(), part);
}

TEST_F(ProjectCommandsTest, AFileThatCannotBeReadIsNamedOnceInTheMessage) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("fehlt.qdra");
    SecondInit(*Form, {missing});
    const QList<QMessageBox*> boxes = Form->findChildren<QMessageBox*>();
    ASSERT_FALSE(boxes.isEmpty());
    const QString text = boxes.back()->text();
    // The reason for the failure may bring the path along as well; it must not appear a second
    // time.
    EXPECT_EQ(text.count(missing), 1) << text.toStdString();
    // A position above 0 means that there is a line break and that some text stands before it.
    EXPECT_GT(text.indexOf('\n'), 0) << "the reason follows below the headline";
}

} // namespace
