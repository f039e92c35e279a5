#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QLocale;
class QTranslator;

// The language of the program's words. German is the source language of every text; English
// comes from the translation compiled into the resources. Numbers follow the locale either way.
enum class TLanguage { German, English };

// "de" or "en"; anything else is no language.
std::optional<TLanguage> LanguageFromCode(const QString& code);
QString LanguageCode(TLanguage language);
// German for a German locale, English for any other.
TLanguage LanguageOfLocale(const QLocale& locale);

// "--lang de|en" (also "--lang=en" and "-lang en") is taken off the arguments here, so that
// the rest of the command line reads as without it.
struct TLanguageOption {
    bool Given = false;
    QString Value;    // as given
    QStringList Rest; // the arguments without the option
};
TLanguageOption TakeLanguageOption(const QStringList& arguments);

// The choice remembered for this user, if any; never part of a project.
std::optional<TLanguage> StoredLanguage();
void StoreLanguage(TLanguage language);
void ForgetStoredLanguage();

// The command line's choice, else the remembered one, else the locale's.
TLanguage ChooseLanguage(std::optional<TLanguage> commandLine, const QLocale& locale);

// Installs the translators for `language` into the application: our English texts, or Qt's
// German texts for its own dialogs. Remove them again with RemoveLanguage.
class TInstalledLanguage {
public:
    TInstalledLanguage() = default;
    TInstalledLanguage(const TInstalledLanguage&) = delete;
    TInstalledLanguage& operator=(const TInstalledLanguage&) = delete;
    ~TInstalledLanguage();

    // False when the language's translation could not be loaded.
    bool Install(TLanguage language);
    void Remove();

private:
    QTranslator* Translator = nullptr;
};
