#pragma once
#include <QObject>

class IAppCenterConfig;
class OpenDeviceManager;
class QThread;

// Owns the device-open worker and its thread. start() turns every change of
// the connection state into a tlevent::ConnectStatus (handle, connected) for
// the GUI thread, starts the thread and begins the worker's loop on it.
class OpenDeviceControl : public QObject
{
    Q_OBJECT
public:
    // Creates the worker (which converts the heater temperature on this
    // thread) and moves it to a new thread, started by start().
    explicit OpenDeviceControl(QObject *parent = nullptr, IAppCenterConfig *config = nullptr);
    // Stops the worker's loop and waits for it to end (at most waitMs); a
    // loop that does not end in time is left to the end of the process,
    // never killed.
    ~OpenDeviceControl() override;

    void start();

    // The worker, for settings made before start(): the thread starts after
    // them, so that its loop reads them as made.
    OpenDeviceManager *worker() const { return m_worker; }
    void setShutdownWait(int ms) { m_shutdownWaitMs = ms; }

private:
    QThread *m_thread;
    OpenDeviceManager *m_worker;
    int m_shutdownWaitMs = 3000;
};
