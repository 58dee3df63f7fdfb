#include "WebSocketOriginFilter.h"

#include <QRegularExpression>

WebSocketOriginFilter::WebSocketOriginFilter(const QString &list)
{
    const QStringList entries = list.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts);
    for (const QString &entry : entries)
        m_allowed.insert(normalized(entry));
}

bool WebSocketOriginFilter::allows(const QString &origin) const
{
    const QString o = origin.trimmed();
    return o.isEmpty() || m_allowed.contains(normalized(o));
}

QString WebSocketOriginFilter::normalized(const QString &origin)
{
    // Scheme and host compare without regard to case; an origin has no path,
    // but a listed one may end in "/".
    QString o = origin.trimmed().toLower();
    while (o.endsWith(QLatin1Char('/')))
        o.chop(1);
    return o;
}
