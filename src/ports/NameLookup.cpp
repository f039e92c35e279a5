/*
 * Resolves a host name within a time limit by handing the blocking system call to a detached
 * thread and waiting for its answer in short slices. A literal address or an empty name is settled
 * before any thread starts. Both sides meet in one shared state: the helper fills it under the
 * lock and signals, while the caller wakes on that signal, on a stop request or at the deadline.
 */
#include "NameLookup.h"

#include <QUrl>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <QHostInfo>
#else
#include <netdb.h>
#include <sys/socket.h>
#include <sys/types.h>
#endif

namespace {

// Shared by the waiting reader and the helper, which may outlive the wait.
struct TLookupState {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    QList<QHostAddress> Addresses;
};

QList<QHostAddress> SystemLookup(const QByteArray& host) {
    QList<QHostAddress> found;
#ifndef Q_OS_WIN
    // The C library only: a helper given up on may still run while the program ends, and
    // must then touch nothing of Qt's.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &list) != 0 || list == nullptr)
        return found;
    std::vector<sockaddr_storage> raw;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        // An entry larger than the storage is skipped, which keeps the copy below within bounds.
        if (entry->ai_addr == nullptr || entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        sockaddr_storage copy{};
        std::memcpy(&copy, entry->ai_addr, entry->ai_addrlen);
        raw.push_back(copy);
    }
    freeaddrinfo(list);
    for (const sockaddr_storage& address : raw) {
        const QHostAddress converted(reinterpret_cast<const sockaddr*>(&address));
        if (!converted.isNull() && !found.contains(converted))
            found.append(converted);
    }
#else
    found = QHostInfo::fromName(QString::fromUtf8(host)).addresses();
#endif
    return found;
}

} // namespace

TLookup LookUpHost(const QString& host, std::chrono::milliseconds limit,
                   const std::function<bool()>& stopRequested) {
    TLookup result;
    const QString name = host.trimmed();
    if (QHostAddress literal; literal.setAddress(name)) {
        result.Outcome = TLookup::TOutcome::Found;
        result.Addresses.append(literal);
        return result;
    }
    if (name.isEmpty())
        return result;
    // Held by shared pointer and captured by value, so whichever side finishes last frees it;
    // references to this call's locals would dangle after an early return.
    auto state = std::make_shared<TLookupState>();
    const QByteArray encoded = QUrl::toAce(name).isEmpty() ? name.toUtf8() : QUrl::toAce(name);
    std::thread([state, encoded] {
        // The slow lookup runs before the lock is taken, otherwise the caller could not look at
        // its stop request or deadline meanwhile.
        QList<QHostAddress> found = SystemLookup(encoded);
        {
            std::lock_guard lock(state->Lock);
            state->Addresses = std::move(found);
            state->Finished = true;
        }
        state->Done.notify_all();
    }).detach();

    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(state->Lock);
    for (;;) {
        // A finished answer wins over a stop, and a stop over the deadline. The deadline is
        // checked only between slices: with a limit of 120 ms the caller gives up after about 150.
        if (state->Done.wait_for(lock, std::chrono::milliseconds(50),
                                 [&state] { return state->Finished; }))
            break;
        if (stopRequested && stopRequested()) {
            result.Outcome = TLookup::TOutcome::Stopped;
            return result;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.Outcome = TLookup::TOutcome::TimedOut;
            return result;
        }
    }
    result.Addresses = state->Addresses;
    result.Outcome =
        result.Addresses.isEmpty() ? TLookup::TOutcome::NotFound : TLookup::TOutcome::Found;
    return result;
}
