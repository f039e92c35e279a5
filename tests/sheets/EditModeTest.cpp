/*
 * Drives a sheet's edit mode with simulated mouse and key input and checks what becomes of the
 * instruments, their handles and the frames around marked handles. Instruments are placed with
 * Add; handle and frame must then agree with the instrument's rectangle after every move. The
 * fixture's counters Hides and Refreshes run on through a test, so their value is taken before an
 * action and compared afterwards. Handles take their pictures later, from the event loop, so a
 * test that reads one waits first.
 */
#include "EditModeFixture.h"

#include "core/Terminal.h"
#include "instruments/base/CompilePass.h"
#include "instruments/base/GuiColor.h"

#include "../support/WaitFor.h"

#include <QPointer>
#include <QScrollBar>

namespace {

// A marking frame stands three pixels out from its instrument on each side: an instrument at (20,
// 20) gives a ring from (17, 17), six pixels wider and higher than the instrument.
QRect Ring(const TQDElement* element) {
    return element->geometry().adjusted(-3, -3, 3, 3);
}

std::vector<TQDElement*> Instruments(const TSheet& sheet) {
    return {sheet.Elements.begin(), sheet.Elements.end()};
}

} // namespace

TEST_F(EditModeTest, AClickMarksOneHandleAndCtrlClickAddsMore) {
    TQDNumericDisp* a = Add(20, 20);
    TQDNumericDisp* b = Add(20, 120);
    TQDNumericDisp* c = Add(300, 20);

    Click(Centre(a));
    EXPECT_EQ(MarkedHandles(), std::vector<TEditComp*>{EditCompOf(a)});
    EXPECT_EQ(Shown, std::vector<TQDElement*>{a});
    QWidget* frame = MarkFrameOf(EditCompOf(a));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), Ring(a));
    // Only the ring belongs to the frame: inside it the handle still takes the click.
    EXPECT_EQ(At(Centre(a)), EditCompOf(a));
    // Two pixels outside the corner lies within the three-pixel ring, so the frame itself is found
    // there and not the handle.
    EXPECT_EQ(At(a->geometry().topLeft() - QPoint(2, 2)), frame);
    const QImage picture = Panel()->grab().toImage();
    EXPECT_EQ(QColor(picture.pixel(a->x() - 2, a->y() + 10)), ToQColor(TMarkFrame::FrameColor));

    const int hidesBefore = Hides;
    Click(Centre(b), Qt::ControlModifier);
    EXPECT_EQ(MarkedHandles(), (std::vector<TEditComp*>{EditCompOf(a), EditCompOf(b)}));
    EXPECT_GT(Hides, hidesBefore);
    EXPECT_EQ(Shown.size(), 1u);

    // Ctrl+click on a marked handle leaves it marked once.
    Click(Centre(a), Qt::ControlModifier);
    EXPECT_EQ(QtyMarked(), 2);

    Click(Centre(c));
    EXPECT_EQ(MarkedHandles(), std::vector<TEditComp*>{EditCompOf(c)});
    EXPECT_EQ(Panel()->findChildren<TMarkFrame*>().size(), 1);

    Click(QPoint(600, 400));
    EXPECT_EQ(QtyMarked(), 0);
    EXPECT_TRUE(Panel()->findChildren<TMarkFrame*>().isEmpty());
}

TEST_F(EditModeTest, HandlesShowTheirInstrumentAndFollowItsSetters) {
    TQDNumericDisp* display = Add(40, 30, 150, 60);
    display->SetBckGndColor(0x0000FF); // red
    TEditComp* handle = EditCompOf(display);
    ASSERT_NE(handle, nullptr);
    // The picture is taken from the event loop, not inside the setter, so reading it while it is
    // still pending could yield an old or empty one.
    ASSERT_TRUE(WaitFor([&] { return !handle->SnapshotPending(); }));
    EXPECT_EQ(handle->geometry(), QRect(40, 30, 150, 60));
    EXPECT_EQ(QColor(handle->Snapshot().toImage().pixel(75, 30)), QColor(Qt::red));

    Click(Centre(display));
    // Both setters must reach the handle and the frame at once, with no turn of the event loop in
    // between: (40, 30, 150, 60) becomes (100, 30, 150, 80).
    display->SetLeft(100);
    display->SetHeight(80);
    EXPECT_EQ(handle->geometry(), QRect(100, 30, 150, 80));
    EXPECT_EQ(MarkFrameOf(handle)->geometry(), Ring(display));
    // A refused position moves neither.
    display->SetTop(9001);
    EXPECT_EQ(handle->y(), 30);
}

