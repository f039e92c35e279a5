/*
 * Offers the choice of program language and stores it when the dialog is accepted. Each entry of
 * the box carries its language code as data, which Reload uses to find the stored choice and Store
 * to read the new one.
 */
#include "SettingsDialog.h"

#include "Language.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

TSettingsDialog::TSettingsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Einstellungen"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    LanguageBox = new QComboBox(this);
    LanguageBox->setObjectName(QStringLiteral("language"));
    LanguageBox->addItem(tr("wie das System"), QString());
    // Each language is named in itself, so that a reader finds their own.
    LanguageBox->addItem(QStringLiteral("Deutsch"), LanguageCode(TLanguage::German));
    LanguageBox->addItem(QStringLiteral("English"), LanguageCode(TLanguage::English));
    form->addRow(tr("Sprache:"), LanguageBox);
    layout->addLayout(form);
    auto* note = new QLabel(tr("Die Sprache wechselt beim nächsten Start von Quindra."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TSettingsDialog::reject);
    // Store hangs on accepted alone, so Cancel leaves the stored setting untouched.
    connect(this, &QDialog::accepted, this, &TSettingsDialog::Store);
    Reload();
}

// A cancelled choice stays in the box, so a dialog that is shown again needs this call first.
void TSettingsDialog::Reload() {
    const auto stored = StoredLanguage();
    const int index = LanguageBox->findData(stored ? LanguageCode(*stored) : QString());
    // findData gives -1 for a code that is not in the list; the first entry is taken then, as -1
    // would leave the box blank.
    LanguageBox->setCurrentIndex(index < 0 ? 0 : index);
}

void TSettingsDialog::Store() {
    // When the code yields no language, the stored choice is removed rather than overwritten.
    const auto language = LanguageFromCode(LanguageBox->currentData().toString());
    if (language)
        StoreLanguage(*language);
    else
        ForgetStoredLanguage();
}
