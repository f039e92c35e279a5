/*
 * Chooses the tooltip of a property row. Separators get none, titles and descriptions show the
 * listing's description, and other rows are first looked up by caption among the common ones and
 * then described by their kind. Fixed hints are translated in one shared context, while captions
 * and descriptions go through RowText in the context of their own row. An empty result means no
 * tooltip.
 */
#include "RowToolTips.h"

#include "PropertyEntry.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

// The context must be the one named in the QT_TRANSLATE_NOOP marks, which only tag a text for
// extraction and return it untranslated; the lookup happens here, at run time.
QString Hint(const char* text) {
    return QCoreApplication::translate("PropertyRow", text);
}

// Descriptions break lines with "\r\n" or a bare "\r"; a tooltip knows only "\n".
QString Lines(QString result) {
    // The pair has to go first: replacing the bare "\r" first would turn "\r\n" into two line
    // breaks. "a\r\nb\rc" becomes three lines.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

// Rows that many kinds share say precisely what they set.
QString CommonCaption(const std::string& caption) {
    // The count must agree with the entries: one too many doesn't compile, and one too few leaves
    // a null name that the loop below would compare with a string.
    static const std::array<std::pair<const char*, const char*>, 8> known{{
        {"Position", QT_TRANSLATE_NOOP(
                         "PropertyRow",
                         "Lage der linken oberen Ecke auf dem Blatt in Pixeln; Enter übernimmt.")},
        {"Abmaße", QT_TRANSLATE_NOOP("PropertyRow", "Breite und Höhe in Pixeln; Enter übernimmt.")},
        {"Hintergrundfarbe",
         QT_TRANSLATE_NOOP("PropertyRow",
                           "Farbe der Fläche des Instruments: $ und acht Hexadezimalziffern "
                           "(00BBGGRR) eingeben oder über Farbfeld oder Pfeil wählen.")},
        {"Rahmenfarbe",
         QT_TRANSLATE_NOOP("PropertyRow",
                           "Farbe des Rahmens: $ und acht Hexadezimalziffern (00BBGGRR) eingeben "
                           "oder über Farbfeld oder Pfeil wählen.")},
        {"Rahmenbreite",
         QT_TRANSLATE_NOOP("PropertyRow",
                           "Breite des Rahmens in Pixeln; 0 zeichnet keinen Rahmen.")},
        {"Name", QT_TRANSLATE_NOOP("PropertyRow",
                                   "Name des Instruments; „Zeigen“ zeigt ihn auf dem Instrument.")},
        {"Einheit",
         QT_TRANSLATE_NOOP("PropertyRow",
                           "Einheit hinter dem Wert; „Zeigen“ zeigt sie auf dem Instrument.")},
        {"Schriftart",
         QT_TRANSLATE_NOOP(
             "PropertyRow",
             "Schrift des Instruments: Name und Größe in Punkt eingeben oder über den "
             "Pfeil wählen; das Farbfeld wählt die Schriftfarbe.")},
    }};
    for (const auto& [name, text] : known)
        if (caption == name)
            return Hint(text);
    return {};
}

// Translates the sentence first and then fills in the row's translated captions, so a translation
// may move the placeholders but must keep them. Kinds that return nothing here get their tooltip,
// if they have one, from RowToolTip.
QString KindText(const TPropertyRow& row) {
    const QString caption = RowText(row, row.Caption);
    switch (row.Kind) {
    case TRowKind::Titel:
    case TRowKind::Linie:
    case TRowKind::Beschreibung:
        return {};
    case TRowKind::Zeichenfeld:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow", "%1: Text eingeben; Enter übernimmt."))
            .arg(caption);
    case TRowKind::ZeichenUAuswahl:
        // Both captions go into one arg call, which replaces the placeholders in a single pass.
        // With chained calls, a "%2" inside the first caption would be taken for a placeholder.
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1: Text eingeben (Enter übernimmt); „%2“ zeigt ihn auf dem "
                                      "Instrument."))
            .arg(caption, RowText(row, row.Caption2));
    // The sentence is fixed and names the input itself, so the row's caption isn't used.
    case TRowKind::EingangUAuswahl:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "Eingang: Formel über Kanäle, zum Beispiel #3*2+#4; „Zeigen“ "
                                      "zeigt sie auf dem Instrument."));
    case TRowKind::AusgangUAuswahl:
        return Hint(QT_TRANSLATE_NOOP(
            "PropertyRow", "Signalausgang: Kanal, an den gesendet wird, zum Beispiel #5; "
                           "„Zeigen“ zeigt ihn auf dem Instrument."));
    case TRowKind::Eingang:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "Signaleingang: Formel über Kanäle, zum Beispiel #3*2+#4."));
    case TRowKind::Ausgang:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "Ausgang: Kanal, an den gesendet wird, zum Beispiel #5."));
    // A pair has a heading and a caption for each of its two fields: "Bereich", "von" and "bis"
    // give "Bereich: „von“ und „bis“ als ganze Zahlen ohne Vorzeichen; Enter übernimmt."
    case TRowKind::IntPaar:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1: „%2“ und „%3“ als ganze Zahlen ohne Vorzeichen; Enter "
                                      "übernimmt."))
            .arg(caption, RowText(row, row.Caption2), RowText(row, row.Caption3));
    case TRowKind::RealPaar:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1: „%2“ und „%3“ als Zahlen, mit „,“ oder „.“ als "
                                      "Dezimaltrennzeichen; Enter übernimmt."))
            .arg(caption, RowText(row, row.Caption2), RowText(row, row.Caption3));
    case TRowKind::IntFeld:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1 als ganze Zahl ohne Vorzeichen; Enter übernimmt."))
            .arg(caption);
    case TRowKind::RealFeld:
        return Hint(
                   QT_TRANSLATE_NOOP("PropertyRow",
                                     "%1 als Zahl, mit „,“ oder „.“ als Dezimaltrennzeichen; Enter "
                                     "übernimmt."))
            .arg(caption);
    // Unlike a pair, this kind has no heading: Caption and Caption2 each name one of the two
    // numbers.
    case TRowKind::IntDoppel:
        return Hint(QT_TRANSLATE_NOOP(
                        "PropertyRow",
                        "%1 und %2 als ganze Zahlen ohne Vorzeichen; Enter übernimmt."))
            .arg(caption, RowText(row, row.Caption2));
    case TRowKind::RealDoppel:
        return Hint(QT_TRANSLATE_NOOP(
                        "PropertyRow",
                        "%1 und %2 als Zahlen, mit „,“ oder „.“ als Dezimaltrennzeichen; "
                        "Enter übernimmt."))
            .arg(caption, RowText(row, row.Caption2));
    case TRowKind::Farbe:
        return Hint(QT_TRANSLATE_NOOP(
                        "PropertyRow",
                        "%1: $ und acht Hexadezimalziffern (00BBGGRR) eingeben oder über "
                        "Farbfeld oder Pfeil wählen."))
            .arg(caption);
    case TRowKind::Font:
        return Hint(QT_TRANSLATE_NOOP(
                        "PropertyRow",
                        "%1: Name und Größe in Punkt eingeben oder über den Pfeil wählen; "
                        "das Farbfeld wählt die Schriftfarbe."))
            .arg(caption);
    // Without a second caption the row's caption names the switch itself; the longer sentence
    // would then show an empty pair of quotation marks.
    case TRowKind::AuswahlFeld:
        return row.Caption2.empty()
                   ? Hint(QT_TRANSLATE_NOOP("PropertyRow", "%1 ein- oder ausschalten."))
                         .arg(caption)
                   : Hint(QT_TRANSLATE_NOOP("PropertyRow", "%1: „%2“ ein- oder ausschalten."))
                         .arg(caption, RowText(row, row.Caption2));
    case TRowKind::Dateiauswahl:
        return Hint(QT_TRANSLATE_NOOP(
                        "PropertyRow",
                        "%1: Dateiname eingeben oder über den Pfeil wählen; eine Datei im "
                        "Projektordner wird ohne Pfad gespeichert."))
            .arg(caption);
    case TRowKind::BildDatei:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1: Bilddatei (PNG, BMP, JPG) eingeben oder über den Pfeil "
                                      "wählen."))
            .arg(caption);
    case TRowKind::Auswahlbox:
        return Hint(QT_TRANSLATE_NOOP("PropertyRow",
                                      "%1: aus der Liste wählen; die Wahl gilt sofort."))
            .arg(caption);
    }
    // Reached only by a kind without a case above; its row simply has no tooltip.
    return {};
}

} // namespace

// The description is the listing's first one with text, or null, and matters only to a title,
// which otherwise falls back on its own caption. Lines runs after RowText, because the translation
// is looked up by the source text with its original line breaks.
QString RowToolTip(const TPropertyRow& row, const TPropertyRow* description) {
    switch (row.Kind) {
    case TRowKind::Linie:
        return {};
    case TRowKind::Titel:
        return description == nullptr ? Hint(QT_TRANSLATE_NOOP("PropertyRow", "Eigenschaften: %1"))
                                            .arg(RowText(row, row.Caption))
                                      : Lines(RowText(*description, description->Text));
    case TRowKind::Beschreibung:
        return Lines(RowText(row, row.Text));
    default:
        break;
    }
    // Tried before the kind's text because it is more precise: a colour row captioned
    // "Rahmenfarbe" is explained as the frame's colour instead of by the general colour sentence.
    if (QString common = CommonCaption(row.Caption); !common.isEmpty())
        return common;
    return KindText(row);
}
