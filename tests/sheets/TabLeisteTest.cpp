/*
 * Tests the tab strip at the bottom of the run sheet together with the real sheets behind it:
 * adding, deleting, moving, renaming, selecting, scrolling and painting tabs, and also the run
 * sheet's shortcuts and popup menus. Input goes in as mouse and key events sent straight to a
 * widget. The strip reports what happened by signals, and the fixture connects these to the
 * functions that create, delete, swap and change sheets, so that a tab and its sheet stay at the
 * same index. ExpectInStep checks that bond after an operation.
 */
#include "sheets/TabLeiste.h"
#include "sheets/RunSheet.h"
#include "sheets/Sheet.h"

#include "instruments/base/GuiColor.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QRgb Rgb(TColor colour) {
    return ToQColor(colour).rgb() & 0xFFFFFF;
}

QRgb PixelAt(const QImage& image, QPoint point) {
    return image.pixel(point) & 0xFFFFFF;
}

void SendMouse(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
    // On release the button that caused the event no longer counts as held, which is how Qt
    // reports it.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Press at one point, move to another and release there.
void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to) {
    // All three events go to the same widget, even when the target point lies outside it, as with
    // Qt's own mouse grab during a press.
    SendMouse(widget, QEvent::MouseButtonPress, button, from);
    SendMouse(widget, QEvent::MouseMove, button, to);
    SendMouse(widget, QEvent::MouseButtonRelease, button, to);
}

void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton) {
    const QPoint inside(widget->width() - 10, 5); // clear of the active tab's cut corner
    Drag(widget, button, inside, inside);
}

void SendKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}) {
    // Sent straight to the widget, focused or not. The event passes the application's event
    // filters first and, if the widget ignores it, goes on to its parents.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// The run sheet and its strip wired to the real sheets, as start-up does it.
class TabStripTest : public ::testing::Test {
protected:
    void SetUp() override {
        Run = std::make_unique<TRunSheet>(nullptr);
        Run->resize(800, 600);
        Run->show(); // geometry follows resizes only while shown
        Strip = Run->TabLeiste();
        SetSheetEnvironment(Run.get(), Strip);
        // Without these connections a new tab would have no sheet behind it. SheetChanges counts
        // the signals of a changed active tab, so tests can also tell that none was sent.
        QObject::connect(Strip, &TTabLeiste::ActiveTabChanged, [this] {
            ++SheetChanges;
            SheetChange();
        });
        QObject::connect(Strip, &TTabLeiste::TabAdded, [] { NewSheet(); });
        QObject::connect(Strip, &TTabLeiste::TabDeleted, [](int index) { SheetDelete(index); });
        QObject::connect(Strip, &TTabLeiste::TabsSwapped, [](int a, int b) { SheetMove(a, b); });
        CreateFirstSheet();
    }

    // The sheets go first, then the environment's pointers, then the run sheet they point to.
    // Strip is a plain pointer obtained from it and is not deleted here.
    void TearDown() override {
        while (SheetCount() > 0)
            SheetDelete(SheetCount() - 1);
        SetSheetEnvironment(nullptr, nullptr);
        Run.reset();
    }

    // Tabs are added through the strip, so every sheet has its tab; Sheets[i] = "Blatt i+1".
    void MakeTabs(int count) {
        // Only adds, so a test that needs fewer tabs calls StartOver first. Sheets is filled anew
        // with the order at this moment, the one against which SheetOrder later reports.
        while (Strip->TabCount() < count)
            Strip->AddTab();
        Sheets.clear();
        for (int i = 0; i < count; ++i)
            Sheets.push_back(SheetAt(i));
    }

    // Back to one tab and one sheet, as a new project does it: sheets first, then the strip.
    void StartOver() {
        // These deletions bypass the strip, so it keeps its tabs until ResetTabs, and the current
        // sheet has to be settled by hand with SheetChange.
        while (SheetCount() > 1)
            SheetDelete(SheetCount() - 1);
        Strip->ResetTabs();
        SheetChange();
    }

    void MenuCommand(int tab, const QString& caption) {
        // The right click on the tab is what makes it the menu's target; the commands then act on
        // that tab and not on the active one.
        Click(Strip->Tab(tab), Qt::RightButton);
        ASSERT_EQ(Strip->MenuTarget(), Strip->Tab(tab));
        QAction* chosen = nullptr;
        for (QAction* action : Strip->TabMenu()->actions())
            if (action->text() == caption)
                chosen = action;
        ASSERT_NE(chosen, nullptr) << caption.toStdString();
        // Triggering an action from code does not close the menu, so it is hidden first.
        Strip->TabMenu()->hide();
        chosen->trigger();
    }

    std::vector<QString> Captions() const {
        std::vector<QString> captions;
        for (int i = 0; i < Strip->TabCount(); ++i)
            captions.push_back(Strip->GetCaption(i));
        return captions;
    }

    // The original position of each sheet, in current order.
    std::vector<int> SheetOrder() const {
        std::vector<int> order;
        for (int i = 0; i < SheetCount(); ++i)
            order.push_back(static_cast<int>(std::find(Sheets.begin(), Sheets.end(), SheetAt(i)) -
                                             Sheets.begin()));
        return order;
    }

    // What must hold after every strip operation.
    void ExpectInStep() const {
        // Fatal on a mismatch, since the loops below use one index for both tabs and sheets.
        ASSERT_EQ(SheetCount(), Strip->TabCount());
        EXPECT_EQ(SheetAt(Strip->ActiveIndex()), CurrentSheet());
        for (int i = 0; i < Strip->TabCount(); ++i)
            EXPECT_EQ(Strip->Tab(i)->Active(), i == Strip->ActiveIndex()) << i;
        for (int i = 0; i < SheetCount(); ++i)
            EXPECT_EQ(SheetAt(i)->isVisibleTo(Run.get()), SheetAt(i) == CurrentSheet()) << i;
    }

    std::unique_ptr<TRunSheet> Run;
    TTabLeiste* Strip = nullptr;
    // Not owned. After a deletion an entry may point to a sheet that is gone, so it may be
    // compared but not followed.
    std::vector<TSheet*> Sheets;
    int SheetChanges = 0;
};

TEST_F(TabStripTest, AddingNumbersByCountAndDeletingKeepsOneTab) {
    // The last tab cannot be deleted: the command is there but changes neither tabs nor sheets.
    MenuCommand(0, QStringLiteral("Blatt Löschen"));
    EXPECT_EQ(Strip->TabCount(), 1);
    EXPECT_EQ(SheetCount(), 1);

    MakeTabs(3);
    EXPECT_EQ(Strip->ActiveIndex(), 0); // a new tab is not selected
    EXPECT_EQ(SheetChanges, 0);
    MenuCommand(1, QStringLiteral("Blatt Löschen"));
    // A new tab is named after the count, not after the highest number in use: with Blatt 1 and
    // Blatt 3 left, the third tab is another Blatt 3.
    MenuCommand(0, QStringLiteral("Neues Blatt"));
    EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 3", "Blatt 3"}));
    EXPECT_EQ(SheetAt(1), Sheets[2]);
    ExpectInStep();
}

TEST_F(TabStripTest, DeletingMovesTheActiveTabBeforeTheSheetGoes) {
    struct Case {
        int active, target;
        int activeAfter, currentSheet; // current sheet by its original position
        std::vector<int> order;
    };
    // Deleting the active last tab hands over to its left neighbour (2 becomes 1), deleting the
    // active first one to its right neighbour, now tab 0. Deleting a tab before the active one
    // lowers the index from 2 to 1 but keeps sheet 2 current.
    const Case cases[] = {
        {0, 0, 0, 1, {1, 2}}, // the active first tab: the second becomes tab 0
        {2, 2, 1, 1, {0, 1}}, {2, 0, 1, 2, {1, 2}}, {1, 2, 1, 1, {0, 1}}, {0, 2, 0, 0, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " delete " << c.target);
        StartOver();
        MakeTabs(3);
        Strip->SelectTab(c.active);
        MenuCommand(c.target, QStringLiteral("Blatt Löschen"));
        EXPECT_EQ(Strip->ActiveIndex(), c.activeAfter);
        EXPECT_EQ(CurrentSheet(), Sheets[static_cast<std::size_t>(c.currentSheet)]);
        EXPECT_EQ(SheetOrder(), c.order);
        ExpectInStep();
    }
}

TEST_F(TabStripTest, MovingSwapsNeighboursAndTheActiveTabStaysActive) {
    struct Case {
        int active, target;
        const char* command;
        int activeAfter;
        std::vector<int> order;
    };
    // The active index follows its sheet. Moving tab 2 left past the active tab 1 makes the active
    // index 2, though nobody selected anything. The last two cases run against the ends of the
    // strip, where the command does nothing.
    const Case cases[] = {
        {1, 1, "Nach Links", 0, {1, 0, 2}},  {1, 1, "Nach Rechts", 2, {0, 2, 1}},
        {1, 2, "Nach Links", 2, {0, 2, 1}},  {1, 0, "Nach Rechts", 0, {1, 0, 2}},
        {0, 2, "Nach Links", 0, {0, 2, 1}},  {1, 0, "Nach Links", 1, {0, 1, 2}},
        {1, 2, "Nach Rechts", 1, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " on " << c.target);
        StartOver();
        MakeTabs(3);
        Strip->SelectTab(c.active);
        TSheet* current = CurrentSheet();
        MenuCommand(c.target, QString::fromUtf8(c.command));
        EXPECT_EQ(Strip->ActiveIndex(), c.activeAfter);
        EXPECT_EQ(CurrentSheet(), current);
        EXPECT_EQ(SheetOrder(), c.order);
        for (int i = 0; i < 3; ++i) // the caption travels with its sheet
            EXPECT_EQ(Strip->GetCaption(i), QStringLiteral("Blatt %1").arg(c.order[i] + 1));
        ExpectInStep();
    }
}

TEST_F(TabStripTest, RenamingEditsInPlaceAndResizesTheTab) {
    MakeTabs(2);
    MenuCommand(1, QStringLiteral("Umbenennen"));
    QLineEdit* editor = Strip->RenameEditor();
    ASSERT_TRUE(editor->isVisibleTo(Strip));
    EXPECT_EQ(editor->parentWidget(), Strip->Tab(1));
    EXPECT_EQ(editor->geometry(), Strip->Tab(1)->rect());
    EXPECT_EQ(editor->text(), "Blatt 2");

    const QString name = QStringLiteral("Messwerte des Motorprüfstands");
    editor->setText(name);
    SendKey(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisibleTo(Strip));
    EXPECT_EQ(Strip->GetCaption(1), name);
    QFont bold = Strip->Tab(1)->font();
    bold.setBold(true);
    // The width is taken from the bold font, also for this inactive tab, plus the overlap and 6
    // pixels, and is then held between 80 and 200.
    const int expected = QFontMetrics(bold).horizontalAdvance(name) + Strip->Overlap() + 6;
    EXPECT_EQ(Strip->Tab(1)->width(), std::clamp(expected, 80, 200));

    // Escape leaves the name alone; an empty name is accepted.
    MenuCommand(1, QStringLiteral("Umbenennen"));
    editor->setText(QStringLiteral("verworfen"));
    SendKey(editor, Qt::Key_Escape);
    EXPECT_EQ(Strip->GetCaption(1), name);
    MenuCommand(0, QStringLiteral("Umbenennen"));
    editor->clear();
    Click(Strip->Tab(1)); // a click on a tab ends the editing
    EXPECT_EQ(Strip->GetCaption(0), "");
    EXPECT_EQ(Strip->ActiveIndex(), 1);

    // Deleting the tab being renamed leaves a working editor.
    MenuCommand(0, QStringLiteral("Umbenennen"));
    // The editor is at this moment a child of the tab that goes, and Qt deletes children with
    // their parent. It must be back on the strip before that, or later renames would use a dead
    // editor.
    MenuCommand(0, QStringLiteral("Blatt Löschen"));
    EXPECT_EQ(editor->parentWidget(), Strip);
    EXPECT_FALSE(editor->isVisibleTo(Strip));
    ExpectInStep();
}

TEST_F(TabStripTest, CaptionsOutOfRange) {
    EXPECT_EQ(Strip->GetCaption(-1), "-");
    EXPECT_EQ(Strip->GetCaption(1), "-");
    Strip->SetTabCaption(1, QStringLiteral("x"));
    Strip->SetTabCaption(-1, QStringLiteral("x"));
    EXPECT_EQ(Captions(), std::vector<QString>{"Blatt 1"});
}

TEST_F(TabStripTest, OnlyAClickWithoutDragSelectsOrOpensTheMenu) {
    struct Case {
        Qt::MouseButton button;
        QPoint move;
        bool selects, opensMenu;
    };
    // Up to 10 pixels on each axis still count as a click, 11 do not. With the press at (40, 8),
    // the move by (10, -10) is released at (50, -2), above the tab, and selects it all the same.
    const Case cases[] = {
        {Qt::LeftButton, {0, 0}, true, false},    {Qt::LeftButton, {10, -10}, true, false},
        {Qt::LeftButton, {11, 0}, false, false},  {Qt::RightButton, {0, 0}, false, true},
        {Qt::RightButton, {0, 10}, false, true},  {Qt::RightButton, {-11, 0}, false, false},
        {Qt::RightButton, {0, 11}, false, false},
    };
    MakeTabs(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.button << " moved " << c.move.x() << "," << c.move.y());
        Strip->SelectTab(0);
        Strip->TabMenu()->hide();
        const QPoint down(40, 8);
        Drag(Strip->Tab(1), c.button, down, down + c.move);
        EXPECT_EQ(Strip->ActiveIndex(), c.selects ? 1 : 0);
        EXPECT_EQ(Strip->TabMenu()->isVisible(), c.opensMenu);
        ExpectInStep();
    }
    Strip->TabMenu()->hide();
}

