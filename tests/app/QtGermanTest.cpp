/*
 * Checks that standard Qt dialogs and menus show German texts once the translator is installed.
 * The fixture installs it before each test and takes it away afterwards, so other tests in the
 * same program keep their language. The tests build real widgets and compare their button and menu
 * texts after removing the shortcut marks.
 */
#include "app/QtGerman.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt's German texts for the duration of one test.
class QtGermanTest : public ::testing::Test {
protected:
    void SetUp() override {
        Translator = InstallQtGermanTexts(*QCoreApplication::instance());
        ASSERT_NE(Translator, nullptr) << "Qt's German translation is not installed";
    }
    void TearDown() override {
        // The translator is taken out of the application before it is deleted. Both steps also
        // accept the null pointer that remains when the set-up failed.
        QCoreApplication::removeTranslator(Translator);
        delete Translator;
    }
    // Button texts may carry an & before the shortcut letter, so "&Ja" becomes "Ja".
    static QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

    QTranslator* Translator = nullptr;
};

TEST_F(QtGermanTest, MessageBoxButtonsAreGerman) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quindra"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Save | QMessageBox::Discard |
                        QMessageBox::Cancel);
    box.show();
    const struct {
        QMessageBox::StandardButton Button;
        const char* Text;
    } cases[] = {
        {QMessageBox::Yes, "Ja"},           {QMessageBox::No, "Nein"},
        {QMessageBox::Save, "Speichern"},   {QMessageBox::Discard, "Verwerfen"},
        {QMessageBox::Cancel, "Abbrechen"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(box.button(c.Button), nullptr);
        EXPECT_EQ(Plain(box.button(c.Button)->text()).toStdString(), c.Text);
    }
}

TEST_F(QtGermanTest, FileDialogAndEditMenuAreGerman) {
    QFileDialog dialog(nullptr, QStringLiteral("Öffnen"));
    // A native dialog belongs to the platform and has no Qt button box to look into.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.show();
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    EXPECT_EQ(Plain(buttons->button(QDialogButtonBox::Cancel)->text()).toStdString(), "Abbrechen");
    EXPECT_EQ(Plain(buttons->button(QDialogButtonBox::Open)->text()).toStdString(), "Öffnen");
    // The same button box serves both modes. Switching the mode replaces Open by Save, so Save is
    // looked up only now.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(Plain(buttons->button(QDialogButtonBox::Save)->text()).toStdString(), "Speichern");

    QLineEdit edit;
    // The caller owns this menu, hence the smart pointer.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // An entry may hold its key after a tab, as in "Einfügen", tab, "Ctrl+V"; only the part before
    // the tab is kept.
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts.append(Plain(action->text()).section(QLatin1Char('\t'), 0, 0));
    EXPECT_TRUE(texts.contains(QStringLiteral("Einfügen"))) << texts.join(',').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Alles auswählen"))) << texts.join(',').toStdString();
}

} // namespace
