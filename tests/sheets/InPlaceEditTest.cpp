#include "EditModeFixture.h"

#include "instruments/text/QDStringSend.h"
#include "project/ProjectModified.h"
#include "sheets/EditPanel.h"

#include <QLineEdit>
#include <QPointer>

namespace {

// A string send's text is typed in the instrument itself also in edit mode: a click on its box
// opens an editor there whose keys are text, not edit-mode commands.
TEST_F(EditModeTest, AStringSendsTextIsTypedOverItsHandleInEditMode) {
    RunSheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(RunSheet.get()));
    QPointer<TQDStringSend> send = new TQDStringSend(CurrentSheet());
    send->SetLeft(100);
    send->SetTop(100);
    send->SetEditText("alt");
    SetProjectModified(false);
    QCoreApplication::processEvents();
    TEditComp* handle = EditCompOf(send);
    ASSERT_NE(handle, nullptr);

    Click(QPoint(100 + send->width() - 10, 100 + 3)); // the frame: marks, opens nothing
    EXPECT_EQ(handle->findChild<QLineEdit*>(), nullptr);
    const QPoint box = send->EditWidget()->mapTo(send.data(), QPoint(5, 5)) + send->pos();
    Click(box);
    EXPECT_EQ(QtyMarked(), 1);
    auto* editor = handle->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "alt");
    EXPECT_TRUE(editor->hasFocus());
    editor->selectAll();
    QTest::keyClicks(editor, "Hallo");
    QTest::keyClick(editor, Qt::Key_Left);
    QTest::keyClick(editor, Qt::Key_Delete); // a key of the text, not "delete the instrument"
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_FALSE(send.isNull());
    EXPECT_EQ(send->GetEditText(), "Hall");
    EXPECT_TRUE(ProjectModified());
    SetProjectModified(false);
}

} // namespace
