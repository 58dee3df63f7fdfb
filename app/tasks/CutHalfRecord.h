#pragma once
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

// The halves the PRN cuts of this run wrote, each with its size and time as
// written. A print file counts as a cut half only while it is one of these
// and unchanged: a name that merely ends like a half, or a half replaced
// since, is an ordinary file. Any thread.
class CutHalfRecord
{
public:
    // Notes the halves a cut has just given their final names.
    void note(const QStringList &paths);
    // True when path is a half a cut wrote, as it wrote it.
    bool wrote(const QString &path) const;
    void forget(const QString &path);

private:
    struct Written
    {
        qint64 size = -1;
        QDateTime modified;
    };
    static QString key(const QString &path);

    mutable QMutex m_lock;
    QHash<QString, Written> m_halves;
};