TEST_F(EditModeTest, AHandleOutOfSightTakesItsPictureOnlyOnceItComesIntoSight) {
    TQDNumericDisp* seen = Add(40, 30, 150, 60);
    TQDNumericDisp* far = Add(3000, 2000, 150, 60);
    far->SetBckGndColor(0x0000FF); // red
    TEditComp* seenHandle = EditCompOf(seen);
    TEditComp* farHandle = EditCompOf(far);
    // Not pending means only that no picture is on its way. The far handle settles without one,
    // and the null check below tells that apart from a picture that is merely late.
    ASSERT_TRUE(
        WaitFor([&] { return !seenHandle->SnapshotPending() && !farHandle->SnapshotPending(); }));
    EXPECT_FALSE(seenHandle->Snapshot().isNull());
    EXPECT_TRUE(farHandle->Snapshot().isNull());

    CurrentSheet()->ensureVisible(3075, 2030);
    ASSERT_TRUE(WaitFor([&] { return !farHandle->Snapshot().isNull(); }));
    EXPECT_EQ(QColor(farHandle->Snapshot().toImage().pixel(75, 30)), QColor(Qt::red));
}

// A project may hold instruments of 9000 x 9000 pixels: a handle keeps a picture of the part in
// sight only, never larger than the view, and takes the part that scrolling brings into sight.
TEST_F(EditModeTest, AHugeInstrumentIsPicturedOnlyWhereItIsSeen) {
    TQDNumericDisp* huge = Add(0, 0, 9000, 9000);
    huge->SetBckGndColor(0x0000FF); // red
    TEditComp* handle = EditCompOf(huge);
    const QSize view = CurrentSheet()->viewport()->size();
    for (const QPoint spot : {QPoint(100, 100), QPoint(8500, 8700)}) {
        SCOPED_TRACE(spot.x());
        CurrentSheet()->ensureVisible(spot.x(), spot.y());
        // All three conditions are needed: after the second scroll the picture of the first spot
        // may still be there, not null, and only its rectangle tells that it shows the wrong part.
        ASSERT_TRUE(WaitFor([&] {
            return !handle->SnapshotPending() && !handle->Snapshot().isNull() &&
                   handle->SnapshotRect().contains(spot);
        }));
        const QPixmap& picture = handle->Snapshot();
        EXPECT_LE(picture.width(), view.width() * picture.devicePixelRatio());
        EXPECT_LE(picture.height(), view.height() * picture.devicePixelRatio());
        EXPECT_EQ(QColor(picture.toImage().pixel(spot - handle->SnapshotRect().topLeft())),
                  QColor(Qt::red));
    }
}

