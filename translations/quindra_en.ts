<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>ChartExport</name>
    <message>
        <source>Das Bild konnte nicht erzeugt werden.</source>
        <translation>The image could not be created.</translation>
    </message>
    <message>
        <source>Als Bild speichern…</source>
        <translation>Save as image…</translation>
    </message>
    <message>
        <source>Als Bild speichern</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>PNG (*.png)</source>
        <translation>PNG (*.png)</translation>
    </message>
    <message>
        <source>png</source>
        <translation>png</translation>
    </message>
    <message>
        <source>Daten speichern…</source>
        <translation>Save data…</translation>
    </message>
    <message>
        <source>Daten speichern</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>csv</source>
        <translation>csv</translation>
    </message>
</context>
<context>
    <name>CoreMessage</name>
    <message>
        <source>Datenträger voll</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Speicherkontingent erschöpft</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Datei zu groß</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>Schreibgeschützt</source>
        <translation>Read-only</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Datei oder Verzeichnis nicht vorhanden</source>
        <translation>File or directory not found</translation>
    </message>
    <message>
        <source>Ein Teil des Pfades ist kein Verzeichnis</source>
        <translation>A folder on the path is not a directory</translation>
    </message>
    <message>
        <source>Ist ein Verzeichnis</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Datei existiert bereits</source>
        <translation>File already exists</translation>
    </message>
    <message>
        <source>Dateiname zu lang</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Zu viele symbolische Verknüpfungen</source>
        <translation>Too many symbolic links</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>I/O error</translation>
    </message>
    <message>
        <source>Gerät oder Ressource belegt</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Datei wird gerade benutzt</source>
        <translation>File is in use</translation>
    </message>
    <message>
        <source>Gerät oder Adresse nicht vorhanden</source>
        <translation>Device or address missing</translation>
    </message>
    <message>
        <source>Gerät nicht vorhanden</source>
        <translation>Device missing</translation>
    </message>
    <message>
        <source>Kein Terminal</source>
        <translation>Not a terminal</translation>
    </message>
    <message>
        <source>Nicht genügend Speicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Vorübergehend nicht verfügbar</source>
        <translation>Temporarily unavailable</translation>
    </message>
    <message>
        <source>Ungültiges Argument</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Veraltete Dateizugriffsnummer</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Verschiebung über Dateisystemgrenzen</source>
        <translation>Move across file systems</translation>
    </message>
    <message>
        <source>Systemfehler %1</source>
        <translation>System error %1</translation>
    </message>
    <message>
        <source>Verbinden...</source>
        <translation>Connecting...</translation>
    </message>
    <message>
        <source>Verbunden</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>Getrennt</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <source>Getrennt zum Bearbeiten</source>
        <translation>Disconnected for editing</translation>
    </message>
    <message>
        <source>%1 von %2 Schnittstellen verbunden</source>
        <translation>%1 of %2 interfaces connected</translation>
    </message>
</context>
<context>
    <name>EditMode</name>
    <message>
        <source>Das Projekt hat die Höchstzahl von %1 Abschnitten (Blätter, Instrumente, Schnittstellen) erreicht. Ein weiteres Instrument ginge beim nächsten Öffnen verloren und wird nicht hinzugefügt.</source>
        <translation>The project has reached the maximum of %1 sections (sheets, instruments, interfaces). Another instrument would be lost the next time the project is opened and is not added.</translation>
    </message>
</context>
<context>
    <name>InstrumentKind</name>
    <message>
        <source>Mehrfachzeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Mehrfach-Zeitdiagramm</source>
        <translation>Multi time chart</translation>
    </message>
    <message>
        <source>Zeitdiagramm</source>
        <translation>Time chart</translation>
    </message>
    <message>
        <source>Taster</source>
        <translation>Push button</translation>
    </message>
    <message>
        <source>Schaltleiste</source>
        <translation>Switch bar</translation>
    </message>
    <message>
        <source>Dateirekorder</source>
        <translation>File recorder</translation>
    </message>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
    <message>
        <source>Eingabe/Ausgabe</source>
        <translation>Input/output</translation>
    </message>
    <message>
        <source>Analoganzeige/-schieber</source>
        <translation>Analog display/slider</translation>
    </message>
    <message>
        <source>Balkenanzeige</source>
        <translation>Bar graph</translation>
    </message>
    <message>
        <source>Numerische Anzeige</source>
        <translation>Numeric display</translation>
    </message>
    <message>
        <source>Numerische Digitalanzeige</source>
        <translation>Numeric digital display</translation>
    </message>
    <message>
        <source>Numerische Ausgabe</source>
        <translation>Numeric output</translation>
    </message>
    <message>
        <source>Zur Ausgabe von Zahlenwerten an den angegebenen Kanal. Die Formatierung erfolgt als Zahlenwert (F). Bsp: Ausgang &quot;#5&quot; führt mit Eingabe von 12,3 zum Befehl &quot;#5F12,3;&quot;</source>
        <translation>Sends numeric values to the given channel, formatted as a number (F). Example: output &quot;#5&quot; with the input 12,3 sends the command &quot;#5F12,3;&quot;</translation>
    </message>
    <message>
        <source>LED-Anzeige</source>
        <translation>LED display</translation>
    </message>
    <message>
        <source>Bildanzeige</source>
        <translation>Picture display</translation>
    </message>
    <message>
        <source>Fernanzeige</source>
        <translation>Remote label</translation>
    </message>
    <message>
        <source>Zeigt Zeichenfolge (&quot;S&quot;) an, die über den in Signaleingang definierten Kanal eingeht.<byte value="xd"/>
Bsp: Mit Eingang &quot;#5&quot; erscheint die Anzeige &quot;Eins&quot; beim Befehl &quot;#5SEins;&quot;</source>
        <translation>Shows a string (&quot;S&quot;) that arrives on the channel set in Signal input.<byte value="xd"/>
Example: with input &quot;#5&quot;, the command &quot;#5SOne;&quot; shows &quot;One&quot;</translation>
    </message>
    <message>
        <source>Zeichenausgabe</source>
        <translation>Text output</translation>
    </message>
    <message>
        <source>Sendet beliebige im Textfeld eingegebene Zeichenfolge an den in Signalausgang angegebenen Kanal.<byte value="xd"/>
Bsp: Zeichenfolge &quot;Test12&quot; und Ausgang &quot;#5&quot; resultiert in Ausgabe &quot;#5STest12;&quot;</source>
        <translation>Sends any string typed into the text field to the channel set in Signal output.<byte value="xd"/>
Example: the string &quot;Test12&quot; and output &quot;#5&quot; send &quot;#5STest12;&quot;</translation>
    </message>
    <message>
        <source>Aufzeichnung in gleicher Weise wie Zeitdiagramm, jedoch mit vier Kurven, die sich aus der jeweiligen Formel bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in &quot;Abtastperiode&quot; (in Sekunden).<byte value="xd"/>
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Aufzeichnung von &quot;12,3&quot;</source>
        <translation>Records like the time chart, but with four curves, each computed from its own formula. Values are recorded at the interval set in &quot;Sample period&quot; (in seconds).<byte value="xd"/>
Example: input &quot;#5&quot; and the command &quot;#5F12,3;&quot; record &quot;12,3&quot;</translation>
    </message>
    <message>
        <source>Zeichnet Zahlenwerte (&quot;F&quot;) auf, die sich aus der in Eingang definierten Berechnungsvorschrift bestimmen. Die Aufzeichnung erfolgt in Intervallen definiert in &quot;Abtastperiode&quot; (in Sekunden) aus dem internen Speicher, es ist keine Aktualisierung über den Eingang in gleichem Maße erforderlich.<byte value="xd"/>
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Aufzeichnung von &quot;12,3&quot;</source>
        <translation>Records numeric values (&quot;F&quot;) computed from the formula set in Input. Values are recorded from internal memory at the interval set in &quot;Sample period&quot; (in seconds), so the input need not be updated at the same rate.<byte value="xd"/>
Example: input &quot;#5&quot; and the command &quot;#5F12,3;&quot; record &quot;12,3&quot;</translation>
    </message>
    <message>
        <source>Sendet beim Drücken des Tasters den Wert 1 als Zahlenwert (&quot;F&quot;). Im Modus &quot;Ein-Aus-Signal&quot; wird beim Durchdrücken des Tasters der Wert 1 und beim Loslassen der Wert 0 gesendet.<byte value="xd"/>
