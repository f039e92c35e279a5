/*
 * Looks up message texts in the Qt translation context "CoreMessage"; a text without a translation
 * comes back as its source.
 */
#include "instruments/base/CoreMessage.h"

#include "core/SystemError.h"

#include <QCoreApplication>

QString CoreMessage(const std::string& source) {
    return QCoreApplication::translate("CoreMessage", source.c_str());
}

QString SystemErrorMessage(int error) {
    const char* source = SystemErrorSource(error);
    const QString text = QCoreApplication::translate("CoreMessage", source);
    // Filling in the number without a placeholder would make Qt print a warning.
    return text.contains(QLatin1String("%1")) ? text.arg(error) : text;
}
