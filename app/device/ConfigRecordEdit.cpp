#include "ConfigRecordEdit.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "XLogger.h"

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<TL_PRINTER_CONFIG> freshRecord(TLHANDLE handle, int *result)
{
    // Not while a store of the record has the board's copy read into it.
    const std::lock_guard<std::recursive_mutex> guard(BoardCopy::recordLock());
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof(TL_PRINTER_CONFIG));
    *result = tlReadCfgPara(handle, record.get());
    return record;
}

} // namespace

ConfigRecordEdit::Result ConfigRecordEdit::apply(TLHANDLE handle, TL_PRINTER_CONFIG *windowCopy, const Change &change,
                                                 const char *what)
{
    int result = 0;
    std::unique_ptr<TL_PRINTER_CONFIG> record;
    std::unique_ptr<TL_PRINTER_CONFIG> before;
    {
        // No other road's store comes between the read and the store.
        const std::lock_guard<std::recursive_mutex> guard(BoardCopy::recordLock());
        record = freshRecord(handle, &result);
        if (result != 0) {
            XLOG_ERROR(
                QStringLiteral("Failed to read config, %1 not stored: %2").arg(QLatin1String(what)).arg(result));
            return ReadFailed;
        }
        before = std::make_unique<TL_PRINTER_CONFIG>(*record);
        if (!change(*record)) {
            XLOG_WARN(QStringLiteral("%1 refused, config not stored").arg(QLatin1String(what)));
            return Refused;
        }
        result = tlSaveCfgPara(handle, record.get(), 0, true);
        if (result != 0) {
            XLOG_ERROR(
                QStringLiteral("Failed to save config, %1 not stored: %2").arg(QLatin1String(what)).arg(result));
            return StoreFailed;
        }
    }
    const bool changed = std::memcmp(before.get(), record.get(), sizeof(TL_PRINTER_CONFIG)) != 0;
    const bool kept =
        !changed || BoardCopy::recordStored(AppCenterEnvConfig::instance()->config(), DeviceCommand::isValid(handle));
    if (!kept)
        XLOG_ERROR(QStringLiteral("%1 stored, but the board's older copy could not be marked outdated: the next "
                                  "connection takes it back")
                       .arg(QLatin1String(what)));
    // The pages showing the record follow it before the caller goes on.
    ConfigRecordNotice::tell(handle, *record);
    if (windowCopy)
        std::memcpy(windowCopy, record.get(), sizeof(TL_PRINTER_CONFIG));
    return kept ? Stored : StoredNotKept;
}

bool ConfigRecordEdit::read(TLHANDLE handle, TL_PRINTER_CONFIG *out, const char *what)
{
    int result = 0;
    const std::unique_ptr<TL_PRINTER_CONFIG> record = freshRecord(handle, &result);
    if (result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to read config for %1: %2").arg(QLatin1String(what)).arg(result));
        return false;
    }
    std::memcpy(out, record.get(), sizeof(TL_PRINTER_CONFIG));
    return true;
}
