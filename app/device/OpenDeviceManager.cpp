/*
 * Gets a printer handle and then polls it, signalling when the connection is made, lost or
 * regained. step() is one pass: while m_handle is 0 it opens by the route the settings choose,
 * then watch() checks the handle. Both routes retry in openLoop() and end in reportOpened(), which
 * sets m_connected and signals. A lost handle is kept and not opened again, so a return of the
 * connection is seen on the same handle. The stop flag, handle and connection state are atomic, as
 * other threads may use them while the loop runs.
 */
#include "OpenDeviceManager.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "ConfigRecordEdit.h"
#include "TrelvoPrinter.h"
#include "XLogger.h"

#include <cstring>
#include <memory>

namespace {

constexpr int kOpenParam = 2000;
constexpr int kModeNormal = 0;
constexpr int kModeConfig = 1;
constexpr int kLoadConfigFromBoard = 2;

} // namespace

OpenDeviceManager::OpenDeviceManager(QObject *parent, IAppCenterConfig *config)
    : QObject(parent)
    , m_config(config ? config : AppCenterEnvConfig::instance()->config())
    , m_sleep(DeviceWait::realSleep())
    , m_clock(DeviceWait::realClock())
{
    LoadTempConfig();
}

OpenDeviceManager::~OpenDeviceManager() = default;

bool OpenDeviceManager::LoadTempConfig()
{
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    const bool haveRecord = ConfigRecordEdit::read(0, record.get(), "temperature table");

    const NozzleTempTable::LoadResult loaded =
        m_table.load(m_config->appDirPath(), haveRecord ? record->stHeadConfig.nHeadType : 0);
    if (loaded != NozzleTempTable::Loaded) {
        XLOG_FOR(XLogger::Warn, "LoadTempConfig", m_table.failureText(loaded));
        return false;
    }
    // A record that could not be read is never written back.
    if (!haveRecord) {
        XLOG_FOR(XLogger::Warn, "LoadTempConfig",
                 QStringLiteral("Configuration record unreadable, heater code unchanged"));
        return true;
    }
    uint32_t code = 0;
    // Only a test that the table covers the record's temperature; this code value is not stored.
    // The one stored is worked out again inside apply(), from the record handed to it there.
    if (!m_table.heaterCode(record->stActionConfig.stWhiteCtrConfig.fHotTemp, &code)) {
        XLOG_FOR(XLogger::Warn, "LoadTempConfig",
                 QStringLiteral("Nozzle temp table holds too few values: ") + m_table.path());
        return true;
    }
    XLOG_FOR(XLogger::Info, "LoadTempConfig",
             QStringLiteral("Temperature file : %1 ,flg: %2").arg(m_table.path()).arg(m_table.isFalling() ? 1 : 0));
    // The heater code of the temperature the record holds when it is stored.
    const NozzleTempTable &table = m_table;
    ConfigRecordEdit::apply(0, nullptr, [&table](TL_PRINTER_CONFIG &r) {
        uint32_t now = 0;
        if (table.heaterCode(r.stActionConfig.stWhiteCtrConfig.fHotTemp, &now))
            r.stActionConfig.stWhiteCtrConfig.nHotVoltage = now;
        return true;
    }, "heater code", 0, ConfigRecordEdit::Marks::Nothing);
    return true;
}

void OpenDeviceManager::startWork()
{
    // Without this, a loop started after an earlier stopWork() would end at its first step().
    m_stop.store(false);
    work();
}

void OpenDeviceManager::stopWork()
{
    // Only sets a flag, so a call from another thread does not wait. The loop ends at its next
    // check, after the library call or sleep it is in.
    m_stop.store(true);
}

void OpenDeviceManager::work()
{
    while (step()) {
    }
}

bool OpenDeviceManager::step()
{
    if (stopped())
        return false;
    if (m_handle.load() == 0) {
        const int sel = m_config->loadConfigSel();
        m_sleep(m_timing.beforeOpenMs);
        m_handle.store(0);
        const bool opened = sel == kLoadConfigFromBoard ? openForConfigLoad() : openNormal();
        // An opening fails only because of a stop, since openLoop() retries library errors without
        // limit; ending the loop here is therefore right.
        if (!opened)
            return false;
    }
    watch(); // the first check after an opening comes without a wait

    m_sleep(m_timing.watchMs);
    return !stopped();
}

bool OpenDeviceManager::openLoop(int mode, const QString &failText)
{
    m_retries = 0;
    for (;;) {
        if (stopped())
            return false;
        TLHANDLE h = 0;
        const int result = tlOpenAll(&h, kOpenParam, mode);
        if (result == 0) {
            m_handle.store(h);
            return true;
        }
        // Counts failed attempts only: two failures and then a success are logged as retries=2.
        ++m_retries;
        XLOG_FOR(XLogger::Warn, "work", failText.arg(result).arg(m_retries));
        m_sleep(m_timing.retryMs);
    }
}

