<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>TChannelTable</name>
    <message>
        <source>Verwendete Eingangskanäle</source>
        <translation>Input channels in use</translation>
    </message>
    <message>
        <source>Verwendete Ausgangskanäle</source>
        <translation>Output channels in use</translation>
    </message>
</context>
<context>
    <name>TCmdArgs</name>
    <message>
        <source>Fehler beim Öffnen der Datei &quot;%1&quot;</source>
        <translation>Error opening the file &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Aufruf: quindra [Projektdatei.qdra] [Optionen]

Schalttafeln für Mikrocontroller über serielle Schnittstellen und UDP.

  Projektdatei.qdra  öffnet dieses Projekt (nur als erstes Argument)
  -fullscreen        Vollbild: das Fenster füllt ohne Rahmen den Bildschirm
  -fullwindow        Vollfenster: ohne Menüband
  -runmode           beginnt auf der Seite &quot;Ausführen&quot; (nach einer Projektdatei)
  -connect           beginnt auf der Seite &quot;Ausführen&quot; und verbindet die
                     Schnittstellen (nach einer Projektdatei)
  --lang de|en       Sprache der Oberfläche (sonst die Einstellung oder die des
                     Systems)
  -h, --help         zeigt diese Hilfe
  -v, --version      zeigt die Version
</source>
        <translation>Usage: quindra [project.qdra] [options]

Dashboards for microcontrollers over serial lines and UDP.

  project.qdra       opens this project (first argument only)
  -fullscreen        full screen: the window fills the screen without a frame
  -fullwindow        full window: without the ribbon
  -runmode           starts on the &quot;Run&quot; page (after a project file)
  -connect           starts on the &quot;Run&quot; page and connects the
                     interfaces (after a project file)
  --lang de|en       language of the user interface (else the setting or the
                     system&apos;s)
  -h, --help         shows this help
  -v, --version      shows the version
</translation>
    </message>
    <message>
        <source>quindra: unbekannte Sprache &quot;%1&quot; (de oder en)
</source>
        <translation>quindra: unknown language &quot;%1&quot; (de or en)
</translation>
    </message>
    <message>
        <source>quindra: unbekannte Option &quot;%1&quot;
</source>
        <translation>quindra: unknown option &quot;%1&quot;
</translation>
    </message>
</context>
<context>
    <name>TFileHandling</name>
    <message>
        <source>Quindra Projekt (*.qdra)</source>
        <translation>Quindra project (*.qdra)</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei.</source>
        <translation>Error opening the file.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern: Datei kann nicht geöffnet werden.</source>
        <translation>Error saving: the file cannot be opened.</translation>
    </message>
    <message>
        <source>Datei nicht gefunden.</source>
        <translation>File not found.</translation>
    </message>
    <message>
        <source>Keine gewöhnliche Datei.</source>
        <translation>Not a regular file.</translation>
    </message>
    <message>
        <source>Zugriff verweigert.</source>
        <translation>Permission denied.</translation>
    </message>
    <message>
        <source>Nicht alles aus %1 konnte geladen werden:</source>
        <translation>Not everything in %1 could be loaded:</translation>
    </message>
    <message>
        <source>- Abschnitt &quot;%1&quot; (Zeile %2)</source>
        <translation>- section &quot;%1&quot; (line %2)</translation>
    </message>
    <message>
        <source>weiterer Abschnitt</source>
        <translation>more section</translation>
    </message>
    <message>
        <source>weitere Abschnitte</source>
        <translation>more sections</translation>
    </message>
    <message>
        <source>unbekannter Schlüssel</source>
        <translation>unknown key</translation>
    </message>
    <message>
        <source>unbekannte Schlüssel</source>
        <translation>unknown keys</translation>
    </message>
    <message>
        <source>unlesbarer Wert</source>
        <translation>unreadable value</translation>
    </message>
    <message>
        <source>unlesbare Werte</source>
        <translation>unreadable values</translation>
    </message>
    <message>
        <source>- Datei endet unerwartet</source>
        <translation>- unexpected end of file</translation>
    </message>
    <message>
        <source>Beim Speichern fehlt das Übersprungene in der Datei.</source>
        <translation>Saving will leave out what was skipped.</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>%1 ist keine Quindra-Projektdatei.</source>
        <translation>%1 is not a Quindra project file.</translation>
    </message>
    <message>
        <source>Fehler beim Öffnen der Datei: %1</source>
        <translation>Error opening the file: %1</translation>
    </message>
    <message>
        <source>Das Lesen brach in Zeile %1 ab.</source>
        <translation>Reading stopped at line %1.</translation>
    </message>
    <message>
        <source>Unbenannt</source>
        <translation>Untitled</translation>
    </message>
    <message>
        <source>Änderungen an %1 speichern?</source>
        <translation>Save changes to %1?</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Verwerfen</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source>Über Quindra</source>
        <translation>About Quindra</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Schalttafeln für Mikrocontroller über serielle Schnittstellen und UDP</source>
        <translation>Dashboards for microcontrollers over serial lines and UDP</translation>
    </message>
    <message>
        <source>Freie Software unter der GNU General Public License, Version 3 oder später
