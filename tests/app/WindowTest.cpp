/*
 * Checks the main window as a user meets it: its size on small screens, the reach of its ribbon
 * and tabs, where new instruments land, where the focus goes, the sheet menus and the about
 * dialog. The tests drive the form of the fixture with real clicks and signals and read the result
 * from widget geometry, focus and action state. Where the window system or a layout may answer
 * late, WaitFor polls for the result instead of reading it at once.
 */
#include "AppFixture.h"
#include "app/IconButton.h"
#include "app/RibbonButton.h"
#include "app/Shape.h"
#include "instruments/InstrumentKinds.h"
#include "instruments/base/QDElement.h"
#include "sheets/CopyPaste.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"
#include "sheets/TabLeiste.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

class WindowTest : public AppTest {
protected:
    TQDElement* AddNumericDisplay() {
        const TInstrumentKind* kind = FindInstrumentKind("TQDNumericDisp");
        // AddInstrument takes a position in InstrumentKinds, which the distance from the start of
        // the array gives; the kind must therefore exist in that array.
        Form->AddInstrument(static_cast<int>(kind - InstrumentKinds().data()));
        return CurrentSheet()->Elements.back();
    }
    static QAction* Action(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions())
            if (action->text() == text)
                return action;
        // ADD_FAILURE rather than ASSERT, which cannot be used in a function that returns a value.
        // Callers get null and have to check it before use.
        ADD_FAILURE() << text.toStdString() << " is not in the menu";
        return nullptr;
    }
    // The window is active, so focus moves as it does for a user.
    void Activate() {
        QApplication::setActiveWindow(Form.get());
        ASSERT_TRUE(WaitFor([this] { return Form->isActiveWindow(); }));
    }
};

