/*
 * Loads Qt's German base translation and installs it for the application.
 */
#include "QtGerman.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallQtGermanTexts(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    // Qt's own dialogs speak German along with the program.
    if (!translator->load(QStringLiteral("qtbase_de"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        // Installing is tried only after a successful load; on either failure the translator is
        // deleted instead of staying behind as a child of app.
        delete translator;
        return nullptr;
    }
    return translator;
}
