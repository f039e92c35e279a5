/*
 * Turns the error text of a failed port into the user's language. GermanPortReason first asks for
 * a translation of the text as it stands, then looks it up in a table of known English messages,
 * first as a whole and then as a part of a longer text. The table leads to German source strings,
 * which go through the translator again, so an installed translation applies to either route.
 */
#include "interface/PortReason.h"

#include <QCoreApplication>

#include <iterator>

namespace {

struct TReason {
    // Compared without regard to case, as a whole or as a part of the reason.
    const char* English;
    // The key for the translator, not the final text. QT_TRANSLATE_NOOP only marks it for
    // extraction, and its context must match the one Translated uses.
    const char* German;
};

// The system's texts for the errors that opening a device or binding a socket gives, and the
// socket library's own texts.
const TReason Reasons[] = {
    {"No such file or directory", QT_TRANSLATE_NOOP("PortReason", "Gerät nicht gefunden")},
    {"No such device or address", QT_TRANSLATE_NOOP("PortReason", "Gerät nicht vorhanden")},
    {"No such device", QT_TRANSLATE_NOOP("PortReason", "Gerät nicht vorhanden")},
    {"Permission denied", QT_TRANSLATE_NOOP("PortReason", "Zugriff verweigert")},
    {"Operation not permitted", QT_TRANSLATE_NOOP("PortReason", "Vorgang nicht erlaubt")},
    {"Device or resource busy", QT_TRANSLATE_NOOP("PortReason", "Gerät wird bereits verwendet")},
    {"Is a directory",
     QT_TRANSLATE_NOOP("PortReason", "Verzeichnis, keine serielle Schnittstelle")},
    {"Not a directory", QT_TRANSLATE_NOOP("PortReason", "Gerät nicht gefunden")},
    {"Inappropriate ioctl for device",
     QT_TRANSLATE_NOOP("PortReason", "Keine serielle Schnittstelle")},
    {"Input/output error", QT_TRANSLATE_NOOP("PortReason", "Ein-/Ausgabefehler")},
    {"Resource temporarily unavailable",
     QT_TRANSLATE_NOOP("PortReason", "Gerät vorübergehend nicht verfügbar")},
    {"Read-only file system", QT_TRANSLATE_NOOP("PortReason", "Schreibgeschützt")},
    {"No space left on device", QT_TRANSLATE_NOOP("PortReason", "Datenträger voll")},
    {"Too many open files", QT_TRANSLATE_NOOP("PortReason", "Zu viele offene Dateien")},
    {"Connection refused", QT_TRANSLATE_NOOP("PortReason", "Verbindung abgelehnt")},
    {"Network is unreachable", QT_TRANSLATE_NOOP("PortReason", "Netzwerk nicht erreichbar")},
    {"Network unreachable", QT_TRANSLATE_NOOP("PortReason", "Netzwerk nicht erreichbar")},
    {"Host not found", QT_TRANSLATE_NOOP("PortReason", "Gegenstelle nicht gefunden")},
    {"Cannot assign requested address",
     QT_TRANSLATE_NOOP("PortReason", "Eigene Adresse gehört nicht zu diesem Rechner")},
    {"The address is not available",
     QT_TRANSLATE_NOOP("PortReason", "Eigene Adresse gehört nicht zu diesem Rechner")},
    {"The address is protected", QT_TRANSLATE_NOOP("PortReason", "Adresse ist geschützt")},
    {"The bound address is already in use",
     QT_TRANSLATE_NOOP("PortReason", "Adresse wird bereits verwendet")},
    {"Address already in use", QT_TRANSLATE_NOOP("PortReason", "Adresse wird bereits verwendet")},
    {"Unsupported socket operation",
     QT_TRANSLATE_NOOP("PortReason", "Vorgang wird nicht unterstützt")},
    {"Operation on socket is not supported",
     QT_TRANSLATE_NOOP("PortReason", "Vorgang wird nicht unterstützt")},
    {"Unable to send a message",
     QT_TRANSLATE_NOOP("PortReason", "Nachricht konnte nicht gesendet werden")},
    {"Datagram was too large to send", QT_TRANSLATE_NOOP("PortReason", "Datagramm zu groß")},
    {"Network operation timed out", QT_TRANSLATE_NOOP("PortReason", "Zeitüberschreitung")},
    {"Unknown error", QT_TRANSLATE_NOOP("PortReason", "Unbekannter Fehler")},
};

// Gives the German source back unchanged when no installed translation has it.
QString Translated(const char* german) {
    return QCoreApplication::translate("PortReason", german);
}

} // namespace

// For example "permission denied" with a line break at its end is trimmed, matches its row and
// becomes "Zugriff verweigert".
QString GermanPortReason(const QString& reason) {
    const QString trimmed = reason.trimmed();
    // The ports' own reasons are German sources of this context already.
    const QByteArray source = trimmed.toUtf8();
    // A result equal to the input means that no translation was found, so the search goes on; a
    // German reason without a translation falls through to the end and is shown as it is.
    if (QString own = Translated(source.constData()); own != trimmed)
        return own;
    // The whole text is tried against every row first. In the later search for parts the first
    // matching row wins, so a longer message has to stand before a shorter one it contains, as "No
    // such device or address" does before "No such device".
    for (const TReason& known : Reasons)
        if (trimmed.compare(QLatin1String(known.English), Qt::CaseInsensitive) == 0)
            return Translated(known.German);
    // Texts that wrap the system's words, for example "Cannot open: Permission denied".
    for (const TReason& known : Reasons)
        if (trimmed.contains(QLatin1String(known.English), Qt::CaseInsensitive))
            return Translated(known.German);
    return reason;
}
