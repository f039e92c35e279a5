#include "core/SystemError.h"

#include <cerrno>

std::string SystemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return "Datenträger voll";
    case EDQUOT:
        return "Speicherkontingent erschöpft";
    case EFBIG:
        return "Datei zu groß";
    case EROFS:
        return "Schreibgeschützt";
    case EACCES:
    case EPERM:
        return "Zugriff verweigert";
    case ENOENT:
        return "Datei oder Verzeichnis nicht vorhanden";
    case ENOTDIR:
        return "Ein Teil des Pfades ist kein Verzeichnis";
    case EISDIR:
        return "Ist ein Verzeichnis";
    case EEXIST:
        return "Datei existiert bereits";
    case ENAMETOOLONG:
        return "Dateiname zu lang";
    case ELOOP:
        return "Zu viele symbolische Verknüpfungen";
    case EMFILE:
    case ENFILE:
        return "Zu viele offene Dateien";
    case EIO:
        return "Ein-/Ausgabefehler";
    case EBUSY:
        return "Gerät oder Ressource belegt";
    case ETXTBSY:
        return "Datei wird gerade benutzt";
    case ENXIO:
        return "Gerät oder Adresse nicht vorhanden";
    case ENODEV:
        return "Gerät nicht vorhanden";
    case ENOTTY:
        return "Kein Terminal";
    case ENOMEM:
        return "Nicht genügend Speicher";
    case EAGAIN:
        return "Vorübergehend nicht verfügbar";
    case EINVAL:
        return "Ungültiges Argument";
    case ESTALE:
        return "Veraltete Dateizugriffsnummer";
    case EXDEV:
        return "Verschiebung über Dateisystemgrenzen";
    default:
        return "Systemfehler " + std::to_string(error);
    }
}
