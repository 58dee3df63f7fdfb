#include "BoardCopy.h"

#include "BoardFileName.h"
#include "CPrintParam.h"
#include "ConfigRecordEdit.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "DeviceSettingsTable.h"
#include "IAppCenterConfig.h"
#include "RecordText.h"
#include "XLogger.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstring>
#include <memory>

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

// The identity kept of the board's copy; none when empty.
void keepIdentity(ISettingsStore *settings, const QString &identity)
{
    if (!settings)
        return;
    const SettingRow &row = identityRow();
    if (identity.isEmpty())
        settings->remove(row.fullKey());
    else
        settings->setValue(QLatin1String(row.key), identity, QLatin1String(row.group));
}

// The board's copy is now record.
void noteCopy(ISettingsStore *settings, const TL_PRINTER_CONFIG &record)
{
    keepIdentity(settings, identityOf(record));
}

// The identity of the board's copy this program last stored or took; empty
// when none is kept (a first start, or one after an update).
QString knownCopy(ISettingsStore *settings)
{
    return settings ? settings->value(identityRow().fullKey()).toString() : QString();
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

// The last part of a path the record gives in Windows form ("wave\xp600").
QString lastPart(const char *field, int size)
{
    const QString value = RecordText::read(field, size).trimmed();
    const int cut = std::max(value.lastIndexOf(QLatin1Char('/')), value.lastIndexOf(QLatin1Char('\\')));
    return value.mid(cut + 1);
}

// The settings follow the waveform set and the cleaning file the record
// names, where the program has them; a record that names none leaves them.
void settingsFollow(IAppCenterConfig *center, const TL_PRINTER_CONFIG &record)
{
    const QString appDir = center->appDirPath();
    const QString wave = lastPart(record.stCommonConfig.sWaveCfgPathName, sizeof record.stCommonConfig.sWaveCfgPathName);
    if (!wave.isEmpty() && wave.compare(QLatin1String("wave"), Qt::CaseInsensitive) != 0) {
        const QString set = BoardFileName::existing(appDir + QStringLiteral("/wave"), wave);
        if (set.isEmpty())
            XLOG_ERROR(QStringLiteral("The configuration's waveform set %1 is not in the program's wave folder").arg(wave));
        else if (set != center->waveDir() && !center->setWaveDir(set))
            XLOG_ERROR(QStringLiteral("The waveform set %1 not stored in the settings").arg(set));
    }
    const QString clean =
        lastPart(record.stCommonConfig.sCleanCfgPathName, sizeof record.stCommonConfig.sCleanCfgPathName);
    if (!clean.isEmpty()) {
        const QString file = BoardFileName::existing(appDir + QStringLiteral("/Action"), clean);
        if (file.isEmpty())
            XLOG_ERROR(QStringLiteral("The configuration's cleaning file %1 is not in the program's Action folder").arg(clean));
        else if (file != center->clean() && !center->setClean(file))
            XLOG_ERROR(QStringLiteral("The cleaning file %1 not stored in the settings").arg(file));
    }
}

// Whether a record holds the values of a parameter file, whatever it is named.
bool sameValues(const TL_PRINTER_CONFIG &record, const TL_PRINTER_CONFIG &file)
{
    auto a = std::make_unique<TL_PRINTER_CONFIG>(record);
    auto b = std::make_unique<TL_PRINTER_CONFIG>(file);
    std::memset(a->stUiConfig.szName, 0, sizeof a->stUiConfig.szName);
    std::memset(b->stUiConfig.szName, 0, sizeof b->stUiConfig.szName);
    return std::memcmp(a.get(), b.get(), sizeof *a) == 0;
}

// setOutdated with the record held.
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
    // A mark is set or cleared by one road at a time, with the record: a
    // store that clears it once the board took the record cannot drop the
    // mark of a store made meanwhile.
    const ConfigRecordEdit::Hold hold;
    return mark(settings, outdated, why);
}

int BoardCopy::storeRecord(TLHANDLE handle, ISettingsStore *settings, Overwrite overwrite)
{
    const ConfigRecordEdit::Hold hold;
    // Not stored: the board's copy stays older. A board that went away did
    // not refuse the record.
    const auto notStored = [&](int result) {
        mark(settings, true, DeviceCommand::isValid(handle) ? Why::StoreRefused : Why::SavedWhileAway);
        return result;
    };
    if (overwrite == Overwrite::OwnCopy && loadMode(settings) == kConfigOnBoard) {
        auto record = std::make_unique<TL_PRINTER_CONFIG>();
        auto onBoard = std::make_unique<TL_PRINTER_CONFIG>();
        if (!ConfigRecordEdit::read(handle, record.get(), "board store"))
            return notStored(TL_ERR_PARAMETER);
        const int read = ConfigRecordEdit::readBoardCopy(handle, onBoard.get());
        ConfigRecordEdit::step(ConfigRecordEdit::Step::BoardCopyRead);
        if (read == 0) {
            const QString known = knownCopy(settings);
            // Without a kept identity only a copy that holds the record is known.
            const bool another = known.isEmpty() ? std::memcmp(onBoard.get(), record.get(), sizeof *record) != 0
                                                 : identityOf(*onBoard) != known;
            if (another) {
                const QString name = RecordText::read(onBoard->stUiConfig.szName);
                XLOG_WARN(QStringLiteral("The board's copy (%1) is %2: the record is not written over it")
                              .arg(name, known.isEmpty() ? QStringLiteral("not known to this program")
                                                         : QStringLiteral("stored by another program")));
                // The question decides: until it is answered the record is
                // newer than the board's copy, also where no field changed,
                // so that one closed by an end is asked again.
                mark(settings, true, Why::StoredHere);
                ConfigRecordNotice::tellCopyChanged(handle, name, !known.isEmpty());
                return kCopyChangedElsewhere;
            }
        } else if (read != TL_ERR_PARAMETER) {
            // Not read (14: the board holds none to compare): not written over.
            return notStored(read);
        }
    }
    auto stored = std::make_unique<TL_PRINTER_CONFIG>();
    const int result = ConfigRecordEdit::storeOnBoard(handle, stored.get());
    if (result != 0)
        return notStored(result);
    noteCopy(settings, *stored);
    mark(settings, false, Why::Current);
    return result;
}

