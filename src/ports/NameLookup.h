#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>

// The outcome of looking a host name up.
struct TLookup {
    enum class TOutcome { Found, NotFound, TimedOut, Stopped };
    TOutcome Outcome = TOutcome::NotFound;
    QList<QHostAddress> Addresses;
};

// Looks a host name up on behalf of a reader thread without letting a slow or dead resolver
// hold it: the system's lookup runs on a helper thread of its own, and the caller waits at
// most `limit`, looking at `stopRequested` every few milliseconds. A helper that is given up
// on ends by itself when the system answers. An address typed as such needs no lookup.
TLookup LookUpHost(const QString& host, std::chrono::milliseconds limit,
                   const std::function<bool()>& stopRequested);
