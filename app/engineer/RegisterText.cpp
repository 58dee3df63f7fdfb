/*
 * Converts register text both ways; parse() ignores surrounding blanks, so " 1f " gives 0x1F.
 */
#include "RegisterText.h"

#include <QRegularExpression>

std::optional<quint16> RegisterText::parse(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    const QString t = text.trimmed();
    if (!hex.match(t).hasMatch())
        return std::nullopt;
    return static_cast<quint16>(t.toUInt(nullptr, 16));
}

QString RegisterText::format(quint32 value)
{
    // Four is a minimum width: 0x1F gives "001F", 0x12345 keeps five digits.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}
