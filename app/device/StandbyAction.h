#pragma once
#include "DeviceWait.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>

// The standby worker: while the printer stands idle near the flash station it
// sprays the heads for a while or starts a head cleaning after the configured
// number of idle cycles. What and when comes from the configuration record,
// read again every cycle.
class StandbyAction : public QObject
{
    Q_OBJECT
public:
    explicit StandbyAction(QObject *parent = nullptr);

    void setHandle(qint64 handle) { m_handle.store(handle); }
    qint64 handle() const { return m_handle.load(); }
    bool isRunning() const { return m_running.load(); }
    int idleCycles() const { return m_counter; }

    // One cycle of the loop, its wait included.
    void cycle();

    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

    static constexpr int kIdleWaitMs = 1000;
    static constexpr int kOffWaitMs = 5000;
    static constexpr unsigned kMinSpaceTime = 100;
    static constexpr double kStationMarginMM = 10.0;

signals:
    void sigActionStateChanged(bool flashing);

public slots:
    // Runs the standby loop (work) in the calling thread until stop().
    void start();
    void stop();
    void work();

private:
    // The default wait: ends early when stop() is called.
    void waitUnlessStopped(int ms);

    std::atomic<bool> m_running{false};
    QMutex m_waitLock;
    QWaitCondition m_wake;
    std::atomic<qint64> m_handle{0};
    int m_counter = 0;
    DeviceWait::Sleep m_sleep;
};
