/*
 * Hands out callables for the real sleep and the real clock.
 */
#include "DeviceWait.h"

#include <QDateTime>
#include <QThread>

DeviceWait::Sleep DeviceWait::realSleep()
{
    return [](int ms) {
        // A negative wait cast to unsigned would become a huge one.
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    };
}

DeviceWait::Clock DeviceWait::realClock()
{
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}
