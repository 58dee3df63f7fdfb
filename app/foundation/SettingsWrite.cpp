/*
 * Writes values through a QSettings object of its own and undoes them if the file could not be
 * written. setValue notes what a key held before changing it, and commit syncs, checks the status
 * and, on an access error, restores from those notes.
 */
#include "SettingsWrite.h"

#include <algorithm>

SettingsWrite::SettingsWrite(const QSettings &like) : m_settings(like.fileName(), like.format())
{
    // Without a codec on the other object, the new one keeps the library's default too.
    if (like.iniCodec())
        m_settings.setIniCodec(like.iniCodec());
}

SettingsWrite::SettingsWrite(const QString &iniPath, const char *codec) : m_settings(iniPath, QSettings::IniFormat)
{
    m_settings.setIniCodec(codec);
}

void SettingsWrite::setValue(const QString &fullKey, const QVariant &value)
{
    // Just the first change of a key is noted: setting 1 and then 2 over a stored 0 must restore
    // 0, not 1.
    const bool known =
        std::any_of(m_before.begin(), m_before.end(), [&](const Before &b) { return b.key == fullKey; });
    if (!known)
        m_before.push_back({fullKey, m_settings.contains(fullKey), m_settings.value(fullKey)});
    m_settings.setValue(fullKey, value);
}

bool SettingsWrite::commit()
{
    m_settings.sync();
    // The status keeps the first error: a file that was damaged when read
    // hides a failed write, and counts as written.
    if (m_settings.status() != QSettings::AccessError)
        return true;
    for (auto b = m_before.rbegin(); b != m_before.rend(); ++b) {
        if (b->held)
            m_settings.setValue(b->key, b->value);
        else
            m_settings.remove(b->key);
    }
    return false;
}
