#include "PropertyDialogs.h"

#include "instruments/GuiColor.h"
#include "project/FontConvert.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>

TPropertyDialogs StandardPropertyDialogs() {
    TPropertyDialogs dialogs;
    dialogs.PickColor = [](TColor initial, QWidget* parent) -> std::optional<TColor> {
        const QColor chosen = QColorDialog::getColor(ToQColor(initial), parent);
        if (!chosen.isValid())
            return std::nullopt;
        return FromQColor(chosen);
    };
    dialogs.PickFont = [](const TFontDesc& initial, QWidget* parent) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, ToQFont(initial), parent);
        return ok ? FromQFont(chosen, initial.Color) : initial;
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
