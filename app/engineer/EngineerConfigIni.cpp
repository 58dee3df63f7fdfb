/*
 * Reads and writes single settings in an INI file below the program folder. The move distance
 * methods build a "<motor>/MoveDistance" key and go through value() and setValue(), which open the
 * file anew on each call, so no settings are cached here.
 */
#include "EngineerConfigIni.h"

#include <QFileInfo>
#include <QSettings>

const char *const EngineerConfigIni::kMotors[4] = {"XMotor", "YMotor", "Y2Motor", "ZMotor"};

EngineerConfigIni::EngineerConfigIni(const QString &appDir)
    : m_path(appDir + QStringLiteral("/System/Config.ini"))
{
}

bool EngineerConfigIni::exists() const
{
    return QFileInfo(m_path).isFile();
}

// A missing file, a missing key and a text that is no unsigned number all end in the default of
// 200, because toUInt() clears ok for each.
uint EngineerConfigIni::moveDistance(const char *motor) const
{
    bool ok = false;
    const uint v = value(QString::fromLatin1(motor) + QStringLiteral("/MoveDistance")).toUInt(&ok);
    return ok ? v : kDefaultMoveDistance;
}

bool EngineerConfigIni::setMoveDistance(const char *motor, qint64 distance)
{
    return setValue(QString::fromLatin1(motor) + QStringLiteral("/MoveDistance"), distance);
}

QVariant EngineerConfigIni::value(const QString &key, const QVariant &fallback) const
{
    if (!exists())
        return fallback;
    return QSettings(m_path, QSettings::IniFormat).value(key, fallback);
}

bool EngineerConfigIni::setValue(const QString &key, const QVariant &value)
{
    // QSettings would create a missing file when it writes, so the check has to come first.
    if (!exists())
        return false;
    // QSettings replaces the file through a temporary one.
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setValue(key, value);
    // Without sync() the write could wait until the destructor, and status() would not yet tell
    // whether it worked.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
