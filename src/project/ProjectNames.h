#pragma once

#include <QObject>
#include <QString>

// The current project file and the names of files a project refers to. Stored names may use
// "/" or "\" as separators, whichever system wrote them.

// The full name of the current project file; empty while the project has no file.
[[nodiscard]] const QString& ProjectFileName();
// The directory of the project file with its trailing separator, or empty.
[[nodiscard]] const QString& ProjectPath();
// Names the project file and takes its directory as ProjectPath.
void SetProjectFileName(const QString& name);
// Forgets the file name; ProjectPath stays, so bare names still resolve where they did.
void ClearProjectFileName();

// True while a project file is being read.
[[nodiscard]] bool Loading();
void SetLoading(bool loading);

// Tells when a load begins (true) and ends (false), so the views can stand aside while a load
// fills them; Loading() is true during both signals.
class TLoadingNotifier : public QObject {
    Q_OBJECT

signals:
    void LoadingChanged(bool loading);
};

[[nodiscard]] TLoadingNotifier& LoadingNotifier();

// The part of name up to and including its last separator; empty when it has none.
[[nodiscard]] QString ExtractDir(const QString& name);
// The part after the last separator.
[[nodiscard]] QString ExtractFileName(const QString& name);
// The name up to, not including, its last "."; the whole name when it has none.
[[nodiscard]] QString StripExtension(const QString& name);
// A name in the project's directory becomes the bare file name; others stay as they are.
[[nodiscard]] QString RelativeName(const QString& name);
// A bare file name is taken to lie in the project's directory; others stay as they are.
[[nodiscard]] QString AbsoluteName(const QString& name);
