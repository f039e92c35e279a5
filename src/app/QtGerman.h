#pragma once

class QCoreApplication;
class QTranslator;

// Loads Qt's German texts for its own dialogs, buttons and context menus, from Qt's
// translation directory. Returns the installed translator (owned by app), or null when the
// translation is not installed; then those texts stay English.
QTranslator* InstallQtGermanTexts(QCoreApplication& app);
