/*
 * Builds a text label whose plain-text format is set before its text, and hands it to the caller.
 */
#include "instruments/base/InstrumentLabel.h"

#include <QLabel>

QLabel* NewInstrumentLabel(QWidget* parent, Qt::Alignment horizontal, const QString& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(horizontal | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setText(text);
    return label;
}
