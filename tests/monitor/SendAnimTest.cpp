/*
 * Checks the bar that ShowSendResult() slides over an instrument: its start, colour and path, and
 * how it ends. One test lets the animation run out, the other deletes the parent first. QPointers
 * turn null when their object is destroyed, which makes both endings visible.
 */
#include "monitor/SendAnim.h"
#include "support/WaitFor.h"

#include <QMoveEvent>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Remembers where a widget was last moved to.
class TMoveLog : public QObject {
public:
    int LastX = -1;
    int Moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move) {
            LastX = static_cast<QMoveEvent*>(event)->pos().x();
            ++Moves;
        }
        // Passing the event on leaves the bar's own handling unchanged.
        return QObject::eventFilter(watched, event);
    }
};

TEST(SendAnim, BarSlidesAcrossAndFreesItself) {
    QWidget instrument;
    instrument.resize(200, 50);
    instrument.show(); // moves of a visible widget are reported at once
    QPointer<TAnim> anim = ShowSendResult(&instrument, TSendResult::Sent, 6, instrument.width());
    QPointer<QWidget> bar = anim->Bar();
    EXPECT_EQ(bar->geometry(), QRect(120, 0, 40, 6));
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(0, 128, 0));

    TMoveLog log;
    // Installed after the bar has its starting place, so only the slide is counted.
    bar->installEventFilter(&log);
    ASSERT_TRUE(WaitFor([&] { return anim.isNull() && bar.isNull(); }));
    EXPECT_EQ(log.Moves, 6);
    // From 120 to 198 in six moves is 13 pixels a move on average; 2 pixels of the bar are still
    // inside the 200 wide parent.
    EXPECT_EQ(log.LastX, 198);
}

TEST(SendAnim, IndicatorsAnimateIndependentlyAndDieWithTheirParent) {
    // On the heap, so that the test can delete it while both animations still exist.
    auto* instrument = new QWidget;
    instrument->resize(300, 50);
    QPointer<TAnim> first = ShowSendResult(instrument, TSendResult::NotSent, 6, 300);
    QPointer<TAnim> second = ShowSendResult(instrument, TSendResult::Invalid, 6, 300);
    EXPECT_NE(first->Bar(), second->Bar());
    EXPECT_EQ(first->Bar()->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(second->Bar()->palette().color(QPalette::Window), QColor(255, 0, 0));
    delete instrument;
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

} // namespace
