#pragma once
#include <QString>
#include <QVariant>

// The untyped operations that both settings stores offer first.
class ISettingsStore
{
public:
    virtual bool init() = 0;
    virtual void sync() = 0;
    // fullKey: "group/key"; the stored value, else defaultValue.
    virtual QVariant value(const QString &fullKey, const QVariant &defaultValue = QVariant()) = 0;
    // Stores key in group and writes the file at once; false when the value
    // did not reach the file.
    virtual bool setValue(const QString &key, const QVariant &value, const QString &group) = 0;
    // Removes a full key or a group and writes the file at once.
    virtual void remove(const QString &key) = 0;

protected:
    ~ISettingsStore() = default;
};
