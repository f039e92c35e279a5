#pragma once

#include <QImage>
#include <QString>

// The program's own button pictures, SVG files under resources/pictures in the resource file,
// rendered at the asked size on a transparent ground and looked up by name (the file name
// without ".svg"). An unknown name gives a null image.
//
// Ribbon and icon buttons: "neu", "oeffnen", "speichernunter", "speichern", "info",
// "verbinden", "trennen", "werteloeschen", "vollfenster", "vollbild", "zurueck", "beenden",
// "entfernen", "analog", "diagramme", "text", "schalter", "optisch", "erweitert",
// "kanalliste", "hintergrund", "anzeigeloeschen", "seriell", "udp", "verbindungstest".
// The simulate buttons: "eingang" and "ausgang4", on the ground colour $DDDDDD.
QImage Picture(const QString& name, int size);
