#include "TaskIdIssuer.h"

QString TaskIdIssuer::next(const QDateTime &now, const InUse &inUse)
{
    QMutexLocker lock(&m_lock);
    // The id's own fields, counted without a time zone, so that stepping on
    // follows the text even where the local clock repeats an hour.
    QDateTime at(now.date(), now.time(), Qt::UTC);
    if (m_last.isValid() && at <= m_last)
        at = m_last.addMSecs(1);
    QString id = at.toString(QLatin1String(kFormat));
    while (inUse && inUse(id)) {
        at = at.addMSecs(1);
        id = at.toString(QLatin1String(kFormat));
    }
    m_last = at;
    return id;
}

TaskIdIssuer &TaskIdIssuer::instance()
{
    static TaskIdIssuer issuer;
    return issuer;
}
