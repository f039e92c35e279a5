#include "AppFixture.h"

#include "instruments/base/QDElement.h"
#include "project/FileLoader.h"
#include "sheets/Sheet.h"

#include <QMessageBox>

namespace {

// Instruments on the current sheet; sub-elements are written with their owner.
std::size_t Instruments() {
    std::size_t count = 0;
    for (const TQDElement* element : CurrentSheet()->Elements)
        count += element->SubElement ? 0 : 1;
    return count;
}

// The instrument menus add nothing that would take the project beyond the sections a load
// reads back; the user is told why.
TEST_F(AppTest, TheMenusAddNoInstrumentBeyondTheSectionLimit) {
    const TProjectSectionLimitForTest limit(3); // general, sheet and one instrument
    Form->AddInstrument(0);
    ASSERT_EQ(Instruments(), 1u);
    EXPECT_EQ(Form->findChild<QMessageBox*>(), nullptr);
    Form->AddInstrument(0);
    EXPECT_EQ(Instruments(), 1u);
    auto* box = Form->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->text().contains(QStringLiteral("Höchstzahl"))) << box->text().toStdString();
}

} // namespace
