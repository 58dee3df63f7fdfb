#pragma once
#include "XLogger.h"
#include "TestSupport.h"

#include <QString>

// The process logger, started once per test program in a folder of its own,
// so that tests can see the records the code under test wrote.
class LogCapture
{
public:
    static LogCapture &instance()
    {
        static LogCapture capture;
        return capture;
    }
    // Everything in the trace file so far (error records flush it at once).
    QString trace() const
    {
        return QString::fromStdString(trelvo::test::readFile(m_dir.path() + "/log/trace.log"));
    }
    // Records written after the mark only.
    int mark() const { return trace().size(); }
    QString since(int mark) const { return trace().mid(mark); }

private:
    LogCapture() { XLogger::instance()->init(QString::fromStdString(m_dir.path()) + "/log/logs.ini"); }
    trelvo::test::TempDir m_dir{"logcapture"};
};
