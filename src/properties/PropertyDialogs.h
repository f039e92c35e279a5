#pragma once

#include "core/Color.h"
#include "project/FontDesc.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What a file row asks its dialog for.
struct TFileRequest {
    QString Title;
    QString Filter; // in Qt's form, empty for all files
    QString Directory;
    bool Save = false; // a save dialog; otherwise the file must exist
};

// The modal dialogs and the message box of the property panel. They default to Qt's own;
// tests put in functions that answer at once.
struct TPropertyDialogs {
    // The chosen colour, or nothing when the dialog was cancelled.
    std::function<std::optional<TColor>(TColor initial, QWidget* parent)> PickColor;
    // The dialog's font once it has closed: the chosen one, or `initial` when cancelled.
    std::function<TFontDesc(const TFontDesc& initial, QWidget* parent)> PickFont;
    // The chosen file's full name, or nothing when the dialog was cancelled.
    std::function<std::optional<QString>(const TFileRequest& request, QWidget* parent)> PickFile;
    std::function<void(const QString& text, QWidget* parent)> ShowMessage;
};

TPropertyDialogs StandardPropertyDialogs();

class QFont;

// The font the font dialog is handed: the family actually drawn, because the dialog does not
// follow substitutions and would preselect an unrelated family for "Segoe UI"; the size in
// points, the only unit the dialog offers.
QFont FontForDialog(const TFontDesc& font);
// The dialog's answer as a project font. What the user left as it was handed keeps the
// project's own form: the family name as written (such as "Segoe UI") and a size in pixels.
TFontDesc FontFromDialog(const QFont& chosen, const TFontDesc& initial);
