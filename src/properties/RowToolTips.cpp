#include "RowToolTips.h"

#include <array>
#include <utility>

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Descriptions break lines with "\r\n" or a bare "\r"; a tooltip knows only "\n".
QString Lines(const std::string& text) {
    QString result = Q(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Rows that many kinds share say precisely what they set.
QString CommonCaption(const std::string& caption) {
    static const std::array<std::pair<const char*, const char*>, 8> known{{
        {"Position", "Lage der linken oberen Ecke auf dem Blatt in Pixeln; Enter übernimmt."},
        {"Abmaße", "Breite und Höhe in Pixeln; Enter übernimmt."},
        {"Hintergrundfarbe", "Farbe der Fläche des Instruments: $ und acht Hexadezimalziffern "
                             "(00BBGGRR) eingeben oder über Farbfeld oder Pfeil wählen."},
        {"Rahmenfarbe", "Farbe des Rahmens: $ und acht Hexadezimalziffern (00BBGGRR) eingeben "
                        "oder über Farbfeld oder Pfeil wählen."},
        {"Rahmenbreite", "Breite des Rahmens in Pixeln; 0 zeichnet keinen Rahmen."},
        {"Name", "Name des Instruments; „Zeigen“ zeigt ihn auf dem Instrument."},
        {"Einheit", "Einheit hinter dem Wert; „Zeigen“ zeigt sie auf dem Instrument."},
        {"Schriftart", "Schrift des Instruments: Name und Größe in Punkt eingeben oder über den "
                       "Pfeil wählen; das Farbfeld wählt die Schriftfarbe."},
    }};
    for (const auto& [name, text] : known)
        if (caption == name)
            return QString::fromUtf8(text);
    return {};
}

QString KindText(const TPropertyRow& row) {
    const QString caption = Q(row.Caption);
    switch (row.Kind) {
    case TRowKind::Titel:
    case TRowKind::Linie:
    case TRowKind::Beschreibung:
        return {};
    case TRowKind::Zeichenfeld:
        return QStringLiteral("%1: Text eingeben; Enter übernimmt.").arg(caption);
    case TRowKind::ZeichenUAuswahl:
        return QStringLiteral("%1: Text eingeben (Enter übernimmt); „%2“ zeigt ihn auf dem "
                              "Instrument.")
            .arg(caption, Q(row.Caption2));
    case TRowKind::EingangUAuswahl:
        return QStringLiteral("Eingang: Formel über Kanäle, zum Beispiel #3*2+#4; „Zeigen“ "
                              "zeigt sie auf dem Instrument.");
    case TRowKind::AusgangUAuswahl:
        return QStringLiteral("Signalausgang: Kanal, an den gesendet wird, zum Beispiel #5; "
                              "„Zeigen“ zeigt ihn auf dem Instrument.");
    case TRowKind::Eingang:
        return QStringLiteral("Signaleingang: Formel über Kanäle, zum Beispiel #3*2+#4.");
    case TRowKind::Ausgang:
        return QStringLiteral("Ausgang: Kanal, an den gesendet wird, zum Beispiel #5.");
    case TRowKind::IntPaar:
        return QStringLiteral("%1: „%2“ und „%3“ als ganze Zahlen ohne Vorzeichen; Enter "
                              "übernimmt.")
            .arg(caption, Q(row.Caption2), Q(row.Caption3));
    case TRowKind::RealPaar:
        return QStringLiteral("%1: „%2“ und „%3“ als Zahlen, mit „,“ oder „.“ als "
                              "Dezimaltrennzeichen; Enter übernimmt.")
            .arg(caption, Q(row.Caption2), Q(row.Caption3));
    case TRowKind::IntFeld:
        return QStringLiteral("%1 als ganze Zahl ohne Vorzeichen; Enter übernimmt.").arg(caption);
    case TRowKind::RealFeld:
        return QStringLiteral("%1 als Zahl, mit „,“ oder „.“ als Dezimaltrennzeichen; Enter "
                              "übernimmt.")
            .arg(caption);
    case TRowKind::IntDoppel:
        return QStringLiteral("%1 und %2 als ganze Zahlen ohne Vorzeichen; Enter übernimmt.")
            .arg(caption, Q(row.Caption2));
    case TRowKind::RealDoppel:
        return QStringLiteral("%1 und %2 als Zahlen, mit „,“ oder „.“ als Dezimaltrennzeichen; "
                              "Enter übernimmt.")
            .arg(caption, Q(row.Caption2));
    case TRowKind::Farbe:
        return QStringLiteral("%1: $ und acht Hexadezimalziffern (00BBGGRR) eingeben oder über "
                              "Farbfeld oder Pfeil wählen.")
            .arg(caption);
    case TRowKind::Font:
        return QStringLiteral("%1: Name und Größe in Punkt eingeben oder über den Pfeil wählen; "
                              "das Farbfeld wählt die Schriftfarbe.")
            .arg(caption);
    case TRowKind::AuswahlFeld:
        return row.Caption2.empty() ? QStringLiteral("%1 ein- oder ausschalten.").arg(caption)
                                    : QStringLiteral("%1: „%2“ ein- oder ausschalten.")
                                          .arg(caption, Q(row.Caption2));
    case TRowKind::Dateiauswahl:
        return QStringLiteral("%1: Dateiname eingeben oder über den Pfeil wählen; eine Datei im "
                              "Projektordner wird ohne Pfad gespeichert.")
            .arg(caption);
    case TRowKind::BildDatei:
        return QStringLiteral("%1: Bilddatei (PNG, BMP, JPG) eingeben oder über den Pfeil "
                              "wählen.")
            .arg(caption);
    case TRowKind::Auswahlbox:
        return QStringLiteral("%1: aus der Liste wählen; die Wahl gilt sofort.").arg(caption);
    }
    return {};
}

} // namespace

QString RowToolTip(const TPropertyRow& row, const std::string& description) {
    switch (row.Kind) {
    case TRowKind::Linie:
        return {};
    case TRowKind::Titel:
        return description.empty() ? QStringLiteral("Eigenschaften: %1").arg(Q(row.Caption))
                                   : Lines(description);
    case TRowKind::Beschreibung:
        return Lines(row.Text);
    default:
        break;
    }
    if (QString common = CommonCaption(row.Caption); !common.isEmpty())
        return common;
    return KindText(row);
}
