#pragma once
// An X server of the test's own (Xvfb) for a program's window, and the
// display's end (its server killed) when the test takes it away.
#include <QProcess>
#include <QStandardPaths>
#include <QString>

class XvfbDisplay
{
public:
    ~XvfbDisplay() { kill(); }

    // Starts it; empty once it runs and has named its display, else why not.
    QString start()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return QStringLiteral("Xvfb is not installed: no display to lose");
        m_server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (!m_server.waitForStarted())
            return QStringLiteral("Xvfb did not start");
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10000))
            number += m_server.readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return QStringLiteral("Xvfb named no display");
        m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        return QString();
    }
    // ":n", for DISPLAY.
    const QString &name() const { return m_name; }
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.kill();
        m_server.waitForFinished();
    }

private:
    QProcess m_server;
    QString m_name;
};