bool OpenDeviceManager::reportOpened(const QString &text, int retries)
{
    XLOG_FOR(XLogger::Info, "work", text.arg(m_handle.load()).arg(retries));
    // A stop found here leaves the handle stored but nothing signalled. If the loop is started
    // again, step() skips the opening and watch() signals the connection at the first valid check.
    if (stopped())
        return false;
    m_connected.store(true);
    m_lossStart = 0;
    emit sigConnectStatusChanged(m_handle.load(), true);
    return true;
}

bool OpenDeviceManager::openNormal()
{
    tlInit();
    if (!openLoop(kModeNormal, QStringLiteral("tlOpenAll failed (code=%1), retry %2 in 500ms")))
        return false;
    return reportOpened(QStringLiteral("device opened, handle=%1, retries=%2"), m_retries);
}

// Opens twice: in config mode to settle which configuration holds, then in normal mode for use.
// Only the second handle is signalled, so receivers do not see the one closed in between.
bool OpenDeviceManager::openForConfigLoad()
{
    if (!openLoop(kModeConfig, QStringLiteral("tlOpenAll(config) failed (code=%1), retry %2 in 500ms")))
        return false;
    XLOG_FOR(XLogger::Info, "work",
             QStringLiteral("config-load device opened, handle=%1, retries=%2").arg(m_handle.load()).arg(m_retries));
    if (stopped())
        return false;

    const TLHANDLE h = m_handle.load();
    const bool newerHere = BoardCopy::isOutdated(m_config);
    if (newerHere) {
        // The window's connection writes it to the board.
        XLOG_FOR(XLogger::Info, "work",
                 QStringLiteral("Board config not loaded: parameters saved while the printer was away are newer"));
    } else if (BoardCopy::takeFromBoard(h, m_config) != 0) {
        // A failed load is answered by storing the local record on the board instead. Either
        // result is only logged, and the opening goes on.
        XLOG_FOR(XLogger::Error, "work", QStringLiteral("Online load board failed"));
        if (BoardCopy::storeRecord(h, m_config) == 0)
            XLOG_FOR(XLogger::Info, "work", QStringLiteral("Backup local config succeeded!"));
        else
            XLOG_FOR(XLogger::Error, "work", QStringLiteral("Backup local config failed!"));
    }
    m_sleep(m_timing.afterConfigLoadMs);

    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(h, record.get(), "board configuration name"))
        BoardCopy::named(m_config, *record);

    tlCloseAll();
    m_sleep(m_timing.beforeReopenMs);
    // Cleared before the retries, so that a stop during them leaves 0 and not the closed handle,
    // and a later start opens again.
    m_handle.store(0);
    tlInit();
    if (!openLoop(kModeNormal, QStringLiteral("tlOpenAll failed (code=%1), retry %2 in 500ms")))
        return false;
    return reportOpened(QStringLiteral("device opened, handle=%1, retries=%2"), m_retries);
}

void OpenDeviceManager::watch()
{
    // Preset to false, so a call that leaves it untouched counts as an invalid handle.
    bool valid = false;
    const TLHANDLE h = m_handle.load();
    tlIsValid(h, &valid);
    if (valid) {
        const qint64 lossStart = m_lossStart;
        // Each valid check clears the pending loss, so the invalid time must be unbroken to count.
        m_lossStart = 0;
        if (!m_connected.load()) {
            m_connected.store(true);
            XLOG_FOR(XLogger::Info, "work", QStringLiteral("device connected, handle=%1").arg(h));
            emit sigConnectStatusChanged(h, true);
        } else if (lossStart != 0) {
            XLOG_FOR(XLogger::Info, "work",
                     QStringLiteral("device valid again within debounce window, debounce cancelled, handle=%1").arg(h));
        }
        return;
    }
    // The loss is already signalled; without this return a new debounce would start and signal it
    // again.
    if (!m_connected.load())
        return;
    const qint64 now = m_clock();
    if (m_lossStart == 0) {
        m_lossStart = now;
        XLOG_FOR(XLogger::Warn, "work",
                 QStringLiteral("device invalid detected, start debounce (%1ms), handle=%2")
                     .arg(m_timing.debounceMs)
                     .arg(h));
        return;
    }
    // With the default 500 ms between checks and a 1000 ms debounce, a loss first seen at 10000
    // has lasted 500 at 10500, which is too short, and 1000 at 11000, which is signalled: the
    // third invalid check in a row.
    if (now - m_lossStart >= m_timing.debounceMs) {
        m_connected.store(false);
        m_lossStart = 0;
        XLOG_FOR(XLogger::Error, "work",
                 QStringLiteral("device disconnected (debounce confirmed), handle=%1").arg(h));
        emit sigConnectStatusChanged(h, false);
    }
}
