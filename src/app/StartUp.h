#pragma once

#include <QStringList>

class TMainForm;

// Creates every view, global object and registration of the program in its fixed order and
// ends on the page "Bearbeiten". `arguments` (without the program name) are processed by
// SecondInit at the first idle moment.
void StartUp(TMainForm& form, const QStringList& arguments);
// Runs once: re-aligns the current sheet and processes the command line.
void SecondInit(TMainForm& form, const QStringList& arguments);
// "Segoe UI", "Arial", "Lucida Console" and "Arial Unicode MS" onto installed families.
void InstallFontSubstitutions();
