#pragma once
#include <QSettings>

// The write-through of both settings stores: every change reaches the file
// before the call returns.
inline void writeSetting(QSettings &settings, const QString &key, const QVariant &value, const QString &group)
{
    settings.beginGroup(group);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
}

inline void removeSetting(QSettings &settings, const QString &key)
{
    settings.remove(key);
    settings.sync();
}