TEST_F(WindowTest, FittingSizeShrinksToTheScreenButNotBelowTheMinimum) {
    struct TCase {
        QSize Wanted, Available, Minimum, Expected;
    };
    // Width and height are fitted separately: on 600 x 400 the width stops at the minimum of 700,
    // while the height shrinks to 400, still above its minimum of 320.
    const TCase cases[] = {
        {{1180, 720}, {1904, 1000}, {700, 320}, {1180, 720}},
        {{1180, 720}, {1008, 690}, {700, 320}, {1008, 690}},
        {{1180, 720}, {600, 400}, {700, 320}, {700, 400}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMainForm::FittingSize(c.Wanted, c.Available, c.Minimum), c.Expected)
            << c.Available.width() << "x" << c.Available.height();
}

TEST_F(WindowTest, AtTheMinimumSizeEveryRibbonControlAndTabIsReachable) {
    const QSize minimum = Form->minimumSize();
    ASSERT_GT(minimum.width(), 640);  // the last tab was covered at 640
    EXPECT_LE(minimum.width(), 1008); // fits a 1024 x 768 screen
    EXPECT_LE(minimum.height(), 690);
    Form->resize(minimum);
    QCoreApplication::processEvents();
    // The layout could force a wider window, and then the checks below would not be about the
    // minimum size.
    ASSERT_EQ(Form->width(), minimum.width());

    const QRect status = Form->ConnectStatus3->geometry();
    // QRect::right() is the last column inside the rectangle, so the limit is the width minus one.
    EXPECT_LE(Form->IconButton5->geometry().right(), Form->width() - 1);
    for (int i = 0; i < Form->TabBar->Count(); ++i) {
        // A tab's geometry is relative to the bar; adding the bar's position makes it comparable
        // with the status box.
        const QRect tab = Form->TabBar->Element(i)->geometry().translated(Form->TabBar->pos());
        // The 2 leaves at least one free column: a tab ending at 100 needs the status box to start
        // at 102 or later.
        EXPECT_LE(tab.right() + 2, status.left()) << "tab " << i << " runs under the status box";
        EXPECT_LE(tab.right(), Form->TabBar->geometry().right()) << "tab " << i << " is cut";
    }
    for (int page = 0; page < Form->MenueBar->count(); ++page)
        for (QWidget* control :
             Form->MenueBar->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_LE(control->geometry().right(), Form->MenueBar->width() - 1)
                << "page " << page << ": " << control->metaObject()->className();
}

TEST_F(WindowTest, NewInstrumentsTakeFreePlacesInSight) {
    std::vector<TQDElement*> added;
    for (int i = 0; i < 4; ++i)
        added.push_back(AddNumericDisplay());
    // The viewport is the part of the sheet that shows without scrolling.
    const QRect sight(QPoint(0, 0), CurrentSheet()->viewport()->size());
    for (std::size_t i = 0; i < added.size(); ++i) {
        EXPECT_TRUE(sight.contains(added[i]->geometry())) << i;
        // Comparing with earlier displays only covers each pair once.
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(added[i]->geometry().intersects(added[j]->geometry())) << i << " on " << j;
    }
    // A place freed by a move is taken again.
    added[0]->SetLeft(600);
    added[0]->SetTop(250);
    TQDElement* next = AddNumericDisplay();
    for (std::size_t i = 0; i < added.size(); ++i)
        EXPECT_FALSE(next->geometry().intersects(added[i]->geometry())) << i;
    // Starting above the lower edge of the second display means the gap was used rather than a new
    // row below it.
    EXPECT_LT(next->y(), added[1]->y() + added[1]->height());
}

TEST_F(WindowTest, ConnectingOrChangingTheSheetLeavesEingangAlone) {
    AddNumericDisplay();
    Activate();
    // Focus in the property panel, as after typing a formula there.
    auto* field = Form->PanelProperties->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::MouseFocusReason);
    // Makes sure the focus really is in the panel; with no focus at all the checks below would
    // pass without proving anything.
    ASSERT_EQ(QApplication::focusWidget(), field);

    QTest::mouseClick(Form->ButtonFWConnect, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(Form->Terminal().Connected());
    EXPECT_NE(QApplication::focusWidget(), Form->EditSimulateRecv);

    Form->RunSheet->TabLeiste()->AddTab();
    // Gives the focus to the sheet that is about to be hidden. Qt then passes it on to another
    // widget, which must not be EditSimulateRecv.
    CurrentSheet()->setFocus(Qt::MouseFocusReason);
    Form->RunSheet->TabLeiste()->SelectTab(1);
    ASSERT_EQ(CurrentSheet(), SheetAt(1));
    EXPECT_NE(QApplication::focusWidget(), Form->EditSimulateRecv);
    Form->RunSheet->TabLeiste()->SelectTab(0);
    EXPECT_NE(QApplication::focusWidget(), Form->EditSimulateRecv);
    QTest::mouseClick(Form->ButtonDisconnect, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(WindowTest, SheetMenusShowTheirKeysAndPasteOnlyWithSomethingToPaste) {
    QMenu* instrument = Form->RunSheet->InstrumentMenu();
    QMenu* background = Form->RunSheet->BackgroundMenu();
    const std::pair<QAction*, QKeySequence> keys[] = {
        {Action(instrument, QStringLiteral("Kopieren")), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {Action(instrument, QStringLiteral("Einfügen")), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {Action(instrument, QStringLiteral("Löschen")), QKeySequence(Qt::Key_Delete)},
        {Action(background, QStringLiteral("Einfügen")), QKeySequence(Qt::CTRL | Qt::Key_V)}};
    for (const auto& [action, key] : keys) {
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), key) << action->text().toStdString();
    }

    // The clipboard is shared with the whole system, so whatever another program or test left
    // there is removed first.
    QApplication::clipboard()->clear();
    for (QMenu* menu : {instrument, background}) {
        // Emitted by hand, so that the menu brings its actions up to date without popping up.
        Q_EMIT menu->aboutToShow();
        EXPECT_FALSE(Action(menu, QStringLiteral("Einfügen"))->isEnabled());
    }
    CopyElement(*AddNumericDisplay());
    for (QMenu* menu : {instrument, background}) {
        Q_EMIT menu->aboutToShow();
        EXPECT_TRUE(Action(menu, QStringLiteral("Einfügen"))->isEnabled());
    }
}

TEST_F(WindowTest, AboutShowsTheCopyrightAndUnfoldsTheLicence) {
    QTest::mouseClick(Form->IconButton5, Qt::LeftButton, {}, QPoint(5, 5));
    QWidget* about = Form->AboutDialog;
    ASSERT_TRUE(WaitFor([about] { return about->isVisible(); }));
    auto* copyright = about->findChild<QLabel*>(QStringLiteral("copyright"));
    ASSERT_NE(copyright, nullptr);
    // Only the century is compared, so the test holds from year to year.
    EXPECT_TRUE(copyright->text().startsWith(QStringLiteral("Copyright © 20")));

    auto* text = about->findChild<QPlainTextEdit*>(QStringLiteral("licenceText"));
    auto* button = about->findChild<QPushButton*>(QStringLiteral("showLicence"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(text->isVisible());
    // Taken before the click as the measure for how far the dialog unfolds.
    const int folded = about->height();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("GNU GENERAL PUBLIC LICENSE")));
    // The dialog may get its new size only after the click has been handled, hence the wait.
    EXPECT_TRUE(WaitFor([&] { return about->height() > folded + 300; }));
    about->close();
}

} // namespace
