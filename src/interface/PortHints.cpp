/*
 * Finds ports that receive data without anything being recognised, and offers a switch of their
 * data format. On each tick CheckPortHints feeds the reader's counters to each connected port's
 * watch and hands back the first finding. TStatusHint turns that into a text in a label it does
 * not own, remembers what stood there, and takes a click on it as the order to switch.
 * RecognitionReason, SwitchFormatCaption and SwitchDataFormat serve the port boxes too.
 */
#include "interface/PortHints.h"

#include "ports/PortList.h"
#include "ports/ReaderPort.h"
#include "project/ProjectModified.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

QString RecognitionReason(TRecognitionWatch::TReason reason) {
    using R = TRecognitionWatch::TReason;
    switch (reason) {
    case R::NoCommands:
        return QCoreApplication::translate(
            "PortHint", "keine Befehle #…; – sendet das Gerät Zeilen mit Werten?");
    case R::CommandsAsLines:
        return QCoreApplication::translate("PortHint",
                                           "die Zeilen sind Quindra-Befehle, keine Werte");
    case R::NoValuesInLines:
        return QCoreApplication::translate("PortHint", "keine Zahlen in den Zeilen");
    case R::NoLineEnds:
        return QCoreApplication::translate("PortHint", "keine Zeilenenden in den Daten");
    case R::None:
        break;
    }
    return {};
}

QString SwitchFormatCaption(const TQDPort& port) {
    return port.DataFormat.Lines()
               ? QCoreApplication::translate("PortHint", "Auf Quindra-Befehle umstellen")
               : QCoreApplication::translate("PortHint", "Auf Zeilen mit Werten umstellen");
}

// The watch is reset because its finding was made under the old format and says nothing about the
// new one.
void SwitchDataFormat(TQDPort& port) {
    port.DataFormat.SetLines(!port.DataFormat.Lines());
    port.DataFormat.Watch.Reset();
    MarkProjectModified();
}

// Goes through all ports even after a hint is found: returning early would leave the watches and
// label counts of later ports unchecked for this tick.
TPortHint CheckPortHints(TPortList& ports, TRecognitionWatch::TClock::time_point now) {
    TPortHint first;
    for (int i = 0; i < ports.Count(); ++i) {
        TQDPort* port = ports.At(i);
        TRecognitionWatch& watch = port->DataFormat.Watch;
        const std::uint64_t labels = port->DataFormat.Labels.Additions();
        if (labels != watch.LabelsSeen) {
            watch.LabelsSeen = labels;
            MarkProjectModified(); // the new label is saved with the project
        }
        const auto* reader = dynamic_cast<const TReaderPort*>(port);
        if (reader == nullptr || !port->Connected()) {
            // A port that is disconnected or has no reader starts over, so no finding from an
            // earlier connection is carried along.
            watch.Reset();
            continue;
        }
        const auto reason = watch.Check(reader->Counters(), port->DataFormat.Lines(), now);
        if (reason != TRecognitionWatch::TReason::None && first.Port == nullptr)
            first = {port, reason};
    }
    return first;
}

TStatusHint::TStatusHint(TPortList& ports, QLabel& status, QObject* parent)
    : QObject(parent), Ports(ports), Status(status) {
    Status.installEventFilter(this);
}

// The label is shared with other code, so the text is taken back only while it is still OwnText; a
// text set by others stays.
void TStatusHint::Tick(TRecognitionWatch::TClock::time_point now) {
    const TPortHint hint = CheckPortHints(Ports, now);
    if (hint.Port == nullptr) {
        if (Shown != nullptr && Status.text() == OwnText) {
            Status.setText(KeptText);
            Status.setToolTip(KeptToolTip);
        }
        Shown = nullptr;
        return;
    }
    // Saves the text on first showing, and again when others have overwritten the hint. If "A" was
    // kept and someone sets "B", the next tick keeps "B", shows the hint again, and later restores
    // "B".
    if (Shown == nullptr || Status.text() != OwnText) {
        KeptText = Status.text();
        KeptToolTip = Status.toolTip();
    }
    Shown = hint.Port;
    const QString text =
        QCoreApplication::translate("PortHint", "Daten empfangen, aber nichts erkannt");
    OwnText = text; // the window widens the state to fit it
    Status.setText(OwnText);
    // The four arguments are filled in by one call, so a percent sign in a port's description is
    // not taken for a placeholder.
    Status.setToolTip(QStringLiteral("%1\n%2: %3\n%4")
                          .arg(text, hint.Port->Description(), RecognitionReason(hint.Reason),
                               QCoreApplication::translate("PortHint", "Klick: %1")
                                   .arg(SwitchFormatCaption(*hint.Port))));
}

// Only a press on the hint itself is consumed; with a foreign text on the label the event passes
// through.
bool TStatusHint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Status && event->type() == QEvent::MouseButtonPress && Shown != nullptr &&
        Status.text() == OwnText) {
        SwitchDataFormat(*Shown);
        Tick(TRecognitionWatch::TClock::now()); // the switch starts the watch over
        return true;
    }
    return QObject::eventFilter(watched, event);
}
