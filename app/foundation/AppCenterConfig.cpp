/*
 * Keeps the device settings of System/DeviceConfig.ini behind typed calls and hands out one store
 * for the whole process. The constructor runs init(), which settles the folder, opens the file and
 * records a status. After that the typed getters and setters go straight to m_file and pick their
 * entry by a DeviceSetting value. The folder, the status and the full path of the current
 * parameter file are fields of the store itself, read and changed under the file's lock.
 * AppCenterEnvConfig creates a store at the first config() call unless setConfig() gave it one
 * before.
 */
#include "AppCenterConfig.h"

#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

AppCenterConfig::AppCenterConfig(const QString &appDir)
    : m_appDirPath(appDir)
{
    init();
}

AppCenterConfig::~AppCenterConfig() = default;

AppCenterConfig::Status AppCenterConfig::status() const
{
    QMutexLocker guard(m_file.lock());
    return m_status;
}

QString AppCenterConfig::statusMessage(Status status)
{
    switch (status) {
    case Status::Ok:
        break;
    case Status::Missing:
        // AppStartup looks up the translation by this exact text, so a change here needs the same
        // change in the translations.
        return QStringLiteral("Error : Core file missing!");
    case Status::ReadOnly:
        return QStringLiteral("Error : Core file read only!");
    }
    return QString();
}

bool AppCenterConfig::init()
{
    QMutexLocker guard(m_file.lock());
    // QDir takes an empty path for the current folder, so the executable's folder has to be filled
    // in before the path is made absolute. The absolute form also keeps the store in place when
    // the current folder changes later.
    if (m_appDirPath.isEmpty())
        m_appDirPath = QCoreApplication::applicationDirPath();
    m_appDirPath = QDir(m_appDirPath).absolutePath();
    const QString file = m_appDirPath + QStringLiteral("/System/DeviceConfig.ini");
    // Tested before the file is opened, so that an absent file gives Missing and not ReadOnly.
    // Closing m_file matters when init() runs again: the store must not go on with a file it had
    // open before.
    if (!QFileInfo::exists(file)) {
        m_file.close();
        m_status = Status::Missing;
        return false;
    }
    m_file.open(file, "GBK");
    if (m_file.hasFormatError())
        XLOG_WARN(QStringLiteral("Damaged settings file, fallbacks replace what cannot be read: ") + file);
    if (!m_file.isWritable()) {
        m_file.close();
        m_status = Status::ReadOnly;
        return false;
    }
    m_status = Status::Ok;
    // Needs the open file, since the name is read from it. With the folder /opt/app and the stored
    // name a.xml the path becomes /opt/app/SoftConfig/a.xml.
    updateConfigFilePath();
    return true;
}

void AppCenterConfig::sync()
{
    m_file.sync();
}

QVariant AppCenterConfig::value(const QString &fullKey, const QVariant &defaultValue)
{
    return m_file.value(fullKey, defaultValue);
}

bool AppCenterConfig::setValue(const QString &key, const QVariant &value, const QString &group)
{
    return m_file.setValue(key, value, group);
}

void AppCenterConfig::remove(const QString &key)
{
    m_file.remove(key);
}

QString AppCenterConfig::configFilePath()
{
    // The path is formed by init() and setPath() and only copied here, so a new name has to go
    // through setPath() for this path to follow.
    QMutexLocker guard(m_file.lock());
    return m_configFilePath;
}

void AppCenterConfig::updateConfigFilePath()
{
    m_configFilePath = m_appDirPath + QStringLiteral("/SoftConfig/") + m_file.get<QString>(DeviceSetting::Path);
}

QString AppCenterConfig::path() { return m_file.get<QString>(DeviceSetting::Path); }

bool AppCenterConfig::setPath(const QString &path)
{
    // The stored name and the path formed from it change together.
    QMutexLocker guard(m_file.lock());
    const bool written = m_file.set(DeviceSetting::Path, path);
    // Runs even when the write was refused: the name is read back from m_file, so the path follows
    // what the store holds and not what the caller asked for.
    updateConfigFilePath();
    return written;
}

