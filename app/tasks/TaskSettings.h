#pragma once
#include "SettingsFile.h"
#include "TaskSettingsTable.h"

#include <QString>
#include <QVariant>

// The store over "System/taskConfig.ini" (UTF-8). A missing file is made
// with the written defaults; an existing one is never completed. Every read
// takes in what other instances (the QR code window's) wrote. The reverse
// and mirror flags are also kept as read at construction or last set here.
class TaskSettings
{
public:
    explicit TaskSettings(const QString &programDir);

    QString filePath() const;

    template <typename T>
    T get(TaskSetting id) const
    {
        return m_file.get<T>(id);
    }
    template <typename T>
    void set(TaskSetting id, const T &value)
    {
        m_file.set(id, value);
    }

    bool reverseCached() const { return m_reverse; }
    bool horizontalMirrorCached() const { return m_horizontalMirror; }
    void setReverse(bool reverse);
    void setHorizontalMirror(bool mirror);

    // Untyped access; key may be "group/key".
    QVariant value(const QString &key, const QVariant &defaultValue) const;
    void setValue(const QString &key, const QVariant &value, const QString &group);
    void remove(const QString &key);

private:
    mutable SettingsFile m_file{taskSettingTable()};
    bool m_reverse = false;
    bool m_horizontalMirror = false;
};
