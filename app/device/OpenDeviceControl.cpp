/*
 * Runs the device-open worker's loop on a thread of its own and turns its connection signals into
 * posted events; at destruction the loop is stopped before its thread.
 */
#include "OpenDeviceControl.h"

#include "OpenDeviceManager.h"
#include "TLEvent.h"
#include "TLEventTypes.h"

#include <QThread>
#include <QTimer>

OpenDeviceControl::OpenDeviceControl(QObject *parent, IAppCenterConfig *config)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new OpenDeviceManager(nullptr, config))
{
    m_thread->setObjectName(QStringLiteral("OpenDevice"));
    m_worker->moveToThread(m_thread);
}

OpenDeviceControl::~OpenDeviceControl()
{
    // Called directly, because a queued call would wait behind the running loop. quit() takes
    // effect only once work() has returned to the thread's event loop.
    m_worker->stopWork();
    m_thread->quit();
    if (m_thread->wait(static_cast<unsigned long>(m_shutdownWaitMs))) {
        delete m_worker;
        delete m_thread;
    }
    // else: the loop is inside a library call; the process ends right after.
}

void OpenDeviceControl::start()
{
    connect(m_worker, &OpenDeviceManager::sigConnectStatusChanged, this, [](qint64 handle, bool connected) {
        TLEvent::post(tlevent::ConnectStatus{handle, connected});
    });
    m_thread->start(QThread::InheritPriority);
    QTimer::singleShot(10, m_worker, &OpenDeviceManager::startWork);
}
