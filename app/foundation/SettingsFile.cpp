/*
 * Reads and writes an INI file under one recursive lock, converting values by the type of their
 * table row. A read goes through valueLocked and convert and may end in a repair that is stored at
 * once. A typed or untyped write goes through writeLocked, which uses a separate SettingsWrite
 * object so that its success can be told. The two Locked helpers take no lock themselves: the
 * caller must hold m_lock. open must come first, since without an object reads return the default
 * and writes return false.
 */
#include "SettingsFile.h"

#include "SettingsWrite.h"
#include "XLogger.h"

#include <QColor>
#include <QEvent>
#include <QSettings>

#include <cmath>
#include <limits>

namespace {

// The settings library writes deferred changes from an event of its own,
// delivered on the thread that made the object: that write takes the lock too.
class LockedSettings : public QSettings
{
public:
    LockedSettings(const QString &path, QRecursiveMutex *lock) : QSettings(path, QSettings::IniFormat), m_lock(lock) {}

protected:
    bool event(QEvent *e) override
    {
        QMutexLocker guard(m_lock);
        return QSettings::event(e);
    }

private:
    QRecursiveMutex *m_lock;
};

QVariant convert(SettingType type, const QVariant &stored)
{
    switch (type) {
    case SettingType::Bool:
        return stored.toBool();
    case SettingType::Int:
        return stored.toInt();
    case SettingType::UInt:
        return stored.toUInt();
    case SettingType::Real:
        return stored.toDouble();
    case SettingType::Text:
        return stored.toString();
    case SettingType::Color:
        return stored.value<QColor>();
    // The text "true" is not a number and reads as false here, unlike under Bool.
    case SettingType::IntFlag:
        return stored.toInt() > 0;
    case SettingType::TruncatedReal: {
        // "7.9" gives 7 and "-7.9" gives -7, while "3000000000" is past the int range and gives 0.
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined.
        const double v = std::trunc(stored.toDouble());
        // A number outside the int range reads like one that does not convert.
        const bool fits = v >= double(std::numeric_limits<int>::min()) && v <= double(std::numeric_limits<int>::max());
        return fits ? int(v) : 0;
    }
    }
    return stored;
}

} // namespace

SettingsFile::SettingsFile(const SettingTable &table) : m_table(table) {}
// Members go in reverse order of declaration, so m_settings is destroyed before m_lock, to which
// it holds a pointer.
SettingsFile::~SettingsFile() = default;

void SettingsFile::open(const QString &path, const char *codec, bool readAfresh)
{
    QMutexLocker guard(&m_lock);
    m_settings = std::make_unique<LockedSettings>(path, &m_lock);
    // The codec has to be set before the first key is accessed, or text already read would have
    // been decoded with another one.
    m_settings->setIniCodec(codec);
    m_readAfresh = readAfresh;
}

void SettingsFile::close()
{
    QMutexLocker guard(&m_lock);
    m_settings.reset();
}

bool SettingsFile::isOpen() const
{
    QMutexLocker guard(&m_lock);
    return m_settings != nullptr;
}

bool SettingsFile::isWritable() const
{
    QMutexLocker guard(&m_lock);
    return m_settings && m_settings->isWritable();
}

bool SettingsFile::hasFormatError() const
{
    QMutexLocker guard(&m_lock);
    return m_settings && m_settings->status() == QSettings::FormatError;
}

QString SettingsFile::fileName() const
{
    QMutexLocker guard(&m_lock);
    return m_settings ? m_settings->fileName() : QString();
}

void SettingsFile::writeMissing()
{
    QMutexLocker guard(&m_lock);
    if (!m_settings)
        return;
    for (const SettingRow &row : m_table) {
        if (row.written.isNone())
            continue;
        m_settings->beginGroup(QLatin1String(row.group));
        // contains() is asked inside the group, so the bare key is enough. A key that is present
        // with an empty value counts as present and is kept.
        if (!m_settings->contains(QLatin1String(row.key)))
            m_settings->setValue(QLatin1String(row.key), row.written.toVariant());
        m_settings->endGroup();
    }
    m_settings->sync();
}

QVariant SettingsFile::valueLocked(const QString &fullKey, const QVariant &defaultValue)
{
    if (!m_settings)
        return defaultValue;
    // sync() also loads what others have changed in the file since the last read, at the price of
    // a file check on each read.
    if (m_readAfresh)
        m_settings->sync();
    return m_settings->value(fullKey, defaultValue);
}

bool SettingsFile::writeLocked(const QString &group, const QString &key, const QVariant &value)
{
    if (!m_settings)
        return false;
    // Through an object of its own: the store's object keeps the first error
    // it met for good, and could not tell a later write that reached the file.
    const QString fullKey = group.isEmpty() ? key : group + QLatin1Char('/') + key;
    SettingsWrite write(*m_settings);
    write.setValue(fullKey, value);
    if (write.commit())
        return true;
    XLOG_ERROR(QStringLiteral("Setting %1 not written to %2").arg(fullKey, m_settings->fileName()));
    return false;
}

QVariant SettingsFile::value(const QString &fullKey, const QVariant &defaultValue)
{
    QMutexLocker guard(&m_lock);
    return valueLocked(fullKey, defaultValue);
}

bool SettingsFile::setValue(const QString &key, const QVariant &value, const QString &group)
{
    QMutexLocker guard(&m_lock);
    return writeLocked(group, key, value);
}

void SettingsFile::remove(const QString &key)
{
    QMutexLocker guard(&m_lock);
    if (!m_settings)
        return;
    // Given a group name, this removes all the keys below it as well.
    m_settings->remove(key);
    m_settings->sync();
}

void SettingsFile::sync()
{
    QMutexLocker guard(&m_lock);
    if (m_settings)
        m_settings->sync();
}

QVariant SettingsFile::read(const SettingRow &row)
{
    QMutexLocker guard(&m_lock);
    // The fallback takes the same path as a stored value, so it is converted too and can itself
    // trigger the repair.
    const QVariant typed = convert(row.type, valueLocked(row.fullKey(), row.fallback.toVariant()));
    // With replaceBelow(10, 20) a stored 5 is rewritten as 20 and 20 is returned, while 10 stays.
    // The replacement is returned even when storing it fails. The lock is held from the read to
    // the write, so no other thread's call on this store can slip in between.
    if (row.repair.kind != SettingRepair::None && row.repair.applies(typed.toInt())) {
        writeLocked(QLatin1String(row.group), QLatin1String(row.key), row.repair.replacement);
        return row.repair.replacement;
    }
    return typed;
}

bool SettingsFile::write(const SettingRow &row, const QVariant &value)
{
    QVariant stored = value;
    // A flag is stored as a number because read tests it with toInt() > 0. This case comes first,
    // so a repair rule on such a row is not applied here.
    if (row.type == SettingType::IntFlag)
        stored = value.toBool() ? 1 : 0;
    else if (row.repair.onSet && row.repair.applies(value.toInt()))
        stored = row.repair.replacement;
    QMutexLocker guard(&m_lock);
    return writeLocked(QLatin1String(row.group), QLatin1String(row.key), stored);
}