int BoardCopy::storeFile(TLHANDLE handle, IAppCenterConfig *center, const QString &path, const QString &name,
                         int mode)
{
    // No store of the record comes between the file's and the record's.
    const ConfigRecordEdit::Hold hold;
    const int result = ConfigRecordEdit::storeFileOnBoard(handle, path);
    if (result != 0)
        return result;
    ConfigRecordEdit::step(ConfigRecordEdit::Step::FileStored);
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (mode != kConfigOnBoard) {
        if (ConfigRecordEdit::readBoardCopy(handle, record.get()) == 0)
            noteCopy(center, *record);
        mark(center, false, Why::Current); // the next connection takes the file
        return result;
    }
    // What the board holds of the file, to know it again once taken.
    auto fromFile = std::make_unique<TL_PRINTER_CONFIG>();
    const bool parsed = CPrintParam().loadConfigFile(QFile::encodeName(path).constData(), *fromFile);
    const QString knownBefore = knownCopy(center);
    // The record becomes the file the board holds now.
    if (const int restored = takeFromBoard(handle, center); restored != 0) {
        XLOG_ERROR(QStringLiteral("%1 stored on the board but not taken as the configuration (%2): the board takes "
                                  "the configuration back")
                       .arg(name)
                       .arg(restored));
        storeRecord(handle, center, Overwrite::Anyway);
        return restored;
    }
    // The record names the file it holds: the connections take that name as
    // the current parameter file.
    bool read = ConfigRecordEdit::read(handle, record.get(), "parameter file");
    // Another program may store on the board between this file's store and
    // its take: what was taken is then not this file, and is asked about as
    // any other program's store, not kept under this file's name.
    if (read && parsed && !sameValues(*record, *fromFile)) {
        const QString other = RecordText::read(record->stUiConfig.szName);
        XLOG_WARN(QStringLiteral("Another program stored %1 on the board while %2 was stored there: not taken as %2")
                      .arg(other, name));
        keepIdentity(center, knownBefore);
        mark(center, true, Why::StoredHere);
        ConfigRecordNotice::tellCopyChanged(handle, other, true);
        return kCopyChangedElsewhere;
    }
    if (read && RecordText::read(record->stUiConfig.szName) != name) {
        const auto renamed = [&name](TL_PRINTER_CONFIG &r) {
            RecordText::write(r.stUiConfig.szName, name);
            return true;
        };
        if (ConfigRecordEdit::tookRecord(ConfigRecordEdit::apply(handle, nullptr, renamed, "parameter file name")))
            storeRecord(handle, center);
        read = ConfigRecordEdit::read(handle, record.get(), "parameter file name");
    }
    if (read)
        ConfigRecordNotice::tell(handle, *record);
    return result;
}

int BoardCopy::takeFromBoard(TLHANDLE handle, IAppCenterConfig *center)
{
    const ConfigRecordEdit::Hold hold;
    const int result = ConfigRecordEdit::takeBoardCopy(handle);
    if (result != 0)
        return result;
    // The record is the board's copy now: its identity is the copy's.
    auto copy = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(handle, copy.get(), "board's copy"))
        noteCopy(center, *copy);
    else
        keepIdentity(center, QString());
    mark(center, false, Why::Current);
    return result;
}

bool BoardCopy::named(IAppCenterConfig *center, const TL_PRINTER_CONFIG &record)
{
    const QString name = RecordText::read(record.stUiConfig.szName);
    const QString folder = center->appDirPath() + QStringLiteral("/SoftConfig");
    if (name.isEmpty() || !BoardFileName::accept(folder, name))
        return false;
    settingsFollow(center, record);
    // The board's names are matched without regard to case, as where they
    // come from: a file of the name in other letter case is that file.
    QString file = BoardFileName::existing(folder, name);
    if (file.isEmpty()) {
        file = name;
        const QString path = folder + QLatin1Char('/') + name;
        if (keepAsFile(path, record))
            XLOG_INFO(QStringLiteral("The board's configuration %1 kept as ").arg(name) + path);
        else
            XLOG_ERROR(QStringLiteral("The board's configuration %1 not kept: cannot write ").arg(name) + path);
    }
    if (file == center->path())
        return true;
    if (center->setPath(file))
        return true;
    XLOG_ERROR(QStringLiteral("The configuration is %1, but %2 cannot name it")
                   .arg(file, center->appDirPath() + QStringLiteral("/System/DeviceConfig.ini")));
    return false;
}

bool BoardCopy::recordStored(IAppCenterConfig *center, bool boardConnected)
{
    if (!center || center->loadConfigSel() != kConfigOnBoard)
        return true;
    return setOutdated(center, true, boardConnected ? Why::StoredHere : Why::SavedWhileAway);
}