TEST_F(EditModeTest, DragsMoveAllMarkedOnlyBeyondFourPixelsWithoutLosingMotion) {
    struct Case {
        std::vector<QPoint> steps; // mouse positions relative to the press
        QPoint moved;
    };
    // Four pixels on either axis is still a click and five is a drag. Each axis counts by itself,
    // as (4, 4) moves nothing. Once begun, the drag covers the whole way from the press: steps 2,
    // 5 and 9 end at 9, not at 4 counted from where the limit was passed.
    const Case cases[] = {
        {{{4, 0}}, {0, 0}},   {{{0, -4}, {4, 4}}, {0, 0}},        {{{5, 0}}, {5, 0}},
        {{{0, -5}}, {0, -5}}, {{{2, 0}, {5, 0}, {9, 3}}, {9, 3}},
    };
    for (const Case& c : cases) {
        TQDNumericDisp* a = Add(100, 100);
        TQDNumericDisp* b = Add(100, 300);
        Click(Centre(a));
        Click(Centre(b), Qt::ControlModifier);
        const int hidesBefore = Hides;
        const QPoint start = Centre(b);
        Press(start, Qt::LeftButton, Qt::ControlModifier);
        for (const QPoint& step : c.steps)
            MoveTo(start + step);
        Release(start + c.steps.back());
        EXPECT_EQ(a->pos(), QPoint(100, 100) + c.moved) << c.steps.back().x();
        EXPECT_EQ(b->pos(), QPoint(100, 300) + c.moved) << c.steps.back().x();
        EXPECT_EQ(EditCompOf(a)->geometry(), a->geometry());
        EXPECT_EQ(MarkFrameOf(EditCompOf(b))->geometry(), Ring(b));
        EXPECT_TRUE(MarkFrameOf(EditCompOf(a))->isVisible());
        EXPECT_GT(Hides, hidesBefore); // a drag and a click with two marks both hide the rows
        FreeElement(a);
        FreeElement(b);
    }
}

TEST_F(EditModeTest, ARightDragMovesNothingAndOpensNoMenu) {
    TQDNumericDisp* a = Add(100, 100);
    Press(Centre(a), Qt::RightButton);
    MoveTo(Centre(a) + QPoint(30, 30));
    Release(Centre(a) + QPoint(30, 30), Qt::RightButton);
    EXPECT_EQ(a->pos(), QPoint(100, 100));
    EXPECT_EQ(EditCompOf(a)->pos(), QPoint(100, 100));
    EXPECT_FALSE(RunSheet->InstrumentMenu()->isVisible());

    Click(Centre(a), Qt::NoModifier, Qt::RightButton);
    EXPECT_TRUE(RunSheet->InstrumentMenu()->isVisible());
    EXPECT_EQ(RightClicked(), EditCompOf(a));
}

TEST_F(EditModeTest, ArrowKeysMoveEveryMarkedInstrumentToTheNextGridLine) {
    struct Case {
        int key;
        int start;
        int expected;
    };
    // Below zero the grid is still every 10 pixels: Left and Up always move left and up.
    const Case cases[] = {
        {Qt::Key_Right, 3, 10},      {Qt::Key_Right, 10, 20},     {Qt::Key_Right, -5, 0},
        {Qt::Key_Right, 8995, 9000}, {Qt::Key_Right, 9000, 9000}, {Qt::Key_Left, 20, 10},
        {Qt::Key_Left, 25, 20},      {Qt::Key_Left, 0, -10},      {Qt::Key_Left, -5, -10},
        {Qt::Key_Left, -10, -20},    {Qt::Key_Down, 3, 10},       {Qt::Key_Down, -15, -10},
        {Qt::Key_Up, 0, -10},        {Qt::Key_Up, -5, -10},       {Qt::Key_Up, 31, 30},
    };
    TQDNumericDisp* a = Add(0, 0, 40, 40);
    TQDNumericDisp* b = Add(200, 0, 40, 40);
    TQDNumericDisp* c = Add(400, 0, 40, 40);
    Click(Centre(a));
    Click(Centre(b), Qt::ControlModifier);
    Click(Centre(c), Qt::ControlModifier);
    for (const Case& k : cases) {
        const bool horizontal = k.key == Qt::Key_Left || k.key == Qt::Key_Right;
        // Each case sets all three to the same coordinate, so they may lie on top of each other.
        // That does no harm, as the marks were set before the loop, while each could still be
        // clicked.
        for (TQDNumericDisp* d : {a, b, c})
            horizontal ? d->SetLeft(k.start) : d->SetTop(k.start);
        const int refreshesBefore = Refreshes;
        Key(k.key);
        for (TQDNumericDisp* d : {a, b, c}) {
            EXPECT_EQ(horizontal ? d->x() : d->y(), k.expected) << k.key << " from " << k.start;
            EXPECT_EQ(EditCompOf(d)->geometry(), d->geometry());
            EXPECT_EQ(MarkFrameOf(EditCompOf(d))->geometry(), Ring(d));
        }
        EXPECT_GT(Refreshes, refreshesBefore);
    }
    EXPECT_EQ(QtyMarked(), 3);
}

