/*
 * Keeps the current project's name, directory and loading flag as shared state, and converts file
 * names against that directory. SetProjectFileName derives the directory from the name, and
 * RelativeName and AbsoluteName then rely on it.
 */
#include "ProjectNames.h"

#include <algorithm>
#include <utility>

namespace {

QString GFileName;
QString GPath;
bool GLoading = false;

qsizetype LastSeparator(const QString& name) {
    // A missing separator gives -1, so callers adding 1 get 0: an empty directory and the whole
    // name as file name.
    return std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
}

} // namespace

const QString& ProjectFileName() {
    return GFileName;
}

const QString& ProjectPath() {
    return GPath;
}

void SetProjectFileName(const QString& name) {
    GFileName = name;
    GPath = ExtractDir(name);
}

void ClearProjectFileName() {
    GFileName.clear();
}

bool Loading() {
    return GLoading;
}

void SetLoading(bool loading) {
    if (loading == GLoading)
        return;
    // At the end the views come back while Loading() still holds, so what their return sets
    // off counts as part of the load.
    if (loading)
        GLoading = true;
    emit LoadingNotifier().LoadingChanged(loading);
    GLoading = loading;
}

TLoadingNotifier& LoadingNotifier() {
    static TLoadingNotifier notifier;
    return notifier;
}

QString ExtractDir(const QString& name) {
    return name.left(LastSeparator(name) + 1);
}

QString ExtractFileName(const QString& name) {
    return name.mid(LastSeparator(name) + 1);
}

QString StripExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString RelativeName(const QString& name) {
    const QString dir = ExtractDir(name);
    // Directories must be equal as text: under "/p/", "/p/a.txt" becomes "a.txt", but "/p/s/a.txt"
    // stays whole.
    return dir == GPath ? name.mid(dir.size()) : name;
}

QString AbsoluteName(const QString& name) {
    if (name.isEmpty() || !ExtractDir(name).isEmpty())
        return name;
    return GPath + name;
}
