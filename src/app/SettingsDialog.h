#pragma once

#include <QDialog>

class QComboBox;

// The user's own settings, kept per user outside any project: for now the language of the
// program, which takes effect at the next start.
class TSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSettingsDialog(QWidget* parent);

    // Shows what is stored now.
    void Reload();
    // Stores the choice: a language, or none to follow the system's.
    void Store();

    QComboBox* LanguageBox = nullptr;
};