TEST_F(EditModeTest, TheHundredAndFirstMarkIsRefused) {
    std::vector<TQDNumericDisp*> displays;
    // Thirteen to a row at steps of 60 by 40 leaves 10 pixels between instruments of 50 by 30, so
    // the three-pixel frames do not cover a neighbour that is still to be clicked. Index 20 sits
    // at column 7, row 1, which is (420, 40).
    for (int i = 0; i < MaxMarked + 1; ++i)
        displays.push_back(Add((i % 13) * 60, (i / 13) * 40, 50, 30));
    Click(Centre(displays[0]));
    for (std::size_t i = 1; i < displays.size(); ++i)
        Click(Centre(displays[i]), Qt::ControlModifier);
    EXPECT_EQ(QtyMarked(), MaxMarked);
    EXPECT_EQ(MarkFrameOf(EditCompOf(displays.back())), nullptr);
    EXPECT_NE(MarkFrameOf(EditCompOf(displays[MaxMarked - 1])), nullptr);
    // The limit holds in Mark itself, not just on the way through a click.
    EXPECT_FALSE(Mark(EditCompOf(displays.back())));
}

TEST_F(EditModeTest, WhileAnythingIsMarkedKeysBelongToEditMode) {
    TQDNumericDisp* a = Add(20, 20);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, 1);

    Click(Centre(a));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, 1);

    Click(QPoint(600, 400));
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Saves, 2);

    // Out of edit mode a mark left over changes nothing either.
    Click(Centre(a));
    LeaveEditMode();
    EXPECT_EQ(QtyMarked(), 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(a->x(), 20);
}

TEST_F(EditModeTest, FrontAndBackKeepTheElementListInStackingOrder) {
    TQDNumericDisp* a = Add(50, 50);
    TQDNumericDisp* b = Add(60, 60);
    TQDNumericDisp* c = Add(70, 70);
    TSheet& sheet = *CurrentSheet();
    // Qt keeps the children of a widget in stacking order, lowest first, and raise() and lower()
    // move them within that list. Reading it back shows whether Elements agrees with what is
    // drawn.
    const auto stacked = [&] {
        std::vector<TQDElement*> order;
        for (QObject* child : sheet.ElementParent()->children())
            if (auto* element = qobject_cast<TQDElement*>(child))
                order.push_back(element);
        return order;
    };
    const QPoint overlap(100, 80);

    MenuCommand(Centre(c), QStringLiteral("Nach Hinten"));
    EXPECT_EQ(Instruments(sheet), (std::vector<TQDElement*>{c, a, b}));
    EXPECT_EQ(stacked(), Instruments(sheet));
    EXPECT_EQ(At(overlap), EditCompOf(b));

    // b begins at 60 and c at 70, so the point (52, 52) belongs to a alone, even though a lies
    // under b.
    MenuCommand(a->pos() + QPoint(2, 2), QStringLiteral("Nach Vorne"));
    EXPECT_EQ(Instruments(sheet), (std::vector<TQDElement*>{c, b, a}));
    EXPECT_EQ(stacked(), Instruments(sheet));
    EXPECT_EQ(At(overlap), EditCompOf(a));
    // The panel still covers every instrument.
    EXPECT_EQ(sheet.ElementParent()->children().last(), Panel());
}

