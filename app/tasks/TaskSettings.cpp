/*
 * Opens the task settings file below the program folder and passes reads and writes on to it, with
 * the reverse and mirror flags kept in memory as well.
 */
#include "TaskSettings.h"

#include <QFileInfo>

TaskSettings::TaskSettings(const QString &programDir)
{
    const QString path = programDir + QStringLiteral("/System/taskConfig.ini");
    // Asked before open(), so the answer cannot depend on what opening does.
    const bool existed = QFileInfo::exists(path);
    m_file.open(path, "UTF8", true);
    if (!existed)
        m_file.writeMissing();
    m_reverse = get<bool>(TaskSetting::Reverse);
    m_horizontalMirror = get<bool>(TaskSetting::HorizontalMirror);
}

QString TaskSettings::filePath() const
{
    return m_file.fileName();
}

// Use this rather than set(), which would leave reverseCached() at the old value.
void TaskSettings::setReverse(bool reverse)
{
    set(TaskSetting::Reverse, reverse);
    m_reverse = reverse;
}

void TaskSettings::setHorizontalMirror(bool mirror)
{
    set(TaskSetting::HorizontalMirror, mirror);
    m_horizontalMirror = mirror;
}

QVariant TaskSettings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_file.value(key, defaultValue);
}

void TaskSettings::setValue(const QString &key, const QVariant &value, const QString &group)
{
    m_file.setValue(key, value, group);
}

void TaskSettings::remove(const QString &key)
{
    m_file.remove(key);
}
