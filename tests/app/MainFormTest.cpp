#include "app/MainForm.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QLabel* FindLabel(const TMainForm& form, const QString& text) {
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->text() == text)
            return label;
    return nullptr;
}

TEST(MainForm, ShowsTheConnectedStateWithItsColours) {
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), "Quindra");
    QLabel* status = FindLabel(form, "Getrennt");
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->palette().color(QPalette::Window), QColor(192, 192, 192));

    ASSERT_TRUE(form.Terminal().Connect()); // no interfaces: connects at once
    EXPECT_EQ(status->text(), "Verbunden");
    EXPECT_EQ(status->palette().color(QPalette::Window), QColor(0, 255, 0));
    form.Terminal().Disconnect();
    EXPECT_EQ(status->text(), "Getrennt");
}

} // namespace
