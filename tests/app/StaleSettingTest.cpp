#include "AppFixture.h"

#include <QComboBox>

#include <chrono>

namespace {

// "Werte veraltet nach" beside "Werte löschen": the box shows the project's setting and
// changes it, and the channel core follows.
class StaleSettingTest : public AppTest {
protected:
    void TearDown() override {
        Settings().SetStaleAfter(0);
        AppTest::TearDown();
    }
};

TEST_F(StaleSettingTest, TheBoxShowsAndChangesTheSetting) {
    QComboBox* box = Form->ComboStale;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->currentText(), "aus");
    EXPECT_EQ(box->itemText(box->count() - 1), "1 h");
    EXPECT_EQ(Form->Terminal().GetStaleAfter(), std::chrono::milliseconds(0));

    box->setCurrentIndex(box->findData(300));
    EXPECT_EQ(box->currentText(), "5 min");
    EXPECT_EQ(Settings().StaleAfter(), 300);
    EXPECT_EQ(Form->Terminal().GetStaleAfter(), std::chrono::seconds(300));
    EXPECT_TRUE(ProjectModified());

    // A time from a file that the box does not offer is added in its place.
    Settings().SetStaleAfter(90);
    EXPECT_EQ(box->currentText(), "90 s");
    EXPECT_EQ(box->itemData(box->currentIndex() - 1).toInt(), 60);
    EXPECT_EQ(Form->Terminal().GetStaleAfter(), std::chrono::seconds(90));
    Settings().SetStaleAfter(0);
    EXPECT_EQ(box->currentText(), "aus");
}

} // namespace
