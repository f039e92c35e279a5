#include "interface/PortReason.h"

#include <iterator>

namespace {

struct TReason {
    const char* English;
    const char* German;
};

// The system's texts for the errors that opening a device or binding a socket gives, and the
// socket library's own texts.
const TReason Reasons[] = {
    {"No such file or directory", "Gerät nicht gefunden"},
    {"No such device or address", "Gerät nicht vorhanden"},
    {"No such device", "Gerät nicht vorhanden"},
    {"Permission denied", "Zugriff verweigert"},
    {"Operation not permitted", "Vorgang nicht erlaubt"},
    {"Device or resource busy", "Gerät wird bereits verwendet"},
    {"Is a directory", "Verzeichnis, keine serielle Schnittstelle"},
    {"Not a directory", "Gerät nicht gefunden"},
    {"Inappropriate ioctl for device", "Keine serielle Schnittstelle"},
    {"Input/output error", "Ein-/Ausgabefehler"},
    {"Resource temporarily unavailable", "Gerät vorübergehend nicht verfügbar"},
    {"Read-only file system", "Schreibgeschützt"},
    {"No space left on device", "Datenträger voll"},
    {"Too many open files", "Zu viele offene Dateien"},
    {"Connection refused", "Verbindung abgelehnt"},
    {"Network is unreachable", "Netzwerk nicht erreichbar"},
    {"Network unreachable", "Netzwerk nicht erreichbar"},
    {"Host not found", "Gegenstelle nicht gefunden"},
    {"Cannot assign requested address", "Eigene Adresse gehört nicht zu diesem Rechner"},
    {"The address is not available", "Eigene Adresse gehört nicht zu diesem Rechner"},
    {"The address is protected", "Adresse ist geschützt"},
    {"The bound address is already in use", "Adresse wird bereits verwendet"},
    {"Address already in use", "Adresse wird bereits verwendet"},
    {"Unsupported socket operation", "Vorgang wird nicht unterstützt"},
    {"Operation on socket is not supported", "Vorgang wird nicht unterstützt"},
    {"Unable to send a message", "Nachricht konnte nicht gesendet werden"},
    {"Datagram was too large to send", "Datagramm zu groß"},
    {"Network operation timed out", "Zeitüberschreitung"},
    {"Unknown error", "Unbekannter Fehler"},
};

} // namespace

QString GermanPortReason(const QString& reason) {
    const QString trimmed = reason.trimmed();
    for (const TReason& known : Reasons)
        if (trimmed.compare(QLatin1String(known.English), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(known.German);
    // Texts that wrap the system's words, for example "Cannot open: Permission denied".
    for (const TReason& known : Reasons)
        if (trimmed.contains(QLatin1String(known.English), Qt::CaseInsensitive))
            return QString::fromUtf8(known.German);
    return reason;
}
