#pragma once
// The longest gap between the ticks of a 1 ms timer on the thread it lives
// on: how long that thread's event loop was kept from running.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

class StallMeter : public QObject
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        longestMs = 0;
        m_clock.start();
        m_timer.start(1);
    }
    // The gap up to now counts too.
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longestMs = 0;

private:
    void tick()
    {
        longestMs = std::max(longestMs, m_clock.nsecsElapsed() / 1e6);
        m_clock.restart();
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
};
