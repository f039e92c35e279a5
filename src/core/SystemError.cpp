/*
 * Turns errno values into German messages in two steps. A switch picks a literal that is also the
 * key for translation, and a second function fills in the number for callers who want finished
 * text. A new error needs only a new case, since both functions draw on the same switch.
 */
#include "core/SystemError.h"

#include "core/TranslateNoop.h"

#include <cerrno>

// Each result is a string literal, so callers may keep the pointer and must not free it.
// QT_TRANSLATE_NOOP only marks the text for the translation tools; it translates nothing here.
const char* SystemErrorSource(int error) {
    switch (error) {
    case ENOSPC:
        return QT_TRANSLATE_NOOP("CoreMessage", "Datenträger voll");
    case EDQUOT:
        return QT_TRANSLATE_NOOP("CoreMessage", "Speicherkontingent erschöpft");
    case EFBIG:
        return QT_TRANSLATE_NOOP("CoreMessage", "Datei zu groß");
    case EROFS:
        return QT_TRANSLATE_NOOP("CoreMessage", "Schreibgeschützt");
    case EACCES:
    case EPERM:
        return QT_TRANSLATE_NOOP("CoreMessage", "Zugriff verweigert");
    case ENOENT:
        return QT_TRANSLATE_NOOP("CoreMessage", "Datei oder Verzeichnis nicht vorhanden");
    case ENOTDIR:
        return QT_TRANSLATE_NOOP("CoreMessage", "Ein Teil des Pfades ist kein Verzeichnis");
    case EISDIR:
        return QT_TRANSLATE_NOOP("CoreMessage", "Ist ein Verzeichnis");
    case EEXIST:
        return QT_TRANSLATE_NOOP("CoreMessage", "Datei existiert bereits");
    case ENAMETOOLONG:
        return QT_TRANSLATE_NOOP("CoreMessage", "Dateiname zu lang");
    case ELOOP:
        return QT_TRANSLATE_NOOP("CoreMessage", "Zu viele symbolische Verknüpfungen");
    case EMFILE:
    case ENFILE:
        return QT_TRANSLATE_NOOP("CoreMessage", "Zu viele offene Dateien");
    case EIO:
        return QT_TRANSLATE_NOOP("CoreMessage", "Ein-/Ausgabefehler");
    case EBUSY:
        return QT_TRANSLATE_NOOP("CoreMessage", "Gerät oder Ressource belegt");
    case ETXTBSY:
        return QT_TRANSLATE_NOOP("CoreMessage", "Datei wird gerade benutzt");
    case ENXIO:
        return QT_TRANSLATE_NOOP("CoreMessage", "Gerät oder Adresse nicht vorhanden");
    case ENODEV:
        return QT_TRANSLATE_NOOP("CoreMessage", "Gerät nicht vorhanden");
    case ENOTTY:
        return QT_TRANSLATE_NOOP("CoreMessage", "Kein Terminal");
    case ENOMEM:
        return QT_TRANSLATE_NOOP("CoreMessage", "Nicht genügend Speicher");
    // EWOULDBLOCK has the same value as EAGAIN on Linux, so a case of its own would be a duplicate
    // label there and not compile.
    case EAGAIN:
        return QT_TRANSLATE_NOOP("CoreMessage", "Vorübergehend nicht verfügbar");
    case EINVAL:
        return QT_TRANSLATE_NOOP("CoreMessage", "Ungültiges Argument");
    case ESTALE:
        return QT_TRANSLATE_NOOP("CoreMessage", "Veraltete Dateizugriffsnummer");
    case EXDEV:
        return QT_TRANSLATE_NOOP("CoreMessage", "Verschiebung über Dateisystemgrenzen");
    // The placeholder stays in the text, so a translation can put the number where its language
    // needs it.
    default:
        return QT_TRANSLATE_NOOP("CoreMessage", "Systemfehler %1");
    }
}

std::string SystemErrorText(int error) {
    std::string text = SystemErrorSource(error);
    // Only the default text holds "%1": an unlisted 9999 becomes "Systemfehler 9999", while ENOSPC
    // passes through unchanged.
    if (const std::size_t at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, std::to_string(error));
    return text;
}
