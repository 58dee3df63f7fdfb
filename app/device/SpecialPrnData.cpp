#include "SpecialPrnData.h"

#include <QFile>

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
    m_data = std::move(data);
    return m_data.size();
}
