#pragma once

#include <QLineEdit>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWidget>

// A text box of an instrument that the user types into in the instrument itself, also in edit
// mode, where edit mode lays an editor over it. The instrument marks the box and takes the
// text typed there through its invokable SetInPlaceText(QString), as an edit of the project.

inline constexpr const char* InPlaceEditProperty = "inPlaceEdit";

inline void MarkInPlaceEdit(QLineEdit* box) {
    box->setProperty(InPlaceEditProperty, true);
}

// The instrument's marked box; null when it has none.
[[nodiscard]] inline QLineEdit* InPlaceEditOf(const QWidget* instrument) {
    for (QLineEdit* box : instrument->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (box->property(InPlaceEditProperty).toBool())
            return box;
    return nullptr;
}

inline void SetInPlaceText(QWidget* instrument, const QString& text) {
    QMetaObject::invokeMethod(instrument, "SetInPlaceText", Q_ARG(QString, text));
}
