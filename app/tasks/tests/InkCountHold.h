#pragma once
// Holds the ink counter's thread, as a loaded machine may: the counts queued
// behind the hold start only once it is released (or gone), or once the
// condition given, looked at from the counter's thread, holds.
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

class InkCountHold
{
public:
    explicit InkCountHold(QObject *counter, std::function<bool()> letGoWhen = {})
        : m_go(std::make_shared<std::atomic<bool>>(false))
    {
        QMetaObject::invokeMethod(
            counter,
            [go = m_go, letGoWhen = std::move(letGoWhen)] {
                while (!*go && !(letGoWhen && letGoWhen()))
                    QThread::msleep(1);
            },
            Qt::QueuedConnection);
    }
    ~InkCountHold() { release(); }
    InkCountHold(const InkCountHold &) = delete;
    InkCountHold &operator=(const InkCountHold &) = delete;
    void release() { *m_go = true; }

private:
    std::shared_ptr<std::atomic<bool>> m_go;
};
