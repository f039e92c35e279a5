/*
 * Settles which of two languages the program's words appear in and puts the matching translator
 * into the application. TakeLanguageOption splits the switch off the command line, and
 * ChooseLanguage weighs an explicit choice against the stored one and the locale. Setting and
 * switch use the same two codes, which LanguageFromCode reads and LanguageCode writes.
 * TInstalledLanguage holds at most one translator at a time.
 */
#include "Language.h"

#include "QtGerman.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace {

const char* const LanguageKey = "language";

QSettings UserSettings() {
    return QSettings(QStringLiteral("Quindra"), QStringLiteral("Quindra"));
}

} // namespace

std::optional<TLanguage> LanguageFromCode(const QString& code) {
    if (code == QLatin1String("de"))
        return TLanguage::German;
    if (code == QLatin1String("en"))
        return TLanguage::English;
    return std::nullopt;
}

QString LanguageCode(TLanguage language) {
    return language == TLanguage::German ? QStringLiteral("de") : QStringLiteral("en");
}

TLanguage LanguageOfLocale(const QLocale& locale) {
    return locale.language() == QLocale::German ? TLanguage::German : TLanguage::English;
}

TLanguageOption TakeLanguageOption(const QStringList& arguments) {
    TLanguageOption option;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--lang") || argument == QLatin1String("-lang")) {
            option.Given = true;
            // Stepping the index takes the value out of Rest: in `-lang en file`, i goes from 0 to
            // 1 and only `file` is kept. A switch in last place sets Given and leaves Value empty.
            if (i + 1 < arguments.size())
                option.Value = arguments[++i];
            continue;
        }
        if (argument.startsWith(QLatin1String("--lang=")) ||
            argument.startsWith(QLatin1String("-lang="))) {
            option.Given = true;
            option.Value = argument.section(QLatin1Char('='), 1);
            continue;
        }
        option.Rest.append(argument);
    }
    return option;
}

std::optional<TLanguage> StoredLanguage() {
    // A missing key reads as an empty string, which is no code, so the locale decides.
    return LanguageFromCode(UserSettings().value(QLatin1String(LanguageKey)).toString());
}

void StoreLanguage(TLanguage language) {
    UserSettings().setValue(QLatin1String(LanguageKey), LanguageCode(language));
}

void ForgetStoredLanguage() {
    UserSettings().remove(QLatin1String(LanguageKey));
}

TLanguage ChooseLanguage(std::optional<TLanguage> commandLine, const QLocale& locale) {
    if (commandLine)
        return *commandLine;
    if (const auto stored = StoredLanguage())
        return *stored;
    return LanguageOfLocale(locale);
}

TInstalledLanguage::~TInstalledLanguage() {
    Remove();
}

bool TInstalledLanguage::Install(TLanguage language) {
    // The old translator goes first, so a failed install leaves none.
    Remove();
    auto* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    if (language == TLanguage::German) {
        Translator = InstallQtGermanTexts(*app);
        return Translator != nullptr;
    }
    // Qt's own texts are English already; only ours need a translation.
    auto* translator = new QTranslator(app);
    if (!translator->load(QStringLiteral(":/i18n/quindra_en.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    Translator = translator;
    return true;
}

void TInstalledLanguage::Remove() {
    if (Translator == nullptr)
        return;
    // Needs the application object alive: as parent of the English translator it would delete it
    // too.
    QCoreApplication::removeTranslator(Translator);
    delete Translator;
    Translator = nullptr;
}
