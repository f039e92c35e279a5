#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QWidget;

// A caption or value label on an instrument: vertically centred, plain text (names, units and
// device text are never markup), and transparent for the mouse, so clicks and drags reach the
// instrument.
QLabel* NewInstrumentLabel(QWidget* parent, Qt::Alignment horizontal, const QString& text = {});
