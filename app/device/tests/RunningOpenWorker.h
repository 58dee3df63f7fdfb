#pragma once
// The device-open worker as the program runs it: on its own thread, opening
// the board, following its plugging and telling the window through the
// posted connection events. Its waits move the board's clock, so the board's
// start-up passes while it watches; its intervals are short.
#include "OpenDeviceControl.h"
#include "OpenDeviceManager.h"
#include "TrelvoPrinterSim.h"

#include <QThread>

#include <memory>

class RunningOpenWorker
{
public:
    explicit RunningOpenWorker(IAppCenterConfig *config)
        : m_control(std::make_unique<OpenDeviceControl>(nullptr, config))
    {
        OpenDeviceManager::Timing fast;
        fast.beforeOpenMs = fast.retryMs = fast.watchMs = 20;
        fast.debounceMs = 10;
        fast.afterConfigLoadMs = fast.beforeReopenMs = 20;
        m_control->worker()->setTiming(fast);
        m_control->worker()->setSleep([](int ms) {
            tlsimAdvanceTime(ms);
            QThread::msleep(1);
        });
        m_control->start();
    }

private:
    std::unique_ptr<OpenDeviceControl> m_control;
};
