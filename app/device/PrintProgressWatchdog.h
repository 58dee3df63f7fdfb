#pragma once
#include "DeviceWait.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>

// Watches the print progress every 500 ms on a thread of its own and reports
// a print that has been printing, not paused, without a progress change for
// three minutes: sigPrintStuck once per stall. It only reports.
class PrintProgressWatchdog : public QThread
{
    Q_OBJECT
public:
    // What the watchdog asks the device (the main window passes its queries
    // over its device handle). Without a probe it sees no device.
    struct Probe
    {
        std::function<bool()> isDeviceValid;
        std::function<unsigned()> functionStatus;
        std::function<double()> printProgress;
    };

    explicit PrintProgressWatchdog(QObject *parent = nullptr);
    PrintProgressWatchdog(Probe probe, QObject *parent);
    // Stops the loop and waits for it to end on its own; it tests the stop
    // flag at least every interval plus one round of device calls.
    ~PrintProgressWatchdog() override;

    void setProbe(Probe probe) { m_probe = std::move(probe); }
    void setClock(DeviceWait::Clock clock) { m_clock = std::move(clock); }
    void setIntervalMs(int ms) { m_intervalMs = ms; }
    void setStuckAfterMs(qint64 ms) { m_stuckAfterMs = ms; }

    void stop();
    // One check of the loop (after its wait). True when it reported a stall.
    bool check();
    // Back to "no baseline".
    void reset();

    static constexpr int kIntervalMs = 500;
    static constexpr qint64 kStuckAfterMs = 180000;
    static constexpr double kMovement = 0.01;

signals:
    void sigPrintStuck(double progress, qint64 stuckMs);

protected:
    void run() override;

private:
    std::atomic<bool> m_stop{false};
    QMutex m_waitLock;
    QWaitCondition m_wake;
    double m_lastProgress = -1.0;
    qint64 m_stallStart = 0;
    bool m_reported = false;
    Probe m_probe;
    DeviceWait::Clock m_clock;
    int m_intervalMs = kIntervalMs;
    qint64 m_stuckAfterMs = kStuckAfterMs;
};
