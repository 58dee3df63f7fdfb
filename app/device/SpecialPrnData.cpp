/*
 * Loads a numbered file into a buffer shared between threads and hands out its content and size,
 * each access under one mutex.
 */
#include "SpecialPrnData.h"

#include <QFile>
#include <QMutexLocker>

QString SpecialPrnData::path(const QString &appDir, unsigned n)
{
    return appDir + QStringLiteral("/SpecialPRN/SaveInkHaze_%1.prn").arg(n);
}

int SpecialPrnData::load(const QString &appDir, unsigned n)
{
    QFile file(path(appDir, n));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return 0;
    const int size = data.size();
    // Locked only for the swap: the slow read comes before it, and a failed read has already
    // returned with the held data untouched.
    QMutexLocker lock(&m_lock);
    m_data = std::move(data);
    return size;
}

QByteArray SpecialPrnData::data() const
{
    QMutexLocker lock(&m_lock);
    return m_data;
}

int SpecialPrnData::size() const
{
    QMutexLocker lock(&m_lock);
    return m_data.size();
}
