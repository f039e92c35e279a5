/*
 * Builds a bar of five tabs without a main window and checks the placing of the tabs, their
 * selection by call and by click, and the pictures they draw. The fixture collects each
 * PageChanged signal in Changes, so a test sees both which page was chosen and that nothing was
 * reported twice.
 */
#include "app/TabBar.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class TabBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Bar.setGeometry(120, 0, 699, 30);
        for (int i = 0; i < 5; ++i)
            Bar.SetCaption(i, QStringLiteral("Seite %1").arg(i));
        Bar.Build();
        // Connected after Build, so Changes holds only what a test itself brings about.
        QObject::connect(&Bar, &TTabBar::PageChanged,
                         [this](int index) { Changes.push_back(index); });
    }
    TTabBar Bar{nullptr, 5};
    std::vector<int> Changes;
};

TEST_F(TabBarTest, ActiveTabIsWiderTallerAndFurtherLeft) {
    // Positions 2, 103, 204, ...: each tab 100 wide with one pixel between.
    EXPECT_EQ(Bar.Element(0)->geometry(), QRect(0, 0, 104, 30));
    // Inactive tab i starts at 2 + i * 101, which gives 103 for tab 1, and leaves the top 4 pixels
    // free.
    EXPECT_EQ(Bar.Element(1)->geometry(), QRect(103, 4, 100, 26));
    Bar.SelectPage(2);
    EXPECT_EQ(Bar.Element(0)->geometry(), QRect(2, 4, 100, 26));
    // The active tab grows by 2 pixels on either side and up to the top edge: 204 becomes 202, and
    // 100 x 26 becomes 104 x 30.
    EXPECT_EQ(Bar.Element(2)->geometry(), QRect(202, 0, 104, 30));
    EXPECT_TRUE(Bar.Element(2)->Active());
    EXPECT_FALSE(Bar.Element(0)->Active());
    EXPECT_EQ(Changes, std::vector<int>{2});
}

TEST_F(TabBarTest, ActiveOrOutOfRangeSelectionsDoNothing) {
    // 0 is already active, and with five tabs 5 is the first index past the end.
    for (int index : {0, 5, -1, 17})
        Bar.SelectPage(index);
    EXPECT_TRUE(Changes.empty());
    EXPECT_EQ(Bar.ActiveIndex(), 0);
}

TEST_F(TabBarTest, ClickOnAnInactiveTabSelectsIt) {
    QTest::mouseClick(Bar.Element(3), Qt::LeftButton, {}, QPoint(50, 10));
    // The second click meets a tab that is now active and must not report the page again.
    QTest::mouseClick(Bar.Element(3), Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(Changes, std::vector<int>{3});
}

TEST_F(TabBarTest, PicturesFollowTheDrawingRules) {
    const QImage& normal = Bar.Element(1)->NormalBitmap();
    ASSERT_EQ(normal.size(), QSize(100, 26));
    EXPECT_EQ(normal.pixelColor(0, 0), QColor(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(normal.pixelColor(50, 1), QColor(Qt::white));
    EXPECT_EQ(normal.pixelColor(2, 2), QColor(245, 245, 245));
    // The grey falls in two stretches, from 245 to 221 in rows 2 to 10 and from 220 to 205 in rows
    // 11 to 24; the samples sit at their ends.
    EXPECT_EQ(normal.pixelColor(2, 10), QColor(221, 221, 221));
    EXPECT_EQ(normal.pixelColor(2, 11), QColor(220, 220, 220));
    EXPECT_EQ(normal.pixelColor(2, 24), QColor(205, 205, 205));
    // Tab 1 is inactive here, yet its active picture can be read, as the tab holds both.
    const QImage& active = Bar.Element(1)->ActiveBitmap();
    ASSERT_EQ(active.size(), QSize(104, 30));
    EXPECT_EQ(active.pixelColor(0, 15), QColor(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(active.pixelColor(103, 15), QColor(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(active.pixelColor(50, 0), QColor(0x8F, 0x8F, 0x8F));
    EXPECT_EQ(active.pixelColor(50, 29), QColor(Qt::white)); // open towards the page
}

} // namespace