TEST_F(TabStripTest, SelectTabIgnoresTheActiveAndInvalidIndexes) {
    MakeTabs(2);
    // 0 is active already, and -1, 2 and 7 are out of range with two tabs; none of them may send
    // ActiveTabChanged.
    for (int index : {0, -1, 2, 7})
        Strip->SelectTab(index);
    EXPECT_EQ(SheetChanges, 0);
    Strip->SelectTab(1);
    EXPECT_EQ(SheetChanges, 1);
    ExpectInStep();

    // A tab without a sheet cannot become active.
    QObject::disconnect(Strip, &TTabLeiste::TabAdded, nullptr, nullptr);
    Strip->AddTab();
    Strip->SelectTab(2);
    EXPECT_EQ(Strip->ActiveIndex(), 1);
}

TEST_F(TabStripTest, WidthsFollowTheCaptionWithinLimits) {
    MakeTabs(2);
    QFont bold = Strip->Tab(1)->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int overlap = Strip->Overlap();
    EXPECT_EQ(overlap, 10);
    const QString medium = QStringLiteral("Drehzahl und Druck");
    const QString longest = QString(60, QLatin1Char('W'));
    const int mediumWidth = metrics.horizontalAdvance(medium) + overlap + 6;
    // Font metrics differ between machines. These two make sure the caption's width is truly
    // between the limits, so that the case tests the formula and not the clamping.
    ASSERT_GT(mediumWidth, 80);
    ASSERT_LT(mediumWidth, 200);
    struct Case {
        QString caption;
        int width;
    };
    for (const Case& c :
         {Case{"", 80}, Case{"A", 80}, Case{medium, mediumWidth}, Case{longest, 200}}) {
        SCOPED_TRACE(c.caption.toStdString());
        Strip->SetTabCaption(1, c.caption);
        EXPECT_EQ(Strip->Tab(1)->width(), c.width);
        Strip->SetTabCaption(0, c.caption); // the active tab is wider by the overlap
        EXPECT_EQ(Strip->Tab(0)->width(), c.width + overlap);
    }
}

