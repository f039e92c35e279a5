#pragma once

#include <QObject>
#include <QString>

// Tells the user about a failure that an instrument cannot show well by itself (a recorder is
// hidden while running): a short text for the status field and a longer explanation. The main
// window listens; with no listener, notices go nowhere.
class TInstrumentNotifier : public QObject {
    Q_OBJECT

signals:
    void Notice(const QString& shortText, const QString& detail);
};

TInstrumentNotifier& InstrumentNotifier();
void Notify(const QString& shortText, const QString& detail);
