#include "QtGerman.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtGermanTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // The program speaks German whatever the user's locale, so its dialogs do too.
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}
