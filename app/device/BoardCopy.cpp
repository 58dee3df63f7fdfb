#include "BoardCopy.h"

#include "DeviceSettingsTable.h"
#include "IAppCenterConfig.h"

namespace {

const SettingRow &outdatedRow()
{
    return deviceSettingTable().at(int(DeviceSetting::BoardCopyOutdated));
}

// The load mode whose connections take the board's copy as the record.
constexpr int kConfigOnBoard = 2;

} // namespace

BoardCopy::Why BoardCopy::why(ISettingsStore *settings)
{
    if (!settings)
        return Why::Current;
    const int stored = settings->value(outdatedRow().fullKey(), 0).toInt();
    if (stored <= 0)
        return Why::Current;
    return stored == int(Why::StoreRefused) || stored == int(Why::StoredHere) ? Why(stored) : Why::SavedWhileAway;
}

bool BoardCopy::isOutdated(ISettingsStore *settings)
{
    return why(settings) != Why::Current;
}

bool BoardCopy::setOutdated(ISettingsStore *settings, bool outdated, Why why)
{
    if (!settings)
        return false;
    // A mark keeps its reason, but for a store still to come: what then
    // happens to it is the reason.
    const Why was = BoardCopy::why(settings);
    if (outdated ? was != Why::Current && (was != Why::StoredHere || why == Why::StoredHere) : was == Why::Current)
        return true;
    const SettingRow &row = outdatedRow();
    // The file only holds the mark while it is set.
    if (outdated)
        settings->setValue(QLatin1String(row.key), int(why), QLatin1String(row.group));
    else
        settings->remove(row.fullKey());
    // Read back: a store that cannot write its file gives what the file holds.
    return isOutdated(settings) == outdated;
}

int BoardCopy::storeRecord(TLHANDLE handle, ISettingsStore *settings)
{
    const int result = tlBackupCfgPara(handle, nullptr);
    setOutdated(settings, result != 0, Why::StoreRefused);
    return result;
}

bool BoardCopy::recordStored(IAppCenterConfig *center, bool boardConnected)
{
    if (!center || center->loadConfigSel() != kConfigOnBoard)
        return true;
    return setOutdated(center, true, boardConnected ? Why::StoredHere : Why::SavedWhileAway);
}