Bsp: Mit Ausgang &quot;#5&quot; erzeugt ein Drücken den Befehl &quot;#5F1;&quot;</source>
        <translation>Sends the value 1 as a number (&quot;F&quot;) when pressed. In &quot;On/off signal&quot; mode, pressing sends 1 and releasing sends 0.<byte value="xd"/>
Example: with output &quot;#5&quot;, a press sends the command &quot;#5F1;&quot;</translation>
    </message>
    <message>
        <source>Schaltleiste mit 1 bis 10 Schaltelementen. Es sind drei unterschiedliche Modi möglich:<byte value="xd"/>
1. Im XOR-Modus ist immer nur ein Schalter gedrückt, wird ein anderer Schalter gedrückt, löst sich automatisch der zuvor gedrückte. In diesem Modus wird der Index (0..9) als Wert an die Schnittstelle geschickt. Zum Beispiel mit #5 als Ausgang ergibt sich der Befehl #5F2; wenn der dritte Schalter von links (bzw. oben) gedrückt wurde.<byte value="xd"/>
2. Im Modus &quot;Schaltleiste&quot; können auch mehrere Schalter gleichzeitig gedrückt sein. Beim Drücken wird die Schalternummer gefolgt vom Zustand (0 oder 1) gesendet. Bei Drücken des dritten Schalters ergibt sich #5F20;, wenn er zuvor schon gedrückt war, ansonsten #5F21; (ist nun gedrückt).<byte value="xd"/>
3. Beim Modus DIP-Schalter können ebenfalls mehrere Schalter gleichzeitig gedrückt sein. Der Schalterindex wird binär interpretiert (2 hoch Index) und bei Druck einer Taste gesendet. Bei gedrückten Tasten 0 und 2 ergibt sich der Wert 5 (=1+4) für den Ausgang (z.B. #5F5;).</source>
        <translation>Switch bar with 1 to 10 switches, in one of three modes:<byte value="xd"/>
1. In XOR mode only one switch is down at a time; pressing another one releases the previous one. The index (0..9) is sent as the value. For example, with output #5, pressing the third switch from the left (or top) sends #5F2;.<byte value="xd"/>
2. In &quot;Switch bar&quot; mode several switches can be down at once. A press sends the switch number followed by its state (0 or 1). Pressing the third switch sends #5F20; if it was down before, otherwise #5F21; (now down).<byte value="xd"/>
3. In DIP switch mode several switches can be down at once as well. The switch index counts as a binary digit (2 to the power of the index), and the sum is sent on each press. With switches 0 and 2 down the output gets the value 5 (=1+4), e.g. #5F5;.</translation>
    </message>
    <message>
        <source>Schreibt eingehende numerische Werte in Datei. Optional können die Werte durchnummeriert werden und/oder mit einem Zeitstempel (in Sekunden) versehen werden. Nach dem Öffnen des Projekts und nach &quot;Werte zurücksetzen&quot; wird die Datei überschrieben. Ansonsten werden bei mehrmaligem Verbinden die Werte jeweils angehängt.<byte value="xd"/>
Die Option &quot;csv-kompatibel&quot; ermöglicht eine Spaltentrennung beim Öffnen der Datei mit Tabellenkalkulationen.</source>
        <translation>Writes incoming numeric values to a file. Optionally the values are numbered and/or given a time stamp (in seconds). After opening the project and after &quot;Clear values&quot; the file is overwritten; otherwise values are appended on each new connection.<byte value="xd"/>
The &quot;CSV compatible&quot; option separates the columns when the file is opened in a spreadsheet.</translation>
    </message>
    <message>
        <source>Eingehende Werte werden berechnet und sofort an den Ausgang geleitet. Auf diese Weise können von der Gegenstelle ausgelöste Berechungen durchgeführt werden oder auch Werte von einer Schnittstelle an die nächste weitergeleitet werden.<byte value="xd"/>Wenn kein Ausgang angegeben ist, wird der Eingang dennoch berechnet.</source>
        <translation>Incoming values are computed and passed on to the output at once. This way the device can trigger calculations, or values can be forwarded from one interface to the next.<byte value="xd"/>Without an output the input is still computed.</translation>
    </message>
    <message>
        <source>Zeigt Zahlenwert, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt, auf einer Analogskala an (Modus Eingang). Alternativ kann das Instrument als Schieberegler konfiguriert werden (Modus Ausgang) oder beides gemischt (Modus Ein- und Ausgang). Eingangswerte müssen als Zahlenwert (&quot;F&quot;) formatiert sein <byte value="xd"/>
Bsp: Eingang &quot;#5&quot; führt mit Befehl &quot;#5F12;&quot; zur Darstellung des Wertes &quot;12&quot; auf der Skala.</source>
        <translation>Shows the value computed from the formula set in Input on an analog scale (Input mode). The instrument can also act as a slider (Output mode) or both at once (Input and output mode). Input values must be formatted as numbers (&quot;F&quot;).<byte value="xd"/>
Example: input &quot;#5&quot; and the command &quot;#5F12;&quot; show the value &quot;12&quot; on the scale.</translation>
    </message>
    <message>
        <source>Die Balkenanzeige kann als Anzeigeinstrument oder zur Ausgabe verwendet werden (entsprechend Modus einstellen). Bei Verwendung als Ausgabe wird der Wert bei Loslassen der Maustaste gesendet.<byte value="xd"/>
Dieses Instrument verarbeitet und sendet als Zahlenwert (&quot;F&quot;) formatierte Werte. </source>
        <translation>The bar graph can display values or send them (set the mode accordingly). Used as an output, it sends the value when the mouse button is released.<byte value="xd"/>
This instrument reads and sends values formatted as numbers (&quot;F&quot;). </translation>
    </message>
    <message>
        <source>Zeigt Zahlenwert numerisch an, der sich aus der in Eingang definierten Berechnungsvorschrift bestimmt. Eingangswerte müssen als Zahlenwert (&quot;F&quot;) formatiert sein <byte value="xd"/>
Bsp: Eingang &quot;#5+1&quot; führt mit Befehl &quot;#5F12,3;&quot; zur Anzeige &quot;13,3&quot;</source>
        <translation>Shows the value computed from the formula set in Input as a number. Input values must be formatted as numbers (&quot;F&quot;).<byte value="xd"/>
Example: input &quot;#5+1&quot; and the command &quot;#5F12,3;&quot; show &quot;13,3&quot;</translation>
    </message>
    <message>
        <source>Einzelne LED. Die Anzahl der Leuchtfarben kann bis maximal 10 Farben eingestellt werden. Jeder Farbe ist ein Index zugeordnet (0;1;2;3...) über welchen sie über den Eingang angewählt werden kann. Ein Eingangswert von 0 zeigt die Nachtfarbe, ein Wert von 1 die Leuchtfarbe 1 usw.. Zwischenwerte werden aufgerundet. Die Anzeige wird direkt übernommen und sollte daher nicht übertrieben oft aktualisiert werden.</source>
        <translation>A single LED with up to 10 light colours. Each colour has an index (0;1;2;3...) by which the input selects it. An input of 0 shows the off colour, 1 shows light colour 1, and so on. Values in between are rounded up. The LED is redrawn at once, so it should not be updated excessively often.</translation>
    </message>
    <message>
        <source>Bildanzeige für die Formate PNG, BMP und JPG. Es können bis zu 10 Bilder hinterlegt werden. Jedem Bild ist ein Index zugeordnet über welchen es über den Eingang angewählt werden kann. Ein Eingangswert von 0 blendet das Instrument aus, ein Wert von 1 zeigt Bild 1 usw.. Zwischenwerte werden aufgerundet.<byte value="xd"/>Das Instrument ist genauso zur statischen Anzeige eines Bildes geeignet. Der Eingang bleibt in diesem Fall frei.</source>
        <translation>Picture display for PNG, BMP and JPG files. Up to 10 pictures can be stored, each with an index by which the input selects it. An input of 0 hides the instrument, 1 shows picture 1, and so on. Values in between are rounded up.<byte value="xd"/>The instrument also shows a single static picture; leave the input empty then.</translation>
    </message>
</context>
<context>
    <name>PortHint</name>
    <message>
        <source>keine Befehle #…; – sendet das Gerät Zeilen mit Werten?</source>
        <translation>no commands #…; – does the device send lines of values?</translation>
    </message>
    <message>
        <source>die Zeilen sind Quindra-Befehle, keine Werte</source>
        <translation>the lines are Quindra commands, not values</translation>
    </message>
    <message>
        <source>keine Zahlen in den Zeilen</source>
        <translation>no numbers in the lines</translation>
    </message>
    <message>
        <source>keine Zeilenenden in den Daten</source>
        <translation>no line ends in the data</translation>
    </message>
    <message>
        <source>Auf Quindra-Befehle umstellen</source>
        <translation>Switch to Quindra commands</translation>
    </message>
    <message>
        <source>Auf Zeilen mit Werten umstellen</source>
        <translation>Switch to lines of values</translation>
    </message>
    <message>
        <source>Daten empfangen, aber nichts erkannt</source>
        <translation>Data received, but nothing recognised</translation>
    </message>
    <message>
        <source>Klick: %1</source>
        <translation>Click: %1</translation>
    </message>
</context>
<context>
    <name>PortReason</name>
    <message>
        <source>Gerät nicht gefunden</source>
        <translation>Device not found</translation>
    </message>
    <message>
        <source>Gerät nicht vorhanden</source>
        <translation>Device missing</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Vorgang nicht erlaubt</source>
        <translation>Operation not allowed</translation>
    </message>
    <message>
        <source>Gerät wird bereits verwendet</source>
        <translation>Device already in use</translation>
    </message>
    <message>
        <source>Verzeichnis, keine serielle Schnittstelle</source>
        <translation>Directory, not a serial port</translation>
    </message>
    <message>
        <source>Keine serielle Schnittstelle</source>
        <translation>Not a serial port</translation>
    </message>
    <message>
        <source>Ein-/Ausgabefehler</source>
        <translation>I/O error</translation>
    </message>
    <message>
        <source>Gerät vorübergehend nicht verfügbar</source>
        <translation>Device temporarily unavailable</translation>
    </message>
    <message>
        <source>Schreibgeschützt</source>
        <translation>Read-only</translation>
    </message>
    <message>
        <source>Datenträger voll</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>Zu viele offene Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>Connection refused by peer</translation>
    </message>
    <message>
        <source>Netzwerk nicht erreichbar</source>
        <translation>Network not reachable</translation>
    </message>
    <message>
        <source>Gegenstelle nicht gefunden</source>
        <translation>Peer not found</translation>
    </message>
    <message>
        <source>Eigene Adresse gehört nicht zu diesem Rechner</source>
        <translation>Own address is not on this computer</translation>
    </message>
    <message>
        <source>Adresse ist geschützt</source>
        <translation>Address is protected</translation>
    </message>
    <message>
        <source>Adresse wird bereits verwendet</source>
        <translation>Address in use</translation>
    </message>
    <message>
        <source>Vorgang wird nicht unterstützt</source>
        <translation>Operation not supported</translation>
    </message>
    <message>
        <source>Nachricht konnte nicht gesendet werden</source>
        <translation>Message could not be sent</translation>
    </message>
    <message>
        <source>Datagramm zu groß</source>
        <translation>Datagram too large</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Unbekannter Fehler</source>
        <translation>Unexplained failure</translation>
    </message>
    <message>
        <source>Gerät ist bereits geöffnet</source>
        <translation>Device is already open</translation>
    </message>
    <message>
        <source>Einstellung wird nicht unterstützt</source>
        <translation>Setting not supported</translation>
    </message>
    <message>
        <source>Kein Terminalgerät, keine serielle Schnittstelle</source>
        <translation>Not a terminal device, not a serial port</translation>
    </message>
    <message>
        <source>Kein Port angegeben</source>
        <translation>No port given</translation>
    </message>
    <message>
        <source>Keine Gerätedatei, keine serielle Schnittstelle</source>
        <translation>Not a device file, not a serial port</translation>
    </message>
    <message>
        <source>Terminal des Systems, keine serielle Schnittstelle</source>
        <translation>System terminal, not a serial port</translation>
    </message>
    <message>
        <source>Verbindung fehlgeschlagen</source>
        <translation>Connection failed</translation>
    </message>
    <message>
        <source>Ungültige eigene IP-Adresse</source>
        <translation>Invalid own IP address</translation>
    </message>
    <message>
        <source>Ungültiger eigener Port</source>
        <translation>Invalid own port</translation>
    </message>
    <message>
        <source>Ungültiger Port der Gegenstelle</source>
        <translation>Invalid peer port</translation>
    </message>
    <message>
        <source>Gerät entfernt</source>
        <translation>Device removed</translation>
    </message>
    <message>
        <source>Gerät hat die Leitung geschlossen</source>
        <translation>Device closed the line</translation>
    </message>
    <message>
        <source>Verbindung verloren</source>
        <translation>Connection lost</translation>
    </message>
</context>
<context>
    <name>PropertyRow</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>X =</source>
        <translation>X =</translation>
    </message>
    <message>
        <source>Y =</source>
        <translation>Y =</translation>
    </message>
    <message>
        <source>Abmaße</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Breite</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Höhe</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Rahmenfarbe</source>
        <translation>Frame colour</translation>
    </message>
    <message>
        <source>Rahmenbreite</source>
        <translation>Frame width</translation>
    </message>
    <message>
        <source>Eingang</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Zeigen</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Signalausgang</source>
        <translation>Signal output</translation>
    </message>
    <message>
        <source>Signaleingang</source>
        <translation>Signal input</translation>
    </message>
    <message>
        <source>Ausgang</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Abtastperiode/Sek</source>
        <translation>Sample period/s</translation>
    </message>
    <message>
        <source>Zeitskala X</source>
        <translation>Time scale X</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Werteskala Y</source>
        <translation>Value scale Y</translation>
    </message>
    <message>
        <source>Skalenteilung</source>
        <translation>Scale divisions</translation>
    </message>
    <message>
        <source>Zeit X</source>
        <translation>Time X</translation>
    </message>
    <message>
        <source>Wert Y</source>
        <translation>Value Y</translation>
    </message>
    <message>
        <source>Hintergrundfarbe</source>
        <translation>Background colour</translation>
    </message>
    <message>
        <source>Kurvenhintergrund</source>
        <translation>Plot background</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Eingang Kanal %1</source>
        <translation>Input channel %1</translation>
    </message>
    <message>
        <source>Aktiv</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>Einheit</source>
        <translation>Unit</translation>
    </message>
    <message>
        <source>Farbe Messkurve %1</source>
        <translation>Curve colour %1</translation>
    </message>
    <message>
        <source>Farbe Messkurve</source>
        <translation>Curve colour</translation>
    </message>
    <message>
        <source>Ein-Aus-Signal</source>
        <translation>On/off signal</translation>
    </message>
    <message>
        <source>Schriftart</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>Ausrichtung</source>
        <translation>Orientation</translation>
    </message>
    <message>
        <source>Horizontal</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>Vertikal</source>
        <translation>Vertical</translation>
    </message>
    <message>
        <source>Modus</source>
        <translation>Mode</translation>
    </message>
    <message>
        <source>XOR - Radioleiste</source>
        <translation>XOR - radio bar</translation>
    </message>
    <message>
        <source>Schaltleiste</source>
        <translation>Switch bar</translation>
    </message>
    <message>
        <source>DIP-Schalter</source>
        <translation>DIP switch</translation>
    </message>
    <message>
        <source>Schaltflächen</source>
        <translation>Switches</translation>
    </message>
    <message>
        <source>Beschriftung (=%1)</source>
        <translation>Caption (=%1)</translation>
    </message>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Nummerierung</source>
        <translation>Numbering</translation>
    </message>
    <message>
        <source>Aufzeichnen</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>Zeitstempel</source>
        <translation>Time stamp</translation>
    </message>
    <message>
        <source>Dateiformat</source>
        <translation>File format</translation>
    </message>
    <message>
        <source>csv-kompatibel</source>
        <translation>CSV compatible</translation>
    </message>
    <message>
        <source>Beim Ausführen</source>
        <translation>When running</translation>
    </message>
    <message>
        <source>ausblenden</source>
        <translation>hide</translation>
    </message>
    <message>
        <source>Name Ausgang</source>
        <translation>Output name</translation>
    </message>
    <message>
        <source>Ein- und Ausgang</source>
        <translation>Input and output</translation>
    </message>
    <message>
        <source>Numerischen Wert</source>
        <translation>Numeric value</translation>
    </message>
    <message>
        <source>zeigen</source>
        <translation>show</translation>
    </message>
    <message>
        <source>Skalenbeschriftung</source>
        <translation>Scale labels</translation>
    </message>
    <message>
        <source>Nachkommastellen</source>
        <translation>Decimals</translation>
    </message>
    <message>
        <source>Skalenbereich</source>
        <translation>Scale range</translation>
    </message>
    <message>
        <source>Teilung</source>
        <translation>Divisions</translation>
    </message>
    <message>
        <source>Feinteilung</source>
        <translation>Subdivisions</translation>
    </message>
    <message>
        <source>Skalenstärke</source>
        <translation>Scale width</translation>
    </message>
    <message>
        <source>Fein</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Schritte Schieber</source>
        <translation>Slider steps</translation>
    </message>
    <message>
        <source>Zeigerfarbe</source>
        <translation>Needle colour</translation>
    </message>
    <message>
        <source>Skalenfarbe</source>
        <translation>Scale colour</translation>
    </message>
    <message>
        <source>Skalenhintergrund</source>
        <translation>Scale background</translation>
    </message>
    <message>
        <source>Anzahl Stufen</source>
        <translation>Step count</translation>
    </message>
    <message>
        <source>Stufenabstand</source>
        <translation>Step spacing</translation>
    </message>
    <message>
        <source>Randabstand</source>
        <translation>Margin</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>Y=</source>
        <translation>Y=</translation>
    </message>
    <message>
        <source>Leuchteffekt</source>
        <translation>Glow effect</translation>
    </message>
    <message>
        <source>Leuchtfarbe</source>
        <translation>Light colour</translation>
    </message>
    <message>
        <source>Schattenfarbe</source>
        <translation>Shadow colour</translation>
    </message>
    <message>
        <source>Balkenhintergrund</source>
        <translation>Bar background</translation>
    </message>
    <message>
        <source>Feste Kommastellen</source>
        <translation>Fixed decimals</translation>
    </message>
    <message>
        <source>Nur Ganzzahlen</source>
        <translation>Integers only</translation>
    </message>
    <message>
        <source>Anzahl Farben</source>
        <translation>Colour count</translation>
    </message>
    <message>
        <source>Nachtfarbe (=0)</source>
        <translation>Off colour (=0)</translation>
    </message>
    <message>
        <source>Leuchtfarbe (=%1)</source>
        <translation>Light colour (=%1)</translation>
    </message>
    <message>
        <source>Bildmodus</source>
        <translation>Picture mode</translation>
    </message>
    <message>
        <source>Einpassen</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Strecken</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Feste Breite</source>
        <translation>Fixed width</translation>
    </message>
    <message>
        <source>Feste Höhe</source>
        <translation>Fixed height</translation>
    </message>
    <message>
        <source>Originalgröße</source>
        <translation>Original size</translation>
    </message>
    <message>
        <source>Anzahl Bilder</source>
        <translation>Picture count</translation>
    </message>
    <message>
        <source>Bilddatei (=%1)</source>
        <translation>Picture file (=%1)</translation>
    </message>
    <message>
        <source>Anfangswert</source>
        <translation>Initial value</translation>
    </message>
    <message>
        <source>Farbe Schriftfeld</source>
        <translation>Text field colour</translation>
    </message>
    <message>
        <source>Blatthintergrund</source>
        <translation>Sheet background</translation>
    </message>
    <message>
        <source>Ausführen</source>
        <translation>Run</translation>
    </message>
    <message>
        <source>Bearbeiten</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Bilddatei</source>
        <translation>Picture file</translation>
    </message>
    <message>
        <source>Hintergrundfarben und Hintergrundbild.<byte value="xd"/>Die Einstellungen beziehen sich nur auf das aktuelle Blatt. Weitere Blätter werden getrennt eingestellt.</source>
        <translation>Background colours and background picture.<byte value="xd"/>The settings apply to the current sheet only; set other sheets separately.</translation>
    </message>
    <message>
        <source>Lage der linken oberen Ecke auf dem Blatt in Pixeln; Enter übernimmt.</source>
        <translation>Position of the top left corner on the sheet in pixels; Enter applies.</translation>
    </message>
    <message>
        <source>Breite und Höhe in Pixeln; Enter übernimmt.</source>
        <translation>Width and height in pixels; Enter applies.</translation>
    </message>
    <message>
        <source>Farbe der Fläche des Instruments: $ und acht Hexadezimalziffern (00BBGGRR) eingeben oder über Farbfeld oder Pfeil wählen.</source>
        <translation>Colour of the instrument&apos;s face: type $ and eight hex digits (00BBGGRR) or pick with the swatch or the arrow.</translation>
    </message>
    <message>
        <source>Farbe des Rahmens: $ und acht Hexadezimalziffern (00BBGGRR) eingeben oder über Farbfeld oder Pfeil wählen.</source>
        <translation>Colour of the frame: type $ and eight hex digits (00BBGGRR) or pick with the swatch or the arrow.</translation>
    </message>
    <message>
        <source>Breite des Rahmens in Pixeln; 0 zeichnet keinen Rahmen.</source>
        <translation>Frame width in pixels; 0 draws no frame.</translation>
    </message>
    <message>
        <source>Name des Instruments; „Zeigen“ zeigt ihn auf dem Instrument.</source>
        <translation>Name of the instrument; “Show” shows it on the instrument.</translation>
    </message>
    <message>
        <source>Einheit hinter dem Wert; „Zeigen“ zeigt sie auf dem Instrument.</source>
        <translation>Unit after the value; “Show” shows it on the instrument.</translation>
    </message>
    <message>
        <source>Schrift des Instruments: Name und Größe in Punkt eingeben oder über den Pfeil wählen; das Farbfeld wählt die Schriftfarbe.</source>
        <translation>Font of the instrument: type name and size in points or pick with the arrow; the swatch picks the text colour.</translation>
    </message>
    <message>
        <source>%1: Text eingeben; Enter übernimmt.</source>
        <translation>%1: type text; Enter applies.</translation>
    </message>
    <message>
        <source>%1: Text eingeben (Enter übernimmt); „%2“ zeigt ihn auf dem Instrument.</source>
        <translation>%1: type text (Enter applies); “%2” shows it on the instrument.</translation>
    </message>
    <message>
        <source>Eingang: Formel über Kanäle, zum Beispiel #3*2+#4; „Zeigen“ zeigt sie auf dem Instrument.</source>
        <translation>Input: formula over channels, for example #3*2+#4; “Show” shows it on the instrument.</translation>
    </message>
    <message>
        <source>Signalausgang: Kanal, an den gesendet wird, zum Beispiel #5; „Zeigen“ zeigt ihn auf dem Instrument.</source>
        <translation>Signal output: channel to send to, for example #5; “Show” shows it on the instrument.</translation>
    </message>
    <message>
        <source>Signaleingang: Formel über Kanäle, zum Beispiel #3*2+#4.</source>
        <translation>Signal input: formula over channels, for example #3*2+#4.</translation>
    </message>
    <message>
        <source>Ausgang: Kanal, an den gesendet wird, zum Beispiel #5.</source>
        <translation>Output: channel to send to, for example #5.</translation>
    </message>
    <message>
        <source>%1: „%2“ und „%3“ als ganze Zahlen ohne Vorzeichen; Enter übernimmt.</source>
        <translation>%1: “%2” and “%3” as unsigned integers; Enter applies.</translation>
    </message>
    <message>
        <source>%1: „%2“ und „%3“ als Zahlen, mit „,“ oder „.“ als Dezimaltrennzeichen; Enter übernimmt.</source>
        <translation>%1: “%2” and “%3” as numbers, with “,” or “.” as decimal separator; Enter applies.</translation>
    </message>
    <message>
        <source>%1 als ganze Zahl ohne Vorzeichen; Enter übernimmt.</source>
        <translation>%1 as an unsigned integer; Enter applies.</translation>
    </message>
    <message>
        <source>%1 als Zahl, mit „,“ oder „.“ als Dezimaltrennzeichen; Enter übernimmt.</source>
        <translation>%1 as a number, with “,” or “.” as decimal separator; Enter applies.</translation>
    </message>
    <message>
        <source>%1 und %2 als ganze Zahlen ohne Vorzeichen; Enter übernimmt.</source>
        <translation>%1 and %2 as unsigned integers; Enter applies.</translation>
    </message>
    <message>
        <source>%1 und %2 als Zahlen, mit „,“ oder „.“ als Dezimaltrennzeichen; Enter übernimmt.</source>
        <translation>%1 and %2 as numbers, with “,” or “.” as decimal separator; Enter applies.</translation>
    </message>
    <message>
        <source>%1: $ und acht Hexadezimalziffern (00BBGGRR) eingeben oder über Farbfeld oder Pfeil wählen.</source>
        <translation>%1: type $ and eight hex digits (00BBGGRR) or pick with the swatch or the arrow.</translation>
    </message>
    <message>
        <source>%1: Name und Größe in Punkt eingeben oder über den Pfeil wählen; das Farbfeld wählt die Schriftfarbe.</source>
        <translation>%1: type name and size in points or pick with the arrow; the swatch picks the text colour.</translation>
    </message>
    <message>
        <source>%1 ein- oder ausschalten.</source>
        <translation>Turn %1 on or off.</translation>
    </message>
    <message>
        <source>%1: „%2“ ein- oder ausschalten.</source>
        <translation>%1: turn “%2” on or off.</translation>
    </message>
    <message>
        <source>%1: Dateiname eingeben oder über den Pfeil wählen; eine Datei im Projektordner wird ohne Pfad gespeichert.</source>
        <translation>%1: type a file name or pick with the arrow; a file in the project folder is stored without its path.</translation>
    </message>
    <message>
        <source>%1: Bilddatei (PNG, BMP, JPG) eingeben oder über den Pfeil wählen.</source>
        <translation>%1: type a picture file (PNG, BMP, JPG) or pick with the arrow.</translation>
    </message>
    <message>
        <source>%1: aus der Liste wählen; die Wahl gilt sofort.</source>
        <translation>%1: pick from the list; the choice applies at once.</translation>
    </message>
    <message>
        <source>Eigenschaften: %1</source>
        <translation>Properties: %1</translation>
    </message>
</context>
<context>
    <name>TAtomicSave</name>
    <message>
        <source>&quot;%1&quot; konnte nicht gespeichert werden: %2.
Eine bereits vorhandene Datei bleibt unverändert.</source>
        <translation>&quot;%1&quot; could not be saved: %2.
An existing file is left unchanged.</translation>
    </message>
</context>
<context>
    <name>TCapture</name>
    <message>
        <source>Es läuft schon ein Mitschnitt</source>
        <translation>A capture is already running</translation>
    </message>
    <message>
        <source>Mitschnitt angehalten: die Festplatte kommt nicht nach</source>
        <translation>Capture stopped: the disk cannot keep up</translation>
    </message>
    <message>
        <source>Der Ordner %1 fehlt</source>
        <translation>The folder %1 is missing</translation>
    </message>
    <message>
        <source>%1 ist kein Ordner</source>
        <translation>%1 is not a folder</translation>
    </message>
    <message>
        <source>%1 kann nicht angelegt werden: %2</source>
        <translation>%1 cannot be created: %2</translation>
    </message>
    <message>
        <source>Kein freier Name für %1</source>
        <translation>No free name for %1</translation>
    </message>
    <message>
        <source>Mitschnitt angehalten: %1: %2</source>
        <translation>Capture stopped: %1: %2</translation>
    </message>
</context>
<context>
    <name>TCaptureControl</name>
    <message>
        <source>Ordner: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>%1: %2 Frames</source>
        <translation>%1: %2 frames</translation>
    </message>
</context>
<context>
    <name>TCaptureSwitch</name>
    <message>
        <source>Mitschnitt</source>
        <translation>Capture</translation>
    </message>
    <message>
        <source>Schreibt jeden empfangenen Befehl mit Zeit und Schnittstelle in eine Datei, die sich wiedergeben lässt.</source>
        <translation>Writes every received command with its time and interface to a file that can be replayed.</translation>
    </message>
    <message>
        <source>Ordner…</source>
        <translation>Folder…</translation>
    </message>
    <message>
        <source>Ordner für Mitschnitte</source>
        <translation>Folder for captures</translation>
    </message>
</context>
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
    <message>
        <source>Aufruf: quindra [Projektdatei.qdra] [Optionen]
       quindra --demo [Optionen]

Schalttafeln für Mikrocontroller über serielle Schnittstellen, UDP, TCP und MQTT,
mit Mitschnitt und Wiedergabe.

  Projektdatei.qdra  öffnet dieses Projekt (nur als erstes Argument)
  -fullscreen        Vollbild: das Fenster füllt ohne Rahmen den Bildschirm
  -fullwindow        Vollfenster: ohne Menüband
  -runmode           beginnt auf der Seite &quot;Ausführen&quot; (nach einer Projektdatei)
  -connect           beginnt auf der Seite &quot;Ausführen&quot; und verbindet die
                     Schnittstellen (nach einer Projektdatei)
  --demo             startet den Gerätesimulator quindra-sim und öffnet das
                     Beispiel demo.qdra mit ihm verbunden
  --headless         ohne Bildschirm: öffnet die Projektdatei, verbindet und meldet
                     jedes Ereignis als Zeile, bis SIGTERM oder SIGINT
  --lang de|en       Sprache der Oberfläche (sonst die Einstellung oder die des
                     Systems)
  -h, --help         zeigt diese Hilfe
  -v, --version      zeigt die Version
</source>
        <translation>Usage: quindra [project.qdra] [options]
       quindra --demo [options]

Dashboards for microcontrollers over serial lines, UDP, TCP and MQTT,
with capture and replay.

  project.qdra       opens this project (first argument only)
  -fullscreen        full screen: the window fills the screen without a frame
  -fullwindow        full window: without the ribbon
  -runmode           starts on the &quot;Run&quot; page (after a project file)
  -connect           starts on the &quot;Run&quot; page and connects the
                     interfaces (after a project file)
  --demo             starts the device simulator quindra-sim and opens the
                     example demo.qdra connected to it
  --headless         without a screen: opens the project file, connects and reports
                     each event as a line, until SIGTERM or SIGINT
  --lang de|en       language of the user interface (else the setting or the
                     system's)
  -h, --help         shows this help
  -v, --version      shows the version
</translation>
    </message>
</context>
<context>
    <name>TDataFormatPanel</name>
    <message>
        <source>Datenformat</source>
        <translation>Data format</translation>
    </message>
    <message>
        <source>Quindra-Befehle</source>
        <translation>Quindra commands</translation>
    </message>
    <message>
        <source>Zeilen mit Werten</source>
        <translation>Lines of values</translation>
    </message>
    <message>
        <source>Erster Kanal</source>
        <translation>First channel</translation>
    </message>
    <message>
        <source>Dezimalkomma</source>
        <translation>Decimal comma</translation>
    </message>
    <message>
        <source>Bezeichner</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Kanal</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>Jeder Bezeichner bekommt beim ersten Auftreten den nächsten freien Kanal. Eine Zeile ohne Bezeichner wird entfernt.</source>
        <translation>Each label gets the next free channel when it first appears. A row without a label is removed.</translation>
    </message>
</context>
<context>
    <name>TDemo</name>
    <message>
        <source>quindra: Der Gerätesimulator %1 ist nicht zu finden; gesucht:
  %2
</source>
        <translation>quindra: the device simulator %1 cannot be found; looked for:
  %2
</translation>
    </message>
    <message>
        <source>quindra: Das Beispielprojekt %1 ist nicht zu finden; gesucht:
  %2
</source>
        <translation>quindra: the example project %1 cannot be found; looked for:
  %2
</translation>
    </message>
    <message>
        <source>quindra: Der Gerätesimulator %1 startet nicht: %2
</source>
        <translation>quindra: the device simulator %1 does not start: %2
</translation>
    </message>
</context>
<context>
    <name>TEEEBildDatei</name>
    <message>
        <source>Bilddatei auswählen</source>
        <translation>Choose picture file</translation>
    </message>
    <message>
        <source>Bildformate (*.png *.bmp *.jpg *.jpeg)</source>
        <translation>Pictures (*.png *.bmp *.jpg *.jpeg)</translation>
    </message>
</context>
<context>
    <name>TEEEDateiauswahl</name>
    <message>
        <source>Dateiname</source>
        <translation>File name</translation>
    </message>
</context>
<context>
    <name>TEEEFont</name>
    <message>
        <source>Schriftgröße in Punkt</source>
        <translation>Font size in points</translation>
    </message>
    <message>
        <source>Gespeichert als „%1“</source>
        <translation>Stored as “%1”</translation>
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
    <message>
        <source>Fehler beim Speichern: Der Datenträger ist voll. Die bisherige Datei bleibt erhalten.</source>
        <translation>Error while saving: the disk is full. The previous file is kept.</translation>
    </message>
    <message>
        <source>Schreibfehler</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Fehler beim Speichern: %1. Die bisherige Datei bleibt erhalten.</source>
        <translation>Error while saving: %1. The previous file is kept.</translation>
    </message>
    <message>
        <source>Fehler beim Speichern: Das Projekt hat %1 Abschnitte (Blätter, Instrumente, Schnittstellen), mehr als die %2, die sich wieder öffnen lassen. Die bisherige Datei bleibt erhalten.</source>
        <translation>Error while saving: the project has %1 sections (sheets, instruments, interfaces), more than the %2 that can be opened again. The previous file is kept.</translation>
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
    <name>THeadless</name>
    <message>
        <source>%1: verbunden</source>
        <translation>%1: connected</translation>
    </message>
    <message>
        <source>%1: Verbindung fehlgeschlagen: %2</source>
        <translation>%1: connection failed: %2</translation>
    </message>
    <message>
        <source>%1: Verbindung verloren: %2</source>
        <translation>%1: connection lost: %2</translation>
    </message>
    <message>
        <source>%1: neuer Verbindungsversuch</source>
        <translation>%1: trying again</translation>
    </message>
    <message>
        <source>%1: wieder verbunden</source>
        <translation>%1: connected again</translation>
    </message>
    <message>
        <source>%1: Der Benutzer %2 braucht ein Passwort. Ohne Bildschirm kann niemand danach fragen: Es muss im Schlüsselbund liegen oder in der Umgebungsvariable QUINDRA_MQTT_PASSWORD stehen.</source>
        <translation>%1: the user %2 needs a password. Without a screen no one can be asked for it: it must be in the key store or in the environment variable QUINDRA_MQTT_PASSWORD.</translation>
    </message>
    <message>
        <source>%1: Das Projekt schaltet die Prüfung des Zertifikats ab. Ohne Bildschirm kann das niemand bestätigen: Einmal im Fenster bestätigen oder die Prüfung im Projekt einschalten.</source>
        <translation>%1: the project switches the certificate check off. Without a screen no one can confirm that: confirm it once in the window or switch the check on in the project.</translation>
    </message>
    <message>
        <source>quindra: --headless braucht eine Projektdatei</source>
        <translation>quindra: --headless needs a project file</translation>
    </message>
    <message>
        <source>quindra: %1 kann nicht geöffnet werden: %2</source>
        <translation>quindra: %1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1: %2 Werte empfangen</source>
        <translation>%1: %2 values received</translation>
    </message>
</context>
<context>
    <name>TInterfaceSheet</name>
    <message>
        <source>Kanalfilter</source>
        <translation>Channel filter</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Bereich 1</source>
        <translation>Range 1</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Bereich 2</source>
        <translation>Range 2</translation>
    </message>
    <message>
        <source>Serielle Schnittstelle</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Baudrate</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>Datenbit</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>Parität</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Gerade</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Ungerade</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Markierung</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Leerzeichen</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Stoppbit</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>Verfügbare Schnittstellen</source>
        <translation>Available ports</translation>
    </message>
    <message>
        <source>Aktualisieren</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>UDP Socket</source>
        <translation>UDP socket</translation>
    </message>
    <message>
        <source>Eigene Adresse</source>
        <translation>Own address</translation>
    </message>
    <message>
        <source>IP-Adresse</source>
        <translation>IP address</translation>
    </message>
    <message>
        <source>Gegenstelle</source>
        <translation>Peer</translation>
    </message>
    <message>
        <source>Die Schnittstellen werden gerade geöffnet. Bitte danach erneut entfernen.</source>
        <translation>The interfaces are being opened. Please remove again afterwards.</translation>
    </message>
    <message>
        <source>Keine Schnittstellen verfügbar</source>
        <translation>No ports available</translation>
    </message>
    <message>
        <source>Verbindung fehlgeschlagen: %1</source>
        <translation>Connection failed: %1</translation>
    </message>
    <message>
        <source>Während die Verbindung besteht, sind die Einstellungen gesperrt. Zum Ändern bitte zuerst trennen.</source>
        <translation>The settings are locked while connected. Disconnect first to change them.</translation>
    </message>
    <message>
        <source>Bereich getauscht: die obere Grenze lag unter der unteren, jetzt %1 bis %2.</source>
        <translation>Range swapped: the upper bound was below the lower one, now %1 to %2.</translation>
    </message>
    <message>
        <source>Verbindung verloren: %1</source>
        <translation>Connection lost: %1</translation>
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
    <message>
        <source>MQTT</source>
        <translation>MQTT</translation>
    </message>
    <message>
        <source>TCP-Verbindung</source>
        <translation>TCP connection</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Fügt eine MQTT-Schnittstelle hinzu: Werte über einen MQTT-Broker.</source>
        <translation>Adds an MQTT interface: values through an MQTT broker.</translation>
    </message>
    <message>
        <source>Fügt eine TCP-Verbindung hinzu, etwa zu einem seriellen Netzwerkadapter.</source>
        <translation>Adds a TCP connection, for example to a serial-to-network adapter.</translation>
    </message>
    <message>
        <source>Fügt eine Wiedergabe hinzu: spielt einen Mitschnitt ab, als sendete das Gerät ihn noch einmal.</source>
        <translation>Adds a replay: plays a capture back as if the device sent it again.</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Werte veraltet nach</source>
        <translation>Values stale after</translation>
    </message>
    <message>
        <source>Instrumente, deren Kanäle so lange keinen Wert bekommen haben, werden grau schraffiert gezeigt, solange verbunden ist.</source>
        <translation>Instruments whose channels have had no value for this long are shown greyed and hatched while connected.</translation>
    </message>
    <message>
        <source>aus</source>
        <translation>off</translation>
    </message>
    <message>
        <source>Verloren gegangene Schnittstellen verbinden sich von selbst neu (siehe Schnittstellen)</source>
        <translation>Lost interfaces reconnect by themselves (see Interfaces)</translation>
    </message>
</context>
<context>
    <name>TMqttPage</name>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT broker</translation>
    </message>
    <message>
        <source>Rechner</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Client-ID</source>
        <translation>Client ID</translation>
    </message>
    <message>
        <source>Leer: automatisch, für jedes Fenster eine eigene.</source>
        <translation>Empty: automatic, a separate one for each window.</translation>
    </message>
    <message>
        <source>Benutzer</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Passwort</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Wird nicht in der Projektdatei gespeichert.</source>
        <translation>Not saved in the project file.</translation>
    </message>
    <message>
        <source>TLS verschlüsselt</source>
        <translation>TLS encrypted</translation>
    </message>
    <message>
        <source>CA-Datei</source>
        <translation>CA file</translation>
    </message>
    <message>
        <source>Zertifikate des Systems</source>
        <translation>System certificates</translation>
    </message>
    <message>
        <source>Zertifikat nicht prüfen</source>
        <translation>Do not verify certificate</translation>
    </message>
    <message>
        <source>Unsicher: ohne Prüfung des Zertifikats kann jeder zwischen Programm und Broker die Verbindung mitlesen und Werte fälschen.</source>
        <translation>Unsafe: without certificate verification, anyone between the program and the broker can read the connection and forge values.</translation>
    </message>
    <message>
        <source>Themen</source>
        <translation>Topics</translation>
    </message>
    <message>
        <source>Abonnieren</source>
        <translation>Subscribe</translation>
    </message>
    <message>
        <source>Senden an</source>
        <translation>Publish to</translation>
    </message>
    <message>
        <source>QoS</source>
        <translation>QoS</translation>
    </message>
    <message>
        <source>Inhalt</source>
        <translation>Payload</translation>
    </message>
    <message>
        <source>Befehle (#…;)</source>
        <translation>Commands (#…;)</translation>
    </message>
    <message>
        <source>Ein Kanal pro Thema</source>
        <translation>One channel per topic</translation>
    </message>
    <message>
        <source>Befehle: jede Nachricht enthält Befehle wie #12F3,5;. Ein Kanal pro Thema: &quot;&lt;Thema&gt;/12&quot; mit dem Wert 3,5 setzt Kanal 12.</source>
        <translation>Commands: each message holds commands such as #12F3,5;. One channel per topic: &quot;&lt;topic&gt;/12&quot; with the value 3.5 sets channel 12.</translation>
    </message>
    <message>
        <source>Kanäle veröffentlichen</source>
        <translation>Publish channels</translation>
    </message>
    <message>
        <source>keine</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Kanäle und Bereiche wie 1-8,20: jeder Wert geht auf &quot;&lt;Thema der Kanäle&gt;/&lt;N&gt;&quot;, höchstens alle 50 ms und vom Broker für später Kommende aufbewahrt.</source>
        <translation>Channels and ranges such as 1-8,20: each value goes to &quot;&lt;Channel topic&gt;/&lt;N&gt;&quot;, at most every 50 ms, and the broker keeps it for those who join later.</translation>
    </message>
    <message>
        <source>Thema der Kanäle</source>
        <translation>Channel topic</translation>
    </message>
</context>
<context>
    <name>TMqttPasswords</name>
    <message>
        <source>MQTT-Passwort</source>
        <translation>MQTT password</translation>
    </message>
    <message>
        <source>Passwort für %1 bei %2 (wird nicht im Projekt gespeichert):</source>
        <translation>Password for %1 at %2 (not saved in the project):</translation>
    </message>
    <message>
        <source>Zertifikat nicht prüfen</source>
        <translation>Do not verify certificate</translation>
    </message>
    <message>
        <source>Das Projekt schaltet die Prüfung des Zertifikats für den Broker %1:%2 ab. Ohne Prüfung kann jeder zwischen Programm und Broker die Verbindung mitlesen und Werte fälschen.

Ohne Prüfung verbinden? (Die Antwort gilt für diesen Broker.)</source>
        <translation>The project switches off the certificate check for the broker %1:%2. Without the check, anyone between the program and the broker can read the connection and forge values.

Connect without the check? (The answer applies to this broker.)</translation>
    </message>
</context>
<context>
    <name>TMqttPort</name>
    <message>
        <source>Broker lehnt die Protokollversion ab</source>
        <translation>Broker refuses the protocol version</translation>
    </message>
    <message>
        <source>Broker lehnt die Client-ID ab</source>
        <translation>Broker refuses the client ID</translation>
    </message>
    <message>
        <source>Broker ist nicht verfügbar</source>
        <translation>Broker unavailable</translation>
    </message>
    <message>
        <source>Benutzername oder Passwort falsch</source>
        <translation>Wrong user name or password</translation>
    </message>
    <message>
        <source>Nicht berechtigt: Benutzername oder Passwort falsch</source>
        <translation>Not authorised: wrong user name or password</translation>
    </message>
    <message>
        <source>Broker lehnt die Verbindung ab</source>
        <translation>Broker refuses the connection</translation>
    </message>
    <message>
        <source>Broker-Rechner nicht gefunden</source>
        <translation>Broker host not found</translation>
    </message>
    <message>
        <source>TLS-Zertifikat des Brokers abgelehnt</source>
        <translation>Broker&apos;s TLS certificate rejected</translation>
    </message>
    <message>
        <source>Zu wenig Speicher</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt: kein Broker an dieser Adresse</source>
        <translation>Connection refused: no broker at this address</translation>
    </message>
    <message>
        <source>Zeitüberschreitung</source>
        <translation>Timed out</translation>
    </message>
    <message>
        <source>Broker hat die Verbindung getrennt</source>
        <translation>Broker closed the connection</translation>
    </message>
    <message>
        <source>Ungültiger Port des Brokers</source>
        <translation>Invalid broker port</translation>
    </message>
    <message>
        <source>Kein Broker angegeben</source>
        <translation>No broker given</translation>
    </message>
    <message>
        <source>MQTT-Client konnte nicht angelegt werden</source>
        <translation>Could not create the MQTT client</translation>
    </message>
    <message>
        <source>Broker lehnt das Abonnement des Themas ab</source>
        <translation>Broker refuses the topic subscription</translation>
    </message>
    <message>
        <source>Zeitüberschreitung: Broker antwortet nicht</source>
        <translation>Timed out: broker does not answer</translation>
    </message>
    <message>
        <source>CA-Datei nicht lesbar</source>
        <translation>CA file not readable</translation>
    </message>
    <message>
        <source>Broker antwortet nicht mehr</source>
        <translation>Broker stopped answering</translation>
    </message>
    <message>
        <source>Verbindung zum Broker verloren</source>
        <translation>Connection to the broker lost</translation>
    </message>
    <message>
        <source>Das Thema &quot;Senden an&quot; darf kein &quot;#&quot; und kein &quot;+&quot; enthalten</source>
        <translation>The &quot;Publish to&quot; topic must not contain &quot;#&quot; or &quot;+&quot;</translation>
    </message>
    <message>
        <source>Zeitüberschreitung beim Auflösen des Broker-Namens</source>
        <translation>Timed out looking up the broker name</translation>
    </message>
    <message>
        <source>&quot;Kanäle veröffentlichen&quot; erwartet Kanäle von 1 bis 999 und Bereiche, durch Kommas getrennt, etwa &quot;1-8,20&quot;</source>
        <translation>&quot;Publish channels&quot; expects channels from 1 to 999 and ranges, separated by commas, such as &quot;1-8,20&quot;</translation>
    </message>
    <message>
        <source>Das Thema der Kanäle fehlt</source>
        <translation>The channel topic is missing</translation>
    </message>
    <message>
        <source>Das Thema der Kanäle darf kein &quot;#&quot; und kein &quot;+&quot; enthalten</source>
        <translation>The channel topic must not contain &quot;#&quot; or &quot;+&quot;</translation>
    </message>
</context>
<context>
    <name>TPBCom</name>
    <message>
        <source>%1 Zeichen durch Überlauf verloren</source>
        <translation>%1 characters lost to overrun</translation>
    </message>
</context>
<context>
    <name>TPBMqtt</name>
    <message>
        <source>MQTT-Broker</source>
        <translation>MQTT broker</translation>
    </message>
</context>
<context>
    <name>TPBReplay</name>
    <message>
        <source>so schnell wie möglich</source>
        <translation>as fast as possible</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Weiter</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>(keine Datei)</source>
        <translation>(no file)</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>loop</translation>
    </message>
    <message>
        <source>Ende</source>
        <translation>End</translation>
    </message>
    <message>
        <source>%1 Zeilen übersprungen</source>
        <translation>%1 lines skipped</translation>
    </message>
</context>
<context>
    <name>TPBTcp</name>
    <message>
        <source>TCP-Verbindung</source>
        <translation>TCP connection</translation>
    </message>
</context>
<context>
    <name>TPBUDP</name>
    <message>
        <source>%1 Datagramme vom System verworfen</source>
        <translation>%1 datagrams dropped by the system</translation>
    </message>
    <message>
        <source>%1 Datagramme fremder Absender verworfen</source>
        <translation>%1 datagrams from other senders dropped</translation>
    </message>
    <message>
        <source>Empfangspuffer vom System auf %1 KB begrenzt (net.core.rmem_max erhöht die Grenze)</source>
        <translation>Receive buffer limited by the system to %1 KB (net.core.rmem_max raises the limit)</translation>
    </message>
</context>
<context>
    <name>TPortBox</name>
    <message>
        <source>Serielle Schnittstelle</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>IP/UDP Socket</source>
        <translation>IP/UDP socket</translation>
    </message>
    <message>
        <source>Daten empfangen, aber nichts erkannt: %1</source>
        <translation>Data received, but nothing recognised: %1</translation>
    </message>
    <message>
        <source>%1 Werte ohne freien Kanal verworfen</source>
        <translation>%1 values without a free channel dropped</translation>
    </message>
    <message>
        <source>%1 zu lange Zeilen verworfen</source>
        <translation>%1 overlong lines dropped</translation>
    </message>
    <message>
        <source>Verbindung verloren: %1 – neuer Versuch in %2 s</source>
        <translation>Connection lost: %1 – retrying in %2 s</translation>
    </message>
    <message>
        <source>Verbindung verloren: %1 – neuer Versuch läuft</source>
        <translation>Connection lost: %1 – retrying now</translation>
    </message>
</context>
<context>
    <name>TQDElement</name>
    <message>
        <source>Nicht gesendet: Der Text enthält &quot;;&quot;.</source>
        <translation>Not sent: the text contains &quot;;&quot;.</translation>
    </message>
    <message>
        <source>Nicht gesendet: Der Text enthält ein Steuerzeichen.</source>
        <translation>Not sent: the text contains a control character.</translation>
    </message>
    <message>
        <source>Nicht gesendet: Der Befehl ist länger als 255 Zeichen.</source>
        <translation>Not sent: the command is longer than 255 characters.</translation>
    </message>
</context>
<context>
    <name>TQDFileRec</name>
    <message>
        <source>Schreibfehler</source>
        <translation>Write error</translation>
    </message>
    <message>
        <source>Werte verworfen</source>
        <translation>Values dropped</translation>
    </message>
    <message>
        <source>Der Rekorder &quot;%1&quot; hat %2 Werte verworfen.</source>
        <translation>The recorder &quot;%1&quot; dropped %2 values.</translation>
    </message>
    <message>
        <source>Verworfen: %1</source>
        <translation>Dropped: %1</translation>
    </message>
    <message>
        <source>Rekorder</source>
        <translation>Recorder</translation>
    </message>
    <message>
        <source>Verknüpfung</source>
        <translation>Symbolic link</translation>
    </message>
    <message>
        <source>%1 ist eine Verknüpfung: der Rekorder &quot;%2&quot; schreibt in %3.</source>
        <translation>%1 is a symbolic link: the recorder &quot;%2&quot; writes to %3.</translation>
    </message>
    <message>
        <source>%1 (schreibt in %2)</source>
        <translation>%1 (writes to %2)</translation>
    </message>
</context>
<context>
    <name>TQDInOut</name>
    <message>
        <source>E/A-Kanal</source>
        <translation>I/O channel</translation>
    </message>
</context>
<context>
    <name>TRecordFile</name>
    <message>
        <source>%1 ist keine gewöhnliche Datei.</source>
        <translation>%1 is not a regular file.</translation>
    </message>
    <message>
        <source>%1 kann nicht gelesen werden: %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <source>%1 ist keine Aufzeichnung und wird nicht überschrieben.</source>
        <translation>%1 is not a recording and is not overwritten.</translation>
    </message>
    <message>
        <source>%1 kann nicht geöffnet werden: %2</source>
        <translation>%1 cannot be opened: %2</translation>
    </message>
    <message>
        <source>%1 kann nicht geschrieben werden: %2</source>
        <translation>%1 cannot be written: %2</translation>
    </message>
    <message>
        <source>%1 wurde während der Aufzeichnung gelöscht oder umbenannt.</source>
        <translation>%1 was deleted or renamed while recording.</translation>
    </message>
    <message>
        <source>%1 wurde während der Aufzeichnung durch eine andere Datei ersetzt.</source>
        <translation>%1 was replaced by another file while recording.</translation>
    </message>
    <message>
        <source>%1 ist größer als %2 MB und keine Aufzeichnung dieses Rekorders; sie wird nicht überschrieben.</source>
        <translation>%1 is larger than %2 MB and not a recording of this recorder; it is not overwritten.</translation>
    </message>
    <message>
        <source>%1 ist eine Verknüpfung auf %2, das es nicht gibt.</source>
        <translation>%1 is a symbolic link to %2, which does not exist.</translation>
    </message>
</context>
<context>
    <name>TReplayPage</name>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Datei</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Tempo</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Schleife</source>
        <translation>Loop</translation>
    </message>
    <message>
        <source>Schnittstellen</source>
        <translation>Interfaces</translation>
    </message>
    <message>
        <source>Die mitgeschnittenen Schnittstellen, die wiedergegeben werden; keine angekreuzt: alle.</source>
        <translation>The captured interfaces to replay; none ticked: all.</translation>
    </message>
    <message>
        <source>Mitschnitt wählen</source>
        <translation>Choose capture</translation>
    </message>
    <message>
        <source>Mitschnitte (*.txt);;Alle Dateien (*)</source>
        <translation>Captures (*.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Kanalfilter</source>
        <translation>Channel filter</translation>
    </message>
    <message>
        <source>aktiv</source>
        <translation>active</translation>
    </message>
    <message>
        <source>Bereich 2</source>
        <translation>Range 2</translation>
    </message>
    <message>
        <source>bis</source>
        <translation>to</translation>
    </message>
    <message>
        <source>Die Datei nennt mehr Schnittstellen; nur die ersten %1 sind aufgeführt</source>
        <translation>The file names more interfaces; only the first %1 are listed</translation>
    </message>
</context>
<context>
    <name>TReplayPort</name>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Die Datei ist kein Mitschnitt</source>
        <translation>The file is not a capture</translation>
    </message>
    <message>
        <source>Wiedergabe</source>
        <translation>Replay</translation>
    </message>
    <message>
        <source>Keine Datei gewählt</source>
        <translation>No file chosen</translation>
    </message>
    <message>
        <source>Keine gewöhnliche Datei</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>Datei nicht lesbar</source>
        <translation>File not readable</translation>
    </message>
    <message>
        <source>In diese Datei schreibt gerade der Mitschnitt</source>
        <translation>The capture is writing into this file</translation>
    </message>
    <message>
        <source>Der Mitschnitt stammt von einer neueren Programmversion</source>
        <translation>The capture comes from a newer version of the program</translation>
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
    <name>TStaleOverlay</name>
    <message>
        <source>noch kein Wert empfangen</source>
        <translation>no value received yet</translation>
    </message>
    <message>
        <source>letzter Wert vor %1 s</source>
        <translation>last value %1 s ago</translation>
    </message>
    <message>
        <source>letzter Wert vor %1 min</source>
        <translation>last value %1 min ago</translation>
    </message>
    <message>
        <source>letzter Wert vor %1 h</source>
        <translation>last value %1 h ago</translation>
    </message>
    <message>
        <source>letzter Wert vor %1 Tagen</source>
        <translation>last value %1 days ago</translation>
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
    <name>TTcpPage</name>
    <message>
        <source>TCP-Verbindung</source>
        <translation>TCP connection</translation>
    </message>
    <message>
        <source>Gegenstelle</source>
        <translation>Remote device</translation>
    </message>
    <message>
        <source>Adresse</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>IP-Adresse oder Name des Geräts oder Servers, zum Beispiel eines seriellen Netzwerkadapters.</source>
        <translation>IP address or name of the device or server, for example a serial-to-network adapter.</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>TCP-Port, auf dem die Gegenstelle Verbindungen annimmt.</source>
        <translation>TCP port on which the remote device accepts connections.</translation>
    </message>
</context>
<context>
    <name>TTcpPort</name>
    <message>
        <source>Gegenstelle nicht gefunden</source>
        <translation>Remote host not found</translation>
    </message>
    <message>
        <source>Verbindung abgelehnt</source>
        <translation>Connection refused</translation>
    </message>
    <message>
        <source>Zeitüberschreitung beim Verbinden</source>
        <translation>Connection timed out</translation>
    </message>
    <message>
        <source>Netzwerk nicht erreichbar</source>
        <translation>Network unreachable</translation>
    </message>
    <message>
        <source>Zugriff verweigert</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>Verbindung von der Gegenstelle beendet</source>
        <translation>Connection closed by the remote device</translation>
    </message>
    <message>
        <source>Verbindung verloren</source>
        <translation>Connection lost</translation>
    </message>
    <message>
        <source>Keine Gegenstelle angegeben</source>
        <translation>No remote host given</translation>
    </message>
    <message>
        <source>Ungültiger Port der Gegenstelle</source>
        <translation>Invalid remote port</translation>
    </message>
    <message>
        <source>Zeitüberschreitung beim Auflösen des Namens</source>
        <translation>Timed out looking up the name</translation>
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
<context>
    <name>TTimeChartBase</name>
    <message>
        <source>Rechteck nach rechts ziehen: Ausschnitt vergrößern.
Doppelklick oder Rechteck nach links ziehen: zurück zur laufenden Anzeige.
Rechtsklick: als Bild oder Daten speichern.</source>
        <translation>Drag a rectangle to the right: zoom in.
Double-click or drag a rectangle to the left: back to the live view.
Right-click: save as image or data.</translation>
    </message>
    <message>
        <source>Verworfen: %1</source>
        <translation>Dropped: %1</translation>
    </message>
</context>
</TS>
