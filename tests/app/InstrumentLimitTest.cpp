#include "AppFixture.h"

#include "project/FileLoader.h"
#include "sheets/Sheet.h"

#include <QMessageBox>

namespace {

// The instrument menus add nothing that would take the project beyond the sections a load
// reads back; the user is told why.
TEST_F(AppTest, TheMenusAddNoInstrumentBeyondTheSectionLimit) {
    const TProjectSectionLimitForTest limit(3); // general, sheet and one instrument
    Form->AddInstrument(0);
    ASSERT_EQ(CurrentSheet()->Elements.size(), 1u);
    EXPECT_EQ(Form->findChild<QMessageBox*>(), nullptr);
    Form->AddInstrument(0);
    EXPECT_EQ(CurrentSheet()->Elements.size(), 1u);
    auto* box = Form->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Höchstzahl"))) << box->text().toStdString();
}

} // namespace