TEST_F(TabStripTest, TabsThatDoNotFitScrollIntoView) {
    Run->resize(400, 300);
    MakeTabs(8);
    const int last = Strip->LastVisible();
    // Eight tabs of at least 80 pixels take some 570 even with an overlap of 10 each, too much for
    // 400, so some must be out of sight.
    ASSERT_LT(last, 7);
    EXPECT_TRUE(Strip->RightArrow()->Enabled());
    EXPECT_FALSE(Strip->LeftArrow()->Enabled());
    EXPECT_TRUE(Strip->Spacer()->AtStart());
    // The tab after the last that fits is shown partly, under the right arrow.
    TTab* covered = Strip->Tab(last + 1);
    EXPECT_TRUE(covered->isVisibleTo(Strip));
    EXPECT_GT(covered->geometry().right(), Strip->RightArrow()->x());
    for (int i = last + 2; i < 8; ++i)
        EXPECT_FALSE(Strip->Tab(i)->isVisibleTo(Strip)) << i;

    Strip->SelectTab(7);
    EXPECT_EQ(Strip->LastVisible(), 7);
    EXPECT_GT(Strip->FirstVisible(), 0);
    EXPECT_TRUE(Strip->Tab(7)->isVisibleTo(Strip));
    // The right arrow takes the last 21 pixels and a tab may reach 10, the overlap, under it: 400
    // + 10 - 21 = 389 is the limit.
    EXPECT_LE(Strip->Tab(7)->geometry().right(), Strip->width() + 10 - 21);
    EXPECT_FALSE(Strip->RightArrow()->Enabled());
    EXPECT_TRUE(Strip->LeftArrow()->Enabled());
    EXPECT_FALSE(Strip->Spacer()->AtStart());
    ExpectInStep();

    // The spacer stands for the tab before the first shown: a click selects and shows it.
    const int first = Strip->FirstVisible();
    Click(Strip->Spacer());
    EXPECT_EQ(Strip->ActiveIndex(), first - 1);
    EXPECT_EQ(Strip->FirstVisible(), first - 1);
    ExpectInStep();

    Click(Strip->LeftArrow());
    EXPECT_EQ(Strip->FirstVisible(), 0);
    EXPECT_TRUE(Strip->Spacer()->AtStart());
    const int shownFromStart = Strip->LastVisible();
    // The right arrow goes on by a whole page: the tab after the last visible one becomes the
    // first. If 0 to 3 were shown, 4 comes first.
    Click(Strip->RightArrow());
    EXPECT_EQ(Strip->FirstVisible(), shownFromStart + 1);
    while (Strip->RightArrow()->Enabled())
        Click(Strip->RightArrow());
    EXPECT_EQ(Strip->LastVisible(), 7);

    // Widening the strip shows more tabs again.
    Run->resize(1200, 300);
    Click(Strip->LeftArrow());
    EXPECT_EQ(Strip->FirstVisible(), 0);
    EXPECT_EQ(Strip->LastVisible(), 7);
}

