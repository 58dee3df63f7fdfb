#include "BoardCopy.h"

#include "DeviceSettingsTable.h"
#include "ISettingsStore.h"

namespace {

const SettingRow &outdatedRow()
{
    return deviceSettingTable().at(int(DeviceSetting::BoardCopyOutdated));
}

} // namespace

bool BoardCopy::isOutdated(ISettingsStore *settings)
{
    return settings && settings->value(outdatedRow().fullKey(), 0).toInt() > 0;
}

void BoardCopy::setOutdated(ISettingsStore *settings, bool outdated)
{
    if (!settings || isOutdated(settings) == outdated)
        return;
    const SettingRow &row = outdatedRow();
    // The file only holds the mark while it is set.
    if (outdated)
        settings->setValue(QLatin1String(row.key), 1, QLatin1String(row.group));
    else
        settings->remove(row.fullKey());
}

int BoardCopy::storeRecord(TLHANDLE handle, ISettingsStore *settings)
{
    const int result = tlBackupCfgPara(handle, nullptr);
    setOutdated(settings, result != 0);
    return result;
}