(GPL-3.0-or-later), ohne jede Gewährleistung.</source>
        <translation>Free software under the GNU General Public License, version 3 or later
(GPL-3.0-or-later), without any warranty.</translation>
    </message>
    <message>
        <source>Lizenz anzeigen</source>
        <translation>Show licence</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>%1 verloren</source>
        <translation>%1 lost</translation>
    </message>
    <message>
        <source>Verbunden; %1 Werte hat das System verworfen, bevor Quindra sie lesen konnte (siehe Schnittstellen)</source>
        <translation>Connected; the system dropped %1 values before Quindra could read them (see Interface)</translation>
    </message>
    <message>
        <source>Verbindet alle Schnittstellen; die Instrumente zeigen dann, was die Geräte senden.</source>
        <translation>Connects all interfaces; the instruments then show what the devices send.</translation>
    </message>
    <message>
        <source>Trennt alle Schnittstellen.</source>
        <translation>Disconnects all interfaces.</translation>
    </message>
    <message>
        <source>Neu</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Öffnen</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Speichern unter</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Speichern</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Über Quindra</source>
        <translation>About Quindra</translation>
    </message>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Schnittstelle</source>
        <translation>Interface</translation>
    </message>
    <message>
        <source>Verbinden</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Trennen</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>Instrumente</source>
        <translation>Instruments</translation>
    </message>
    <message>
        <source>Werte löschen</source>
        <translation>Clear values</translation>
    </message>
    <message>
        <source>Manuelle Befehle</source>
        <translation>Manual commands</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Befehl als empfangen verarbeiten</source>
        <translation>Process the command as received</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Befehl senden</source>
        <translation>Send the command</translation>
    </message>
    <message>
        <source>Anzeige</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>Kompilierstatus</source>
        <translation>Compile state</translation>
    </message>
    <message>
        <source>Anzeige-Aktualisierung: wie oft die Instrumente neue Werte zeigen, solange verbunden ist</source>
        <translation>Display refresh: how often the instruments show new values while connected</translation>
    </message>
    <message>
        <source>alle %1 ms</source>
        <translation>every %1 ms</translation>
    </message>
    <message>
        <source>Vollfenster</source>
        <translation>Full window</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Setzt alle Instrumente auf ihre Anfangswerte zurück.</source>
        <translation>Resets all instruments to their initial values.</translation>
    </message>
    <message>
        <source>Ein Befehl, der so verarbeitet wird, als hätte ein Gerät ihn gesendet.</source>
        <translation>A command that is processed as if a device had sent it.</translation>
    </message>
    <message>
        <source>Ein Befehl, der an die verbundenen Schnittstellen gesendet wird.</source>
        <translation>A command that is sent to the connected interfaces.</translation>
    </message>
    <message>
        <source>Zeigt am Rahmen jedes Instruments, ob seine Formel gültig ist (solange nicht verbunden).</source>
        <translation>Shows on the frame of each instrument whether its formula is valid (while not connected).</translation>
    </message>
    <message>
        <source>Zeigt nur die Blätter im ganzen Fenster, ohne Menü und Eigenschaften.</source>
        <translation>Shows only the sheets in the whole window, without menu and properties.</translation>
    </message>
    <message>
        <source>Zeigt die Blätter auf dem ganzen Bildschirm.</source>
        <translation>Shows the sheets on the whole screen.</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Entfernen</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Instrumente Hinzufügen</source>
        <translation>Add instruments</translation>
    </message>
    <message>
        <source>Analog/Digital</source>
        <translation>Analog/Digital</translation>
    </message>
    <message>
        <source>Diagramme</source>
        <translation>Charts</translation>
    </message>
    <message>
        <source>Textinstrumente</source>
        <translation>Text instruments</translation>
    </message>
    <message>
        <source>Schaltinstrumente</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>Optische Instr.</source>
        <translation>Optical instr.</translation>
    </message>
    <message>
        <source>Erweiterte Instr.</source>
        <translation>Extended instr.</translation>
    </message>
    <message>
        <source>Hilfsmittel</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Kanalliste</source>
        <translation>Channel list</translation>
    </message>
    <message>
        <source>Hintergrund</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>Löscht die markierten Instrumente (Entf).</source>
        <translation>Deletes the marked instruments (Del).</translation>
    </message>
    <message>
        <source>Fügt dem Blatt ein Instrument hinzu: %1.</source>
        <translation>Adds an instrument to the sheet: %1.</translation>
    </message>
    <message>
        <source>Zeigt die benutzten Kanäle und die Instrumente, die sie lesen.</source>
        <translation>Shows the channels in use and the instruments that read them.</translation>
    </message>
    <message>
        <source>Stellt Farben und Bild des Blatthintergrunds ein.</source>
        <translation>Sets the colours and picture of the sheet background.</translation>
    </message>
    <message>
        <source>Aktion</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Konsole aktiv</source>
        <translation>Console active</translation>
    </message>
    <message>
        <source>Anzeige Löschen</source>
        <translation>Clear display</translation>
    </message>
    <message>
        <source>Hilfe</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Texte, die ein Gerät auf Kanal 0 sendet (zum Beispiel #0SHallo;), erscheinen hier, solange &quot;Konsole aktiv&quot; gesetzt ist. Die Zeichenfolge \n im Text beginnt eine neue Zeile.</source>
        <translation>Texts that a device sends on channel 0 (for example #0SHello;) appear here while &quot;Console active&quot; is checked. The characters \n in a text start a new line.</translation>
    </message>
    <message>
        <source>Zeigt die Texte, die auf Kanal 0 ankommen.</source>
        <translation>Shows the texts that arrive on channel 0.</translation>
    </message>
    <message>
        <source>Löscht den Text der Konsole.</source>
        <translation>Clears the text of the console.</translation>
    </message>
    <message>
        <source>Terminal aktiv</source>
        <translation>Terminal active</translation>
    </message>
    <message>
        <source>Auswahl</source>
        <translation>Selection</translation>
    </message>
    <message>
        <source>Terminalschnittstelle:</source>
        <translation>Terminal interface:</translation>
    </message>
    <message>
        <source>Solange &quot;Terminal aktiv&quot; gesetzt und verbunden ist, erscheint jedes Zeichen der gewählten Schnittstelle mit seinem Hex-Code, Steuerzeichen als Symbol. Rechts stehen die erkannten Befehle; x heißt: ein Instrument hat sie verarbeitet.</source>
        <translation>While &quot;Terminal active&quot; is checked and connected, every character of the chosen interface appears with its hex code, control characters as symbols. On the right are the commands found; x means: an instrument processed it.</translation>
    </message>
    <message>
        <source>Zeigt jedes Zeichen, das auf der gewählten Schnittstelle ankommt.</source>
        <translation>Shows every character that arrives on the chosen interface.</translation>
    </message>
    <message>
        <source>Löscht die Anzeige des Terminals.</source>
        <translation>Clears the terminal display.</translation>
    </message>
    <message>
        <source>Die Schnittstelle, die das Terminal zeigt.</source>
        <translation>The interface that the terminal shows.</translation>
    </message>
    <message>
        <source>Schnittstelle Hinzufügen</source>
        <translation>Add interface</translation>
    </message>
    <message>
        <source>Serielle</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>UDP-Verbindung</source>
        <translation>UDP link</translation>
    </message>
    <message>
        <source>Verbindungstest</source>
        <translation>Connection test</translation>
    </message>
    <message>
        <source>Schnittstelle hinzufügen, anklicken und rechts einstellen. Kanalfilter: Kanäle 0 bis 49 gelten immer, höhere nur im Bereich 2. Der Verbindungstest öffnet jede Schnittstelle einmal und zeigt grün oder rot, mit dem Grund.</source>
        <translation>Add an interface, click it and set it up on the right. Channel filter: channels 0 to 49 always pass, higher ones only within range 2. The connection test opens each interface once and shows green or red, with the reason.</translation>
    </message>
    <message>
        <source>Löscht die gewählte Schnittstelle.</source>
        <translation>Deletes the chosen interface.</translation>
    </message>
    <message>
        <source>Fügt eine serielle Schnittstelle hinzu.</source>
        <translation>Adds a serial interface.</translation>
    </message>
    <message>
        <source>Fügt eine UDP-Schnittstelle hinzu.</source>
        <translation>Adds a UDP interface.</translation>
    </message>
    <message>
        <source>Öffnet jede Schnittstelle einmal und zeigt grün oder rot, ob es gelang, mit dem Grund.</source>
        <translation>Opens each interface once and shows green or red for success, with the reason.</translation>
    </message>
    <message>
        <source>Vollfenster verlassen</source>
        <translation>Leave full window</translation>
    </message>
    <message>
        <source>Vollbild verlassen</source>
        <translation>Leave full screen</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Konsole</source>
        <translation>Console</translation>
    </message>
    <message>
        <source>Terminal</source>
        <translation>Terminal</translation>
    </message>
</context>
<context>
    <name>TRunSheet</name>
    <message>
        <source>Nach Vorne</source>
        <translation>To front</translation>
    </message>
    <message>
        <source>Nach Hinten</source>
        <translation>To back</translation>
    </message>
    <message>
        <source>Kopieren</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Einfügen</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Löschen</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>TSettingsDialog</name>
    <message>
        <source>Einstellungen</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>wie das System</source>
        <translation>System default</translation>
    </message>
    <message>
        <source>Sprache:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Die Sprache wechselt beim nächsten Start von Quindra.</source>
        <translation>The language changes the next time Quindra starts.</translation>
    </message>
</context>
<context>
    <name>TTabLeiste</name>
    <message>
        <source>Blatt 1</source>
        <translation>Sheet 1</translation>
    </message>
    <message>
        <source>Neues Blatt</source>
        <translation>New sheet</translation>
    </message>
    <message>
        <source>Blatt Löschen</source>
        <translation>Delete sheet</translation>
    </message>
    <message>
        <source>Nach Links</source>
        <translation>Move left</translation>
    </message>
    <message>
        <source>Nach Rechts</source>
        <translation>Move right</translation>
    </message>
    <message>
        <source>Umbenennen</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Blatt %1</source>
        <translation>Sheet %1</translation>
    </message>
</context>
<context>
    <name>TTerm</name>
    <message>
        <source>… %1 Befehle ausgelassen</source>
        <translation>… %1 commands left out</translation>
    </message>
</context>
<context>
    <name>TTerminalSheet</name>
    <message>
        <source>Gefilterte Befehle</source>
        <translation>Filtered commands</translation>
    </message>
    <message>
        <source>verarbeitet</source>
        <translation>processed</translation>
    </message>
</context>
</TS>
