#pragma once
#include "SettingRow.h"

#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// An INI file read and written through the settings library, with typed
// access over its constant table of rows (get/set by the rows' id enum). Every change reaches the file before
// the call returns. Every call holds one lock, the settings library's own
// deferred write included, so a store may be used from several threads.
// Before open(), and when the object could not be made, reads give the
// fallbacks and writes do nothing.
class SettingsFile
{
public:
    explicit SettingsFile(const SettingTable &table);
    ~SettingsFile();
    SettingsFile(const SettingsFile &) = delete;
    SettingsFile &operator=(const SettingsFile &) = delete;

    // Opens the file in INI format with the text codec, replacing an earlier
    // object. readAfresh: each read first takes in what other programs or
    // instances wrote.
    void open(const QString &path, const char *codec, bool readAfresh = false);
    // Drops the object without writing: reads give fallbacks again.
    void close();
    bool isOpen() const;
    bool isWritable() const;
    bool hasFormatError() const;
    QString fileName() const;

    // Stores the written default of every row whose key the file lacks, in
    // table order, then writes the file once. Existing values are kept.
    void writeMissing();

    // Untyped access: fullKey is "group/key" (or a group for remove).
    QVariant value(const QString &fullKey, const QVariant &defaultValue);
    // False when the value did not reach the file; then reads go on giving
    // what the file holds.
    bool setValue(const QString &key, const QVariant &value, const QString &group);
    void remove(const QString &key);
    void sync();

    // The row's value converted by its type, the fallback when the key is
    // missing; a value the row's repair rule replaces is replaced and stored.
    QVariant read(const SettingRow &row);
    // Stores value under the row's key (flags of type IntFlag as 1 or 0);
    // false when it did not reach the file.
    bool write(const SettingRow &row, const QVariant &value);

    template <typename T, typename Id>
    T get(Id id)
    {
        return read(m_table.at(int(id))).template value<T>();
    }
    template <typename Id, typename T>
    bool set(Id id, const T &value)
    {
        return write(m_table.at(int(id)), QVariant::fromValue(value));
    }

    // The lock every call takes, for owners that keep state beside the file.
    QRecursiveMutex *lock() const { return &m_lock; }

private:
    QVariant valueLocked(const QString &fullKey, const QVariant &defaultValue);
    bool writeLocked(const QString &group, const QString &key, const QVariant &value);

    const SettingTable &m_table;
    mutable QRecursiveMutex m_lock;
    std::unique_ptr<QSettings> m_settings;
    bool m_readAfresh = false;
};
