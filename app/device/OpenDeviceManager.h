#pragma once
#include "DeviceWait.h"
#include "NozzleTempTable.h"

#include <QObject>

#include <atomic>

class IAppCenterConfig;

// The device-open worker: opens the printer through the device library,
// retrying until it succeeds, then watches the handle. Each change of the
// connection state is signalled; a loss counts only after the handle stayed
// invalid for the debounce time. With "loadConfigSel" 2 the first opening
// loads the configuration stored on the board first. Runs on a thread of its
// own (OpenDeviceControl); the handle is never closed once open.
class OpenDeviceManager : public QObject
{
    Q_OBJECT
public:
    // Intervals of the loop, in milliseconds; tests shorten them.
    struct Timing
    {
        int beforeOpenMs = 200;
        int retryMs = 500;
        int watchMs = 500;
        int debounceMs = 1000;
        int afterConfigLoadMs = 1000;
        int beforeReopenMs = 500;
    };

    // config: the device settings store, null for the process-wide one.
    // Converts the heater temperature of the configuration record on the
    // calling thread (LoadTempConfig).
    explicit OpenDeviceManager(QObject *parent = nullptr, IAppCenterConfig *config = nullptr);
    ~OpenDeviceManager() override;

    // Reads the nozzle temperature table of the record's head model and
    // stores the heater code of the heater temperature in the record. True
    // when the table file was read.
    bool LoadTempConfig();
    const NozzleTempTable &tempTable() const { return m_table; }

    qint64 handle() const { return m_handle.load(); }
    bool isConnected() const { return m_connected.load(); }

    void setTiming(const Timing &timing) { m_timing = timing; }
    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }
    void setClock(DeviceWait::Clock clock) { m_clock = std::move(clock); }

    // One pass of the loop (open when there is no handle, then one check and
    // the wait); false when the stop flag was found set.
    bool step();

signals:
    void sigConnectStatusChanged(qint64 handle, bool bConnected);

public slots:
    // The loop; returns when the stop flag is found set.
    void work();
    void stopWork();
    void startWork();

private:
    bool openNormal();
    bool openForConfigLoad();
    bool openLoop(int mode, const QString &failText);
    bool reportOpened(const QString &text, int retries);
    void watch();
    bool stopped() const { return m_stop.load(); }

    IAppCenterConfig *m_config;
    std::atomic<qint64> m_handle{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    qint64 m_lossStart = 0;
    int m_retries = 0;
    NozzleTempTable m_table;
    Timing m_timing;
    DeviceWait::Sleep m_sleep;
    DeviceWait::Clock m_clock;
};