TEST_F(TabStripTest, LoadingThreeSheetsGivesThreeTabs) {
    // The first call reuses the sheet that is there, the next two append, and each appended sheet
    // brings a tab with a caption of its own.
    for (int i = 0; i < 3; ++i)
        SheetForLoading();
    EXPECT_EQ(Captions(), (std::vector<QString>{"Blatt 1", "Blatt 2", "Blatt 3"}));
    EXPECT_EQ(Strip->ActiveIndex(), 2);
    ExpectInStep();

    Strip->SetTabCaption(0, QStringLiteral("Alt"));
    StartOver();
    EXPECT_EQ(Captions(), std::vector<QString>{"Blatt 1"});
    ExpectInStep();
}

TEST_F(TabStripTest, ActiveAndInactiveTabsPaintTheirShapes) {
    MakeTabs(2);
    // Colours are stored with red in the lowest byte, so this has red 0x99, green 0x66 and blue
    // 0x33. Its bytes all differ, so swapped channels would show.
    Strip->SetTabColor(0x00336699);
    const QImage shot = Strip->grab().toImage();
    const QRect active = Strip->Tab(0)->geometry();
    const QRect inactive = Strip->Tab(1)->geometry();
    const int h = Strip->height();
    ASSERT_EQ(h, 21);
    struct Case {
        const char* what;
        QPoint at;
        TColor colour;
    };
    // The points are offsets from each tab's corner; with a height of 21, h / 2 is row 10. In row
    // 5 the slanted edge of the active tab is at column 5 with its lighter line at 6. The greys
    // have three equal bytes: 8421504 is 0x808080.
    const Case cases[] = {
        {"active fill", active.topLeft() + QPoint(active.width() - 5, h / 2), 0x00336699},
        {"active has no top edge", active.topLeft() + QPoint(active.width() - 5, 0), 0x00336699},
        {"active diagonal", active.topLeft() + QPoint(5, 5), 8421504},
        {"active diagonal highlight", active.topLeft() + QPoint(6, 5), 10526880},
        {"active right edge", active.topLeft() + QPoint(active.width() - 1, 4), 8421504},
        {"active bottom edge", active.topLeft() + QPoint(active.width() - 5, h - 1), 8421504},
        {"inactive fill", inactive.topLeft() + QPoint(inactive.width() - 5, h / 2), 12632256},
        {"inactive top edge", inactive.topLeft() + QPoint(inactive.width() / 2, 0), 8421504},
        {"inactive cut corner", inactive.topLeft() + QPoint(1, h - 2), 15000804},
        {"inactive diagonal", inactive.topLeft() + QPoint(0, h / 2), 8421504},
        {"strip top line", QPoint(Strip->width() - 30, 0), 8421504},
        {"strip background", QPoint(Strip->width() - 30, h / 2), 15000804},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PixelAt(shot, c.at), Rgb(c.colour)) << c.what;
    // Below the active tab's slanted edge the spacer shows through.
    EXPECT_EQ(PixelAt(shot, active.topLeft() + QPoint(1, h - 2)), Rgb(15000804));

    // The newly active tab takes the colour of its sheet.
    CurrentSheet()->Background().SetBckColor(0x00112233);
    // Tab 0's sheet was given another colour just before, so the default colour found afterwards
    // can only come from the sheet of tab 1. The rectangles used below are still those from before
    // the change.
    Strip->SelectTab(1);
    EXPECT_EQ(Strip->TabColor(), TSheetBckgnd::DefaultBckColor);
    const QImage after = Strip->grab().toImage();
    EXPECT_EQ(PixelAt(after, inactive.topLeft() + QPoint(inactive.width() - 5, 0)),
              Rgb(TSheetBckgnd::DefaultBckColor));
    EXPECT_EQ(PixelAt(after, active.topLeft() + QPoint(active.width() / 2, 0)), Rgb(8421504));
}

