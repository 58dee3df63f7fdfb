/*
 * Points HOME and XDG_CONFIG_HOME at a temporary directory while the object lives and puts the
 * saved values back in its destructor, so it must exist before the code under test looks them up.
 */
#pragma once
// A home folder of the test's own, so that the desktop is the test's.
#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QString>

class OwnHome
{
public:
    OwnHome()
        : m_oldHome(qgetenv("HOME"))
        , m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", QByteArray::fromStdString(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(m_dir.file(".config")));
    }
    ~OwnHome()
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString desktop() const { return QString::fromStdString(m_dir.file("Desktop")); }
    // mkpath creates missing parents too, so "a/b" needs no earlier call for "a" or for the
    // desktop folder itself.
    void mkdir(const QString &relative) const { QDir().mkpath(desktop() + QLatin1Char('/') + relative); }

private:
    trelvo::test::TempDir m_dir{"home"};
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

