#pragma once

#include <QObject>

// Whether the project holds changes that its file does not: the mark behind the "*" in the
// caption and the question before a project is dropped. Every change to what a project file
// keeps ends in MarkProjectModified (instrument setters through EditChanged, new and freed
// instruments, sheets, backgrounds, interfaces, general settings); values that stream in and
// switching views do not. Main thread only.

[[nodiscard]] bool ProjectModified();
// A change to the project; ignored while a project is being loaded, since loading builds the
// project the file describes.
void MarkProjectModified();
// Cleared when the project and its file agree again (new, loaded, saved); set when a load
// could not take everything from its file.
void SetProjectModified(bool modified);

// Tells whoever shows the mark (the caption) that it changed.
class TProjectModifiedNotifier : public QObject {
    Q_OBJECT

signals:
    void Changed(bool modified);
};

[[nodiscard]] TProjectModifiedNotifier& ProjectModifiedNotifier();
