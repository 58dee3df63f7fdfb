/*
 * Runs board stores on the global thread pool and lets a caller hurry and await them. The futures
 * and a count of finish() calls are shared under one mutex; each delayed store remembers the count
 * at its start and goes as soon as it differs.
 */
#include "DelayedBoardStores.h"

#include <QList>
#include <QThreadPool>
#include <QtConcurrent>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct Stores
{
    std::mutex mutex;
    std::condition_variable hurried;
    quint64 finishes = 0; // finish() calls so far: a store started before one goes at once
    QList<QFuture<void>> running;
};

Stores &stores()
{
    static Stores s;
    return s;
}

// Under the lock: the futures that have not returned yet.
void dropEnded(Stores &s)
{
    // Backwards, so that a removal does not shift entries still to be looked at.
    for (int i = s.running.size() - 1; i >= 0; --i)
        if (s.running.at(i).isFinished())
            s.running.removeAt(i);
}

} // namespace

void DelayedBoardStores::start(int delayMs, std::function<void()> store)
{
    Stores &s = stores();
    const std::lock_guard<std::mutex> lock(s.mutex);
    dropEnded(s);
    const quint64 started = s.finishes;
    s.running.append(QtConcurrent::run(QThreadPool::globalInstance(), [delayMs, started, store = std::move(store)] {
        Stores &all = stores();
        {
            std::unique_lock<std::mutex> wait(all.mutex);
            // Started at count 3, a store goes at once when finish() makes it 4, even if its
            // thread had not begun waiting. The lock is released before the store runs.
            all.hurried.wait_for(wait, std::chrono::milliseconds(qMax(0, delayMs)),
                                 [&all, started] { return all.finishes != started; });
        }
        store();
    }));
}

void DelayedBoardStores::follow(const QFuture<void> &store)
{
    Stores &s = stores();
    const std::lock_guard<std::mutex> lock(s.mutex);
    dropEnded(s);
    s.running.append(store);
}

void DelayedBoardStores::finish()
{
    Stores &s = stores();
    QList<QFuture<void>> waited;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        ++s.finishes;
        waited = s.running;
    }
    // Hurrying and waiting happen without the lock, which the delayed stores need to wake up.
    // Followed futures are awaited but not hurried.
    s.hurried.notify_all();
    for (QFuture<void> &store : waited)
        store.waitForFinished();
    const std::lock_guard<std::mutex> lock(s.mutex);
    dropEnded(s);
}

bool DelayedBoardStores::pending()
{
    Stores &s = stores();
    const std::lock_guard<std::mutex> lock(s.mutex);
    dropEnded(s);
    return !s.running.isEmpty();
}
