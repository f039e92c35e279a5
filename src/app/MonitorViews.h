#pragma once

class TMainForm;

// Puts the interface sheet, the terminal, the console and the channel list into their places in
// the main window and connects them to its controls, its channel table and its ports.
void InstallMonitorViews(TMainForm& form);
