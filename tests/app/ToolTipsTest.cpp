#include "AppFixture.h"
#include "app/IconButton.h"
#include "app/RibbonButton.h"
#include "instruments/InstrumentKinds.h"
#include "properties/PropertyEntry.h"
#include "properties/PropertyForm.h"

#include <algorithm>
#include <cstddef>

namespace {

using ToolTipsTest = AppTest;

// Every button of every ribbon page and every property row of every kind (and of the sheet
// background) says in a tooltip what it does; only separator lines have nothing to say.
TEST_F(ToolTipsTest, EveryRibbonButtonAndEveryPropertyRowSaysWhatItDoes) {
    const auto ribbon = Form->findChildren<TRibbonButton*>();
    EXPECT_GE(ribbon.size(), 20);
    for (const TRibbonButton* button : ribbon)
        EXPECT_FALSE(button->toolTip().trimmed().isEmpty()) << button->Caption().toStdString();
    for (const TIconButton* button : Form->findChildren<TIconButton*>())
        EXPECT_FALSE(button->toolTip().trimmed().isEmpty());

    const TPropertyForm* form = TPropertyEditor::Form();
    ASSERT_NE(form, nullptr);
    const auto kindsWithRows =
        std::count_if(InstrumentKinds().begin(), InstrumentKinds().end(),
                      [](const auto& kind) { return kind.Listing != nullptr; });
    EXPECT_EQ(form->Listings().size(), static_cast<std::size_t>(kindsWithRows) + 1);
    for (const auto& listing : form->Listings()) {
        for (const TEEEintrag* row : listing->Rows()) {
            if (row->Row().Kind == TRowKind::Linie)
                continue;
            EXPECT_FALSE(row->toolTip().trimmed().isEmpty())
                << listing->Data().Name << ": " << row->Row().Caption;
        }
    }
}

} // namespace