QString AppCenterConfig::clean() { return m_file.get<QString>(DeviceSetting::Clean); }
bool AppCenterConfig::setClean(const QString &clean) { return m_file.set(DeviceSetting::Clean, clean); }
int AppCenterConfig::loadConfigSel() { return m_file.get<int>(DeviceSetting::LoadConfigSel); }
bool AppCenterConfig::setLoadConfigSel(int sel) { return m_file.set(DeviceSetting::LoadConfigSel, sel); }
QString AppCenterConfig::language() { return m_file.get<QString>(DeviceSetting::Language); }
bool AppCenterConfig::setLanguage(const QString &language) { return m_file.set(DeviceSetting::Language, language); }
QString AppCenterConfig::waveDir() { return m_file.get<QString>(DeviceSetting::WaveDir); }
bool AppCenterConfig::setWaveDir(const QString &dir) { return m_file.set(DeviceSetting::WaveDir, dir); }
int AppCenterConfig::waveSel0() { return m_file.get<int>(DeviceSetting::WaveSel0); }
bool AppCenterConfig::setWaveSel0(int sel) { return m_file.set(DeviceSetting::WaveSel0, sel); }
int AppCenterConfig::waveSel1() { return m_file.get<int>(DeviceSetting::WaveSel1); }
bool AppCenterConfig::setWaveSel1(int sel) { return m_file.set(DeviceSetting::WaveSel1, sel); }
int AppCenterConfig::xMotorMoveDistance() { return m_file.get<int>(DeviceSetting::XMotorMoveDistance); }
bool AppCenterConfig::setXMotorMoveDistance(int distance) { return m_file.set(DeviceSetting::XMotorMoveDistance, distance); }
int AppCenterConfig::yMotorMoveDistance() { return m_file.get<int>(DeviceSetting::YMotorMoveDistance); }
bool AppCenterConfig::setYMotorMoveDistance(int distance) { return m_file.set(DeviceSetting::YMotorMoveDistance, distance); }
int AppCenterConfig::y2MotorMoveDistance() { return m_file.get<int>(DeviceSetting::Y2MotorMoveDistance); }
bool AppCenterConfig::setY2MotorMoveDistance(int distance) { return m_file.set(DeviceSetting::Y2MotorMoveDistance, distance); }
bool AppCenterConfig::taskIsReverse() { return m_file.get<bool>(DeviceSetting::TaskIsReverse); }
bool AppCenterConfig::setTaskIsReverse(bool reverse) { return m_file.set(DeviceSetting::TaskIsReverse, reverse); }
bool AppCenterConfig::taskIsHorizontalMirror() { return m_file.get<bool>(DeviceSetting::TaskIsHorizontalMirror); }
bool AppCenterConfig::setTaskIsHorizontalMirror(bool mirror) { return m_file.set(DeviceSetting::TaskIsHorizontalMirror, mirror); }

QString AppCenterConfig::appDirPath()
{
    QMutexLocker guard(m_file.lock());
    return m_appDirPath;
}

AppCenterEnvConfig *AppCenterEnvConfig::instance()
{
    static QMutex mutex;
    static AppCenterEnvConfig *holder = nullptr;
    // Held over the test and the creation, so two threads calling for the first time cannot make
    // two holders.
    QMutexLocker lock(&mutex);
    if (!holder)
        holder = new AppCenterEnvConfig;
    return holder;
}

IAppCenterConfig *AppCenterEnvConfig::config()
{
    // A store that is not Ok is kept as well: its message is logged once, at creation, and later
    // calls return the same store.
    if (!m_config) {
        auto *store = new AppCenterConfig;
        if (store->status() != AppCenterConfig::Status::Ok)
            XLOG_CRITICAL(AppCenterConfig::statusMessage(store->status()));
        m_config = store;
    }
    return m_config;
}

void AppCenterEnvConfig::setConfig(IAppCenterConfig *config)
{
    // After a null pointer the next config() creates a store of its own again.
    m_config = config;
}
