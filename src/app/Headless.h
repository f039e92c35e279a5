#pragma once

#include <QStringList>

class TMainForm;

// A run without a display, for a small computer that logs a board day and night: the
// project's interfaces, formulas, recorders and forwarding run on a window that is never
// shown, and every event becomes one line on standard output.

// True when the command line (without the program name) holds "--headless".
bool HeadlessRequested(const QStringList& arguments);
// Chooses the platform that needs no display; call before the application object exists.
void PrepareHeadless();
// Opens the project named in `arguments`, connects, and reports until SIGTERM or SIGINT, then
// disconnects so every recorder closes its file. Returns the exit status: 0 after a signal,
// non-zero when the project cannot be opened, would ask a question, or does not connect.
int RunHeadless(TMainForm& form, const QStringList& arguments);
