#pragma once
#include <QtGlobal>

#include <functional>

// How the device workers wait and read the time. The program sleeps on the
// calling thread and reads the wall clock; tests put in their own, so that a
// worker's seconds pass without real waiting (and move the simulated board's
// clock along with them).
class DeviceWait
{
public:
    using Sleep = std::function<void(int ms)>;
    using Clock = std::function<qint64()>;

    // QThread::msleep and QDateTime::currentMSecsSinceEpoch.
    static Sleep realSleep();
    static Clock realClock();
};
