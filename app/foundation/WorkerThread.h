#pragma once
#include <QObject>
#include <QString>
#include <QThread>

// The one way a worker gets a thread of its own: a named thread without
// parent, the worker moved into it, the thread started with the inherited
// priority. The caller keeps both and connects the worker's slots.
inline QThread *startWorkerThread(QObject *worker, const QString &name)
{
    auto *thread = new QThread;
    thread->setObjectName(name);
    worker->moveToThread(thread);
    thread->start(QThread::InheritPriority);
    return thread;
}