TEST_F(TabStripTest, ArrowsShowWhetherTheyCanScroll) {
    const QImage on = TTabArrow::Picture(QStringLiteral("aktiv_rechts")).toImage();
    const QImage off = TTabArrow::Picture(QStringLiteral("inaktiv_rechts")).toImage();
    const QImage left = TTabArrow::Picture(QStringLiteral("aktiv_links")).toImage();
    EXPECT_EQ(on.size(), QSize(21, 20));
    EXPECT_NE(on, off);
    EXPECT_NE(on, left);
    EXPECT_NE(left, TTabArrow::Picture(QStringLiteral("inaktiv_links")).toImage());
    // With one tab nothing can scroll, so the right arrow shows its inactive picture. QImage
    // compares the format too, hence the conversion.
    EXPECT_EQ(Strip->RightArrow()->grab().toImage().convertToFormat(off.format()), off);
}

TEST_F(TabStripTest, ShortcutsReachTheirHooksFromAFocusedInstrument) {
    int saves = 0, opens = 0, editKeys = 0;
    bool editConsumes = false;
    Run->OnSaveShortcut = [&] { ++saves; };
    Run->OnOpenShortcut = [&] { ++opens; };
    // The return value decides: true keeps the key for edit mode, false lets it go on to the
    // shortcuts.
    Run->EditKeyHandler = [&](QKeyEvent*) {
        ++editKeys;
        return editConsumes;
    };
    // A plain child passes keys on to its parents; each key still counts once.
    auto* child = new QWidget(CurrentSheet()->ElementParent());
    child->setFocusPolicy(Qt::StrongFocus);
    auto* edit = new QLineEdit(CurrentSheet()->ElementParent());
    child->show();
    edit->show();
    for (QWidget* target : {child, static_cast<QWidget*>(edit)}) {
        saves = opens = editKeys = 0;
        target->setFocus();
        SendKey(target, Qt::Key_S, Qt::ControlModifier);
        SendKey(target, Qt::Key_O, Qt::ControlModifier);
        SendKey(target, Qt::Key_X);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(opens, 1);
        EXPECT_EQ(editKeys, 3);
    }
    // Edit mode sees the key first and may keep it.
    editConsumes = true;
    SendKey(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(editKeys, 4);

    // The rename editor's keys are its own, whatever edit mode would do with them.
    MenuCommand(0, QStringLiteral("Umbenennen"));
    QLineEdit* rename = Strip->RenameEditor();
    rename->setFocus();
    // editConsumes is still true, so if the handler were asked it would keep the letter; the
    // unchanged count shows it was not.
    SendKey(rename, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(editKeys, 4);
    EXPECT_EQ(rename->text(), "a");
    SendKey(rename, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);

    // Keys outside the run sheet are not its business.
    QLineEdit outside;
    outside.show();
    outside.setFocus();
    SendKey(&outside, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 2);
}

TEST_F(TabStripTest, PopupMenusSignalTheirCommands) {
    std::vector<QString> called;
    const auto record = [&called](const char* name) {
        return [&called, name] { called.push_back(name); };
    };
    QObject::connect(Run.get(), &TRunSheet::ToFrontChosen, record("front"));
    QObject::connect(Run.get(), &TRunSheet::ToBackChosen, record("back"));
    QObject::connect(Run.get(), &TRunSheet::CopyChosen, record("copy"));
    QObject::connect(Run.get(), &TRunSheet::PasteChosen, record("paste"));
    QObject::connect(Run.get(), &TRunSheet::DeleteChosen, record("delete"));
    std::vector<QString> captions;
    // Separators are triggered as well and must signal nothing: eight entries, two of them
    // separators, give six calls. Einfügen stands in both menus and sends the same signal from
    // either.
    for (QMenu* menu : {Run->InstrumentMenu(), Run->BackgroundMenu()})
        for (QAction* action : menu->actions()) {
            captions.push_back(action->isSeparator() ? "-" : action->text());
            action->trigger();
        }
    EXPECT_EQ(captions, (std::vector<QString>{"Nach Vorne", "Nach Hinten", "-", "Kopieren",
                                              "Einfügen", "-", "Löschen", "Einfügen"}));
    EXPECT_EQ(called, (std::vector<QString>{"front", "back", "copy", "paste", "delete", "paste"}));
}

TEST_F(TabStripTest, TheStripLiesAlongTheBottomBelowTheSheets) {
    Run->resize(640, 480);
    EXPECT_EQ(Strip->geometry(), QRect(0, 480 - 21, 640, 21));
    EXPECT_EQ(CurrentSheet()->geometry(), QRect(0, 0, 640, 480 - 21));
    EXPECT_EQ(Strip->RightArrow()->geometry(), QRect(640 - 21, 0, 21, 20));
    EXPECT_EQ(Strip->Spacer()->geometry(), QRect(21, 0, 20, 21));
    // The first tab starts after the left arrow (21) and the spacer (20), less the overlap of 10,
    // which puts it at 31.
    EXPECT_EQ(Strip->Tab(0)->x(), 21 + 20 - 10);
    EXPECT_EQ(Run->font().pixelSize(), 15);
    EXPECT_EQ(Run->palette().color(QPalette::Window), ToQColor(13822700));
}

} // namespace
