#include "BoardCopy.h"

#include "BoardFileName.h"
#include "CPrintParam.h"
#include "ConfigRecordEdit.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "DeviceSettingsTable.h"
#include "IAppCenterConfig.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "XLogger.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace {

const SettingRow &outdatedRow()
{
    return deviceSettingTable().at(int(DeviceSetting::BoardCopyOutdated));
}

const SettingRow &identityRow()
{
    return deviceSettingTable().at(int(DeviceSetting::BoardCopyIdentity));
}

int loadMode(ISettingsStore *settings)
{
    const SettingRow &row = deviceSettingTable().at(int(DeviceSetting::LoadConfigSel));
    return settings ? settings->value(row.fullKey(), 1).toInt() : 1;
}

QString identityOf(const TL_PRINTER_CONFIG &record)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray::fromRawData(reinterpret_cast<const char *>(&record), sizeof record),
                                 QCryptographicHash::Sha256)
            .toHex());
}

// The board's copy is now record (none: not known).
void noteCopy(ISettingsStore *settings, const TL_PRINTER_CONFIG *record)
{
    if (!settings)
        return;
    const SettingRow &row = identityRow();
    if (record)
        settings->setValue(QLatin1String(row.key), identityOf(*record), QLatin1String(row.group));
    else
        settings->remove(row.fullKey());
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

// The record as a parameter file at path, whole or not at all.
bool keepAsFile(const QString &path, const TL_PRINTER_CONFIG &record)
{
    QTemporaryFile temp(QFileInfo(path).absolutePath() + QStringLiteral("/.board-XXXXXX.xml"));
    if (!temp.open())
        return false;
    temp.close();
    if (!CPrintParam().saveConfigFile(QFile::encodeName(temp.fileName()).constData(), record)
        || !QFile::rename(temp.fileName(), path))
        return false;
    temp.setAutoRemove(false);
    return true;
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

std::recursive_mutex &BoardCopy::recordLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int BoardCopy::storeRecord(TLHANDLE handle, ISettingsStore *settings, Overwrite overwrite)
{
    std::unique_ptr<TL_PRINTER_CONFIG> stored;
    {
        // No other road's store comes between the board's copy read and the
        // record put back.
        const std::lock_guard<std::recursive_mutex> guard(recordLock());
        stored = currentRecord(handle);
        const QString known = settings ? settings->value(identityRow().fullKey()).toString() : QString();
        if (overwrite == Overwrite::OwnCopy && loadMode(settings) == kConfigOnBoard && stored && !known.isEmpty()
            && tlRestoreCfgPara(handle, 0) == 0) {
            // The library reads the board's copy only into the record: it is
            // read there and the record put back as it was.
            const std::unique_ptr<TL_PRINTER_CONFIG> onBoard = currentRecord(handle);
            if (tlSaveCfgPara(handle, stored.get(), 0, true) != 0)
                XLOG_ERROR(QStringLiteral("The record not put back after reading the board's copy"));
            if (onBoard && identityOf(*onBoard) != known) {
                const QString name = RecordText::read(onBoard->stUiConfig.szName);
                XLOG_WARN(QStringLiteral("The board's copy (%1) was stored by another program: the record is not "
                                         "written over it")
                              .arg(name));
                ConfigRecordNotice::tellCopyChanged(handle, name);
                return kCopyChangedElsewhere;
            }
        }
    }
    const int result = tlBackupCfgPara(handle, nullptr);
    if (result == 0) {
        noteCopy(settings, stored.get());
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
        noteCopy(center, nullptr); // the library made the record of the file
        setOutdated(center, false); // the next connection takes the file
        return result;
    }
    // The record becomes the file the board holds now.
    if (const int restored = tlRestoreCfgPara(handle, 0); restored != 0) {
        XLOG_ERROR(QStringLiteral("%1 stored on the board but not taken as the configuration (%2): the board takes "
                                  "the configuration back")
                       .arg(path)
                       .arg(restored));
        storeRecord(handle, center, Overwrite::Anyway);
        return restored;
    }
    std::unique_ptr<TL_PRINTER_CONFIG> record = currentRecord(handle);
    noteCopy(center, record.get());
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

bool BoardCopy::took(IAppCenterConfig *center, const TL_PRINTER_CONFIG &record, bool copy)
{
    if (copy)
        noteCopy(center, &record);
    const QString name = RecordText::read(record.stUiConfig.szName);
    const QString folder = center->appDirPath() + QStringLiteral("/SoftConfig");
    if (name.isEmpty() || !BoardFileName::accept(folder, name))
        return false;
    const QString path = folder + QLatin1Char('/') + name;
    // File names match without regard to case, as where the names come from.
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const bool known = std::any_of(files.begin(), files.end(), [&name](const QString &file) {
        return file.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!known) {
        if (keepAsFile(path, record))
            XLOG_INFO(QStringLiteral("The board's configuration %1 kept as ").arg(name) + path);
        else
            XLOG_ERROR(QStringLiteral("The board's configuration %1 not kept: cannot write ").arg(name) + path);
    }
    if (name == center->path())
        return true;
    if (center->setPath(name))
        return true;
    XLOG_ERROR(QStringLiteral("The configuration is %1, but %2 cannot name it")
                   .arg(name, center->appDirPath() + QStringLiteral("/System/DeviceConfig.ini")));
    return false;
}

bool BoardCopy::recordStored(IAppCenterConfig *center, bool boardConnected)
{
    if (!center || center->loadConfigSel() != kConfigOnBoard)
        return true;
    return setOutdated(center, true, boardConnected ? Why::StoredHere : Why::SavedWhileAway);
}
