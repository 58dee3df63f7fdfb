#include "AppCenterConfig.h"

#include "NoticeBox.h"
#include "SettingsWrite.h"
#include "Translator.h"
#include "XLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <stdexcept>

namespace {

[[noreturn]] void fail(const char *text)
{
    const QString ctx = QStringLiteral("AppCenterConfig");
    NoticeBox::critical(Translator::instance()->translate(ctx, QStringLiteral("error")),
                        Translator::instance()->translate(ctx, QString::fromLatin1(text)));
    throw std::runtime_error(text);
}

} // namespace

AppCenterConfig::AppCenterConfig(const QString &appDir)
    : m_appDirPath(appDir)
{
    init();
}

AppCenterConfig::~AppCenterConfig() = default;

bool AppCenterConfig::init()
{
    if (m_appDirPath.isEmpty())
        m_appDirPath = QCoreApplication::applicationDirPath();
    m_appDirPath = QDir(m_appDirPath).absolutePath();
    const QString file = m_appDirPath + QStringLiteral("/System/DeviceConfig.ini");
    if (!QFileInfo::exists(file))
        fail("Error : Core file missing!");
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    settings->setIniCodec("GBK");
    if (settings->status() == QSettings::FormatError)
        XLOG_WARN(QStringLiteral("Damaged settings file, fallbacks replace what cannot be read: ") + file);
    if (!settings->isWritable())
        fail("Error : Core file read only!");
    m_settings = std::move(settings);
    updateConfigFilePath();
    return true;
}

void AppCenterConfig::sync()
{
    m_settings->sync();
}

QVariant AppCenterConfig::value(const QString &fullKey, const QVariant &defaultValue)
{
    return m_settings->value(fullKey, defaultValue);
}

void AppCenterConfig::setValue(const QString &key, const QVariant &value, const QString &group)
{
    writeSetting(*m_settings, key, value, group);
}

void AppCenterConfig::remove(const QString &key)
{
    removeSetting(*m_settings, key);
}

QString AppCenterConfig::configFilePath()
{
    return m_configFilePath;
}

void AppCenterConfig::updateConfigFilePath()
{
    m_configFilePath = m_appDirPath + QStringLiteral("/SoftConfig/") +
                       value(QStringLiteral("config/path"), QString()).toString();
}

int AppCenterConfig::intValue(const QString &fullKey, int fallback)
{
    return value(fullKey, fallback).toInt();
}

QString AppCenterConfig::path() { return value(QStringLiteral("config/path"), QString()).toString(); }

void AppCenterConfig::setPath(const QString &path)
{
    setValue(QStringLiteral("path"), path, QStringLiteral("config"));
    updateConfigFilePath();
}

QString AppCenterConfig::clean() { return value(QStringLiteral("config/clean"), QString()).toString(); }
void AppCenterConfig::setClean(const QString &clean) { setValue(QStringLiteral("clean"), clean, QStringLiteral("config")); }
int AppCenterConfig::loadConfigSel() { return intValue(QStringLiteral("config/loadConfigSel"), 1); }
void AppCenterConfig::setLoadConfigSel(int sel) { setValue(QStringLiteral("loadConfigSel"), sel, QStringLiteral("config")); }
QString AppCenterConfig::language() { return value(QStringLiteral("config/language"), QString()).toString(); }
void AppCenterConfig::setLanguage(const QString &language) { setValue(QStringLiteral("language"), language, QStringLiteral("config")); }
QString AppCenterConfig::waveDir() { return value(QStringLiteral("config/waveDir"), QString()).toString(); }
void AppCenterConfig::setWaveDir(const QString &dir) { setValue(QStringLiteral("waveDir"), dir, QStringLiteral("config")); }
int AppCenterConfig::waveSel0() { return intValue(QStringLiteral("config/waveSel0"), 0); }
void AppCenterConfig::setWaveSel0(int sel) { setValue(QStringLiteral("waveSel0"), sel, QStringLiteral("config")); }
int AppCenterConfig::waveSel1() { return intValue(QStringLiteral("config/waveSel1"), 0); }
void AppCenterConfig::setWaveSel1(int sel) { setValue(QStringLiteral("waveSel1"), sel, QStringLiteral("config")); }
int AppCenterConfig::xMotorMoveDistance() { return intValue(QStringLiteral("XMotor/MoveDistance"), 0); }
void AppCenterConfig::setXMotorMoveDistance(int distance) { setValue(QStringLiteral("MoveDistance"), distance, QStringLiteral("XMotor")); }
int AppCenterConfig::yMotorMoveDistance() { return intValue(QStringLiteral("YMotor/MoveDistance"), 0); }
void AppCenterConfig::setYMotorMoveDistance(int distance) { setValue(QStringLiteral("MoveDistance"), distance, QStringLiteral("YMotor")); }
int AppCenterConfig::y2MotorMoveDistance() { return intValue(QStringLiteral("Y2Motor/MoveDistance"), 0); }
void AppCenterConfig::setY2MotorMoveDistance(int distance) { setValue(QStringLiteral("MoveDistance"), distance, QStringLiteral("Y2Motor")); }
bool AppCenterConfig::taskIsReverse() { return intValue(QStringLiteral("task/isReverse"), 0) > 0; }
void AppCenterConfig::setTaskIsReverse(bool reverse) { setValue(QStringLiteral("isReverse"), reverse ? 1 : 0, QStringLiteral("task")); }
bool AppCenterConfig::taskIsHorizontalMirror() { return intValue(QStringLiteral("task/isHorizontalMirror"), 0) > 0; }
void AppCenterConfig::setTaskIsHorizontalMirror(bool mirror) { setValue(QStringLiteral("isHorizontalMirror"), mirror ? 1 : 0, QStringLiteral("task")); }

QString AppCenterConfig::appDirPath()
{
    return m_appDirPath;
}

AppCenterEnvConfig *AppCenterEnvConfig::instance()
{
    static QMutex mutex;
    static AppCenterEnvConfig *holder = nullptr;
    QMutexLocker lock(&mutex);
    if (!holder)
        holder = new AppCenterEnvConfig;
    return holder;
}

IAppCenterConfig *AppCenterEnvConfig::config()
{
    if (!m_config)
        m_config = new AppCenterConfig; // may throw; nothing is kept then
    return m_config;
}

void AppCenterEnvConfig::setConfig(IAppCenterConfig *config)
{
    m_config = config;
}
