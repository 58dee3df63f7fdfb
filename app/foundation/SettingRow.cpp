/*
 * Turns the constant table data into Qt values: one double or one text, unpacked by kind, and the
 * "group/key" path of a row.
 */
#include "SettingRow.h"

#include <QColor>
#include <QString>

QVariant SettingValue::toVariant() const
{
    switch (kind) {
    case None:
        break;
    case Bool:
        return QVariant(number != 0);
    case Int:
        return QVariant(int(number));
    case UInt:
        return QVariant(unsigned(number));
    case Real:
        return QVariant(number);
    case Text:
        return QVariant(QString::fromUtf8(text));
    case Color:
        // A double holds any 32-bit number exactly, so a colour such as 0xFF102030 comes back
        // unchanged.
        return QVariant(QColor::fromRgba(QRgb(number)));
    }
    return QVariant();
}

QString SettingRow::fullKey() const
{
    return QLatin1String(group) + QLatin1Char('/') + QLatin1String(key);
}
