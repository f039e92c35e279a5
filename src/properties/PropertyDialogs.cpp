/*
 * Supplies the Qt dialogs behind the property rows as a set of functions and converts fonts on
 * their way in and out. A cancelled colour or file dialog returns no value, while a cancelled font
 * dialog returns the font it was given. FontFromDialog calls FontForDialog again to learn what the
 * dialog started with, so a change to that conversion affects both directions.
 */
#include "PropertyDialogs.h"

#include "instruments/base/GuiColor.h"
#include "project/FontConvert.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QMessageBox>

#include <algorithm>

TPropertyDialogs StandardPropertyDialogs() {
    TPropertyDialogs dialogs;
    dialogs.PickColor = [](TColor initial, QWidget* parent) -> std::optional<TColor> {
        const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
        // QColorDialog reports a cancel as an invalid colour.
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    };
    dialogs.PickFont = [](const TFontDesc& initial, QWidget* parent) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, FontForDialog(initial), parent);
        // TEEEFont::PickFont writes the result in either case, so a cancel has to give back the
        // initial font unchanged.
        return ok ? FontFromDialog(chosen, initial) : initial;
    };
    dialogs.PickFile = [](const TFileRequest& request, QWidget* parent) -> std::optional<QString> {
        const QString name = request.Save
                                 ? QFileDialog::getSaveFileName(parent, request.Title,
                                                                request.Directory, request.Filter)
                                 : QFileDialog::getOpenFileName(parent, request.Title,
                                                                request.Directory, request.Filter);
        if (name.isEmpty())
            return std::nullopt;
        return name;
    };
    dialogs.ShowMessage = [](const QString& text, QWidget* parent) {
        QMessageBox::information(parent, QString(), text);
    };
    return dialogs;
}

QFont FontForDialog(const TFontDesc& font) {
    QFont result = ToQFont(font);
    // Taken before the family is replaced, so style and size are those of the font as it was
    // stored.
    const QFontInfo drawn(result);
    result.setFamily(drawn.family());
    // Also the style by its own name: the dialog knows no "Normal" in a family whose regular
    // face is called "Book" and would preselect its first style instead.
    result.setStyleName(drawn.styleName());
    // pointSize() is -1 for a font sized in pixels, and setPointSize accepts only values above
    // zero.
    if (result.pointSize() <= 0)
        result.setPointSize(std::max(1, drawn.pointSize()));
    return result;
}

TFontDesc FontFromDialog(const QFont& chosen, const TFontDesc& initial) {
    const QFont handed = FontForDialog(initial);
    TFontDesc result = FromQFont(chosen, initial.Color);
    if (chosen.family() == handed.family())
        result.Name = initial.Name;
    // An unchanged size keeps its stored form: -16 at 96 dots per inch reaches the dialog as 12
    // points, and if 12 comes back, -16 is kept. The family test above likewise preserves a stored
    // name that is drawn with a substitute.
    if (chosen.pointSize() == handed.pointSize())
        result.Size = initial.Size;
    return result;
}
