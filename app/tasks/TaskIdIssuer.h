#pragma once
#include <QDateTime>
#include <QMutex>
#include <QString>

#include <functional>

// Task ids: the local time of creation as "yyyyMMddHHmmsszzz". Files added
// together (a drop of several files, a hot folder) are made within one
// millisecond, and look-ups by id must not mix them up: an id is never one
// issued before by this issuer nor one still in use; it steps on by one
// millisecond until it is free.
class TaskIdIssuer
{
public:
    using InUse = std::function<bool(const QString &id)>;

    static constexpr const char *kFormat = "yyyyMMddHHmmsszzz";

    // The id for a task made at now.
    QString next(const QDateTime &now, const InUse &inUse = {});

    // The one the program's task road uses.
    static TaskIdIssuer &instance();

private:
    QMutex m_lock;
    QDateTime m_last;
};