TEST_F(EditModeTest, DeletingLeavesNothingPointingAtTheInstruments) {
    TTerminal terminal;
    SetChannelCore(&terminal);
    TQDNumericDisp* a = Add(20, 20);
    TQDNumericDisp* b = Add(20, 120);
    TQDNumericDisp* keep = Add(300, 20);
    a->SetSource("#5");
    b->SetSource("#5+#6");
    keep->SetSource("#5");
    // The dependencies are built from the sources set above: channel 5 gets all three displays,
    // channel 6 only b.
    RebuildDependencies(terminal, SheetHosts());
    ASSERT_EQ(terminal.Channel(5).Dependents.Count(), 3);

    // A QPointer turns null when its object is destroyed, so it can be asked after the deletion
    // where a plain pointer could not.
    const QPointer<TQDElement> gone[] = {a, b};
    Click(Centre(a));
    Click(Centre(b), Qt::ControlModifier);
    // Ctrl with the right button opens the menu without giving up the mark on b, so the command
    // applies to both.
    Click(Centre(a), Qt::ControlModifier, Qt::RightButton);
    const int hidesBefore = Hides;
    for (QAction* action : RunSheet->InstrumentMenu()->actions())
        if (action->text() == QStringLiteral("Löschen"))
            action->trigger();

    EXPECT_GT(Hides, hidesBefore);
    for (const auto& element : gone)
        EXPECT_TRUE(element.isNull());
    EXPECT_EQ(Instruments(*CurrentSheet()), std::vector<TQDElement*>{keep});
    EXPECT_EQ(Panel()->EditComponentsList(), std::vector<TEditComp*>{EditCompOf(keep)});
    EXPECT_EQ(QtyMarked(), 0);
    EXPECT_TRUE(Panel()->findChildren<TMarkFrame*>().isEmpty());
    EXPECT_EQ(RightClicked(), nullptr);
    EXPECT_EQ(terminal.Channel(5).Dependents.Count(), 1);
    EXPECT_EQ(terminal.Channel(6).Dependents.Count(), 0);
    EXPECT_EQ(terminal.DisplayList.Count(), 1);

    // The Delete key does the same; with nothing marked it does nothing.
    Click(Centre(keep));
    Key(Qt::Key_Delete);
    EXPECT_TRUE(CurrentSheet()->Elements.empty());
    Key(Qt::Key_Delete);
    // The terminal lives on this function's stack, so the core must let go of it before the
    // function returns.
    SetChannelCore(nullptr);
}

TEST_F(EditModeTest, ASheetChangeDropsTheMarksAndRealignsTheNewSheet) {
    TQDNumericDisp* a = Add(20, 20);
    Click(Centre(a));
    RunSheet->TabLeiste()->AddTab();
    RunSheet->TabLeiste()->SelectTab(1);
    EXPECT_EQ(QtyMarked(), 0);
    // Edit mode stays on across the change, so the new instrument gets its handle on the second
    // sheet's panel, not on the first's.
    TQDNumericDisp* b = Add(40, 40);
    EXPECT_EQ(EditCompOf(b)->Panel(), SheetAt(1)->EditPanel());
    EXPECT_TRUE(SheetAt(1)->EditPanel()->isVisibleTo(SheetAt(1)));
}

TEST_F(EditModeTest, AMarkedInstrumentAtTheSheetsEndScrollsIntoViewWithItsWholeFrame) {
    // One inside the visible 800 x 579 whose frame reaches past it, one beyond it on both axes.
    TSheet* sheet = CurrentSheet();
    // The first ends at 528 + 50 = 578, inside the 579 visible rows, but its frame needs three
    // more and reaches 581. The canvas must therefore grow for the frame, not just for the
    // instrument.
    for (const QRect bounds : {QRect(20, 528, 200, 50), QRect(900, 700, 200, 50)}) {
        SCOPED_TRACE(bounds.y());
        TQDNumericDisp* display = Add(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        Click(Centre(display));
        const QWidget* frame = MarkFrameOf(EditCompOf(display));
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(Panel()->rect().contains(frame->geometry()));
        EXPECT_TRUE(sheet->ElementParent()->rect().contains(frame->geometry()));

        // Scrolled to the end, the frame's last pixels are on screen.
        sheet->horizontalScrollBar()->setValue(sheet->horizontalScrollBar()->maximum());
        sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->maximum());
        const QPoint corner = frame->mapTo(sheet->viewport(), frame->rect().bottomRight());
        EXPECT_TRUE(sheet->viewport()->rect().contains(corner));
        FreeElement(display);
    }
}
