/*
 * Runs the idle-time care of the heads as a loop of cycles, each of which reads the device afresh,
 * decides and then waits. m_counter carries the idle count from cycle to cycle: an idle cycle
 * raises it, while an invalid handle, an unread record, a switched-off mode, a busy device or a
 * failed position read sets it back to 0. start() keeps its thread inside the loop and away from
 * the event loop, so stop() has to be called directly from another thread.
 */
#include "StandbyAction.h"

#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <QMutexLocker>

#include <cstring>
#include <memory>

namespace {
enum DeepMode { ModeOff = 0, ModeFlash = 1, ModeClean = 2 };
}

StandbyAction::StandbyAction(QObject *parent)
    : QObject(parent)
    , m_sleep([this](int ms) { waitUnlessStopped(ms); })
{
}

void StandbyAction::waitUnlessStopped(int ms)
{
    QMutexLocker locker(&m_waitLock);
    // The flag is tested under m_waitLock, and stop() clears it before taking that lock, so its
    // wake cannot fall between this test and the wait. With the loop not running, the default wait
    // returns at once.
    if (m_running.load() && ms > 0)
        m_wake.wait(&m_waitLock, static_cast<unsigned long>(ms));
}

void StandbyAction::start()
{
    m_running.store(true);
    work();
}

void StandbyAction::stop()
{
    m_running.store(false);
    QMutexLocker locker(&m_waitLock);
    m_wake.wakeAll();
}

void StandbyAction::work()
{
    while (m_running.load())
        cycle();
}

void StandbyAction::cycle()
{
    const TLHANDLE h = m_handle.load();
    if (!DeviceCommand::isValid(h)) {
        m_counter = 0;
        m_sleep(kOffWaitMs);
        return;
    }
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    const bool haveRecord = ConfigRecordEdit::read(h, record.get(), "standby cleaning");
    const TL_STANDBY_CLEAN_CONFIG &standby = record->stCleanPara.stStandbyCleanConfig;
    if (!haveRecord || standby.nDeepMode == ModeOff || standby.nSpaceTime < kMinSpaceTime) {
        m_counter = 0;
        m_sleep(kOffWaitMs);
        return;
    }

    unsigned status = 0;
    bool flashing = false;
    const int statusResult = tlGetFunctionStatus(h, &status);
    tlGetFlashEnable(h, &flashing);
    if (statusResult != 0 || status != 0 || flashing) {
        m_counter = 0;
        m_sleep(kIdleWaitMs);
        return;
    }
    int unused = 0;
    double x = 0;
    if (tlGetXPos(h, &unused, &x) != 0) {
        m_counter = 0;
        m_sleep(kIdleWaitMs);
        return;
    }
    const bool nearStation = x > -kStationMarginMM && x < record->stCleanPara.dbFlashXPos + kStationMarginMM;

    // With nSpaceTime 100 the count reaches 100 after 100 idle cycles, about 100 s of waits. It
    // starts over even when the carriage is away from the station, so the next chance comes a full
    // interval later.
    if (static_cast<unsigned>(m_counter) >= standby.nSpaceTime) {
        m_counter = 0;
        if (nearStation) {
            const unsigned freq = record->stCommonConfig.stFlashConfig.nStandbyFreq;
            if (standby.nDeepMode == ModeFlash) {
                emit sigActionStateChanged(true);
                XLOG_FOR(XLogger::Info, "work", QStringLiteral("auto flash start"));
                tlFlash(h, true, freq);
                // The cap of 86400 s keeps the product at 86,400,000 ms, within an int. When
                // stop() cuts the default wait short, the lines below still run and switch a
                // continuing flash off.
                m_sleep(static_cast<int>(std::min<unsigned>(standby.nFlashTime, 24u * 3600u)) * 1000);
                bool still = false;
                tlGetFlashEnable(h, &still);
                if (still) {
                    XLOG_FOR(XLogger::Info, "work", QStringLiteral("auto flash stop"));
                    tlFlash(h, false, freq);
                }
                emit sigActionStateChanged(false);
            } else if (standby.nDeepMode == ModeClean) {
                XLOG_FOR(XLogger::Info, "work", QStringLiteral("auto clean start"));
                tlCleanStart(h, record->stHeadConfig.nHeadCount);
            }
        }
    }
    ++m_counter;
    m_sleep(kIdleWaitMs);
}
