#pragma once
#include <QSettings>
#include <QString>
#include <QVariant>

#include <vector>

// Values written into a settings file at once, with word of whether they
// reached it. The settings library keeps one copy of each file for the whole
// process, shared by every object over that file: what a failed write leaves
// in that copy is read back by everyone (and written by whoever writes the
// file next) although the file never held it. A failed write therefore puts
// back what the copy held before, so that this process keeps reading what
// the file holds.
class SettingsWrite
{
public:
    // Over the file, format and text codec of like.
    explicit SettingsWrite(const QSettings &like);
    // Over an INI file read and written in codec.
    SettingsWrite(const QString &iniPath, const char *codec);
    SettingsWrite(const SettingsWrite &) = delete;
    SettingsWrite &operator=(const SettingsWrite &) = delete;

    // fullKey: "group/key".
    void setValue(const QString &fullKey, const QVariant &value);
    // Writes the file; false, with the values put back, when it was not written.
    bool commit();

private:
    struct Before
    {
        QString key;
        bool held = false;
        QVariant value;
    };

    QSettings m_settings;
    std::vector<Before> m_before;
};
