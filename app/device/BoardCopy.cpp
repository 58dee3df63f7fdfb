#include "BoardCopy.h"

#include "ConfigRecordEdit.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "DeviceSettingsTable.h"
#include "IAppCenterConfig.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "XLogger.h"

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

const SettingRow &outdatedRow()
{
    return deviceSettingTable().at(int(DeviceSetting::BoardCopyOutdated));
}

// A mark is set or cleared by one road at a time: a store that clears it
// after the board took the record cannot drop the mark of a store made
// meanwhile.
std::mutex &markLock()
{
    static std::mutex lock;
    return lock;
}

BoardCopy::Why storedWhy(ISettingsStore *settings)
{
    if (!settings)
        return BoardCopy::Why::Current;
    const int stored = settings->value(outdatedRow().fullKey(), 0).toInt();
    if (stored <= 0)
        return BoardCopy::Why::Current;
    return stored == int(BoardCopy::Why::StoreRefused) || stored == int(BoardCopy::Why::StoredHere)
               ? BoardCopy::Why(stored)
               : BoardCopy::Why::SavedWhileAway;
}

// setOutdated with the mark's lock held.
bool mark(ISettingsStore *settings, bool outdated, BoardCopy::Why why)
{
    if (!settings)
        return false;
    // A mark keeps its reason, but for a store still to come: what then
    // happens to it is the reason.
    const BoardCopy::Why was = storedWhy(settings);
    const bool kept = outdated ? was != BoardCopy::Why::Current
                                     && (was != BoardCopy::Why::StoredHere || why == BoardCopy::Why::StoredHere)
                               : was == BoardCopy::Why::Current;
    if (kept)
        return true;
    const SettingRow &row = outdatedRow();
    // The file only holds the mark while it is set.
    if (outdated)
        settings->setValue(QLatin1String(row.key), int(why), QLatin1String(row.group));
    else
        settings->remove(row.fullKey());
    // Read back: a store that cannot write its file gives what the file holds.
    return (storedWhy(settings) != BoardCopy::Why::Current) == outdated;
}

std::unique_ptr<TL_PRINTER_CONFIG> currentRecord(TLHANDLE handle)
{
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof *record);
    if (tlReadCfgPara(handle, record.get()) != 0)
        return nullptr;
    return record;
}

// Clears the mark while the record is still the one the board holds.
void clearIfStill(TLHANDLE handle, ISettingsStore *settings, const TL_PRINTER_CONFIG *onBoard)
{
    const std::lock_guard<std::mutex> guard(markLock());
    const std::unique_ptr<TL_PRINTER_CONFIG> now = currentRecord(handle);
    if (onBoard && now && std::memcmp(now.get(), onBoard, sizeof *onBoard) == 0)
        mark(settings, false, BoardCopy::Why::Current);
}

} // namespace

BoardCopy::Why BoardCopy::why(ISettingsStore *settings)
{
    return storedWhy(settings);
}

bool BoardCopy::isOutdated(ISettingsStore *settings)
{
    return why(settings) != Why::Current;
}

bool BoardCopy::setOutdated(ISettingsStore *settings, bool outdated, Why why)
{
    const std::lock_guard<std::mutex> guard(markLock());
    return mark(settings, outdated, why);
}

int BoardCopy::storeRecord(TLHANDLE handle, ISettingsStore *settings)
{
    const std::unique_ptr<TL_PRINTER_CONFIG> stored = currentRecord(handle);
    const int result = tlBackupCfgPara(handle, nullptr);
    if (result == 0) {
        clearIfStill(handle, settings, stored.get());
        return result;
    }
    // A board that went away did not refuse the record.
    setOutdated(settings, true, DeviceCommand::isValid(handle) ? Why::StoreRefused : Why::SavedWhileAway);
    return result;
}

int BoardCopy::storeFile(TLHANDLE handle, IAppCenterConfig *center, const QString &path)
{
    const std::optional<std::string> local = trelvo::text::toGbkChecked(path);
    if (!local)
        return TL_ERR_PARAMETER;
    const int result = tlBackupCfgPara(handle, local->c_str());
    if (result != 0)
        return result;
    if (!center || center->loadConfigSel() != kConfigOnBoard) {
        setOutdated(center, false); // the next connection takes the file
        return result;
    }
    // The record becomes the file the board holds now.
    if (const int restored = tlRestoreCfgPara(handle, 0); restored != 0) {
        XLOG_ERROR(QStringLiteral("%1 stored on the board but not taken as the configuration (%2): the board takes "
                                  "the configuration back")
                       .arg(path)
                       .arg(restored));
        storeRecord(handle, center);
        return restored;
    }
    std::unique_ptr<TL_PRINTER_CONFIG> record = currentRecord(handle);
    clearIfStill(handle, center, record.get());
    // The record names the file it holds: the connections take that name as
    // the current parameter file.
    const QString name = QFileInfo(path).fileName();
    if (record && RecordText::read(record->stUiConfig.szName) != name) {
        const auto named = [&name](TL_PRINTER_CONFIG &r) {
            RecordText::write(r.stUiConfig.szName, name);
            return true;
        };
        if (ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(handle, nullptr, named, "parameter file name")))
            storeRecord(handle, center);
        record = currentRecord(handle);
    }
    if (record)
        ConfigRecordNotice::tell(handle, *record);
    return result;
}

bool BoardCopy::recordStored(IAppCenterConfig *center, bool boardConnected)
{
    if (!center || center->loadConfigSel() != kConfigOnBoard)
        return true;
    return setOutdated(center, true, boardConnected ? Why::StoredHere : Why::SavedWhileAway);
}
